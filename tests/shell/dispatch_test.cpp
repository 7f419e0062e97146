// Placeholder until this file is written.
#include "tests/shell/shell_fixture.h"
