// The settings for future connectors and their start values.
#include "objects/connectors.h"

// futureConnectorSettings travels with the diagram: it and its start values are
// defined with the file format (files/format_records.cpp).

void InitConnectorSettings() {
  if (!futureConnectorSettings.initialised) futureConnectorSettings = InitialConnectorSettings();
}
