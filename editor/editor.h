// The editor's shared state and the services every subsystem calls: the dispatcher's
// globals and the tool, window records and the page window table, input events and
// polling, numbered messages, alerts and confirmations, the status bar, cursors by
// shape, the menu table and the preferences.
#pragma once

#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/menu_table.h"
#include "editor/not_built.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
