// The diagram and page file format: the document settings and every structure
// block written as its record followed by the data its handles own, and read back,
// also from files of the other byte order and of older versions. Works on an open
// file; needs no window (the callers show the busy cursor and the dialogs). The
// ...Contents halves and PagesToShow are the files_format library, which links no
// display; the four full operations are the files library's (format_open.cpp).
#pragma once

#include <cstdint>
#include <vector>

#include "store/store.h"

constexpr int16_t FORMAT_VERSION = 19;

// The 200-byte settings record as the program keeps it: fields with an owner go to
// (and come from) their owners' variables; the others are kept exactly as read and
// written back unchanged.
constexpr int16_t SETTINGS_RECORD_SIZE = 200;

int16_t WriteDiagram(int16_t file);   // success flag; reports the first write error
int16_t WritePageFile(int16_t file);  // the current page and the pages below it
int16_t ReadDiagram(int16_t file);    // 0, or a file error code (98, 99, negative)
int16_t LoadPageFile(int16_t file);   // adds the file's pages to the open diagram

// The byte-level halves of ReadDiagram and LoadPageFile: no window, no cursor, no
// printer check. Messages are shown as the full operations show them. `version`
// gives the file's version; `firstPage` the first page loaded (0 when none).
int16_t ReadDiagramContents(int16_t file, int16_t* version);
int16_t LoadPageFileContents(int16_t file, int32_t* firstPage);
// After ReadDiagramContents: the pages whose windows were open when the diagram was
// written, rearmost first; their marks in the blocks are cleared.
std::vector<BlockNum> PagesToShow(int16_t version);
// The byte-level halves of WriteDiagram and WritePageFile: `openPages` are the pages
// of the open page windows, rearmost first; `page` is the page file's top page.
int16_t WriteDiagramContents(int16_t file, const std::vector<BlockNum>& openPages);
int16_t WritePageFileContents(int16_t file, BlockNum page);
