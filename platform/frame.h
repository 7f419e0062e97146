// The frame on the host: one Qt top-level window with a menu bar, whose client
// widget presents the client area of one top-level window of the layer together
// with all its child windows (their non-client parts drawn here, their client
// areas from their images). Host input enters the layer's queue from the pump;
// nothing here calls a window procedure except through the layer's own services.
#pragma once

#include <cstdint>

#include "platform/window.h"

// Opens the host window for `frame` (a top-level window), with its client area at
// the window's current size (at least 1 x 1). Installs the queue pump, the window
// observer and the hooks for erasing, tracking outlines and the system menu; gives
// every child window (and the frame) a client image of its own unless it has one.
// `fixedSize` keeps the client area at that size whatever the host does (tests).
bool OpenFrame(WindowHandle frame, bool fixedSize = false);
// Shows the host window maximised (the frame's client area follows).
void MaximizeFrame();
// Closes the host window and frees the client images made for windows.
void CloseFrame();
WindowHandle FrameWindow();  // 0 when no frame is open
// Composes and shows the frame now.
void PresentFrame();
