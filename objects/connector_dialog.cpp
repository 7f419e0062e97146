// The Connector Attributes dialog (Set Conn Attributes...).
#include "objects/connectors.h"

void ConnectorAttributesCommand() {}
