// The services of the host platform that the editor relies on.
#pragma once

#include "platform/dosnames.h"
#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/tempfile.h"
