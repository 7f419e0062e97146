// The application shell: the dispatcher and command routing, the window procedures,
// the menu rules, start-up and the main loop.
#pragma once

#include "shell/dispatch.h"
#include "shell/menus.h"
#include "shell/startup.h"
