// The command-line tools of the vezeze program: --export, --check and --help.
#pragma once

#include "graphics/geometry.h"
#include "platform/gdi.h"
#include "store/store.h"

// When argv's first argument is an option, runs the tool it names and gives the
// exit code (0 done, 1 a file could not be read or written, 2 a wrong command
// line), with *handled set; otherwise *handled is cleared and the editor starts.
int RunCommandLineTool(int argc, char** argv, bool* handled);

// The page drawn as the screen draws it at 100 %, covering its border and every
// object, into a new bitmap context of `dpi` pixels per inch (96: one pixel a
// unit); its area in page coordinates goes to *area. 0 when too large.
DcHandle DrawPageForExport(BlockNum page, int dpi, Rect* area);
