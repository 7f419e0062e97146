// The services of the host platform that the editor relies on.
#pragma once

// Without a display (the platform_base library).
#include "platform/dosnames.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/tempfile.h"

// The display layer (the platform library).
#include "platform/app.h"
#include "platform/caret.h"
#include "platform/cursor.h"
#include "platform/fonts.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/keyboard.h"
#include "platform/clipboard.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_input.h"
