// The application shell: events and the dispatcher, windows and start-up, menus,
// the status bar, messages and alerts, cursors, and the page windows' scroll bars.
#pragma once

#include "shell/cursors.h"
#include "shell/events.h"
#include "shell/menus.h"
#include "shell/scrollbars.h"
#include "shell/state.h"
#include "shell/status.h"
#include "shell/windows.h"
