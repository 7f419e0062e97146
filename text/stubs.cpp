// The entry points of text files and find still to come.
#include "text/text.h"
