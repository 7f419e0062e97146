// The diagram the kill drivers write over and over: a new diagram whose first page
// holds plain boxes up to 5,000 blocks, in two versions that differ in every node's
// size, so a file left behind is recognised as one of them or as broken.
#pragma once

#include <cstdint>

#include "editor/state.h"
#include "files/files.h"
#include "pages/pages.h"
#include "resources/commands.h"
#include "shell/startup.h"

namespace kill_diagram {

constexpr int32_t kBlocks = 5000;

inline bool Run() {
  int code = 0;
  return RunEditorUntilIdle(&code);
}

// File > New, then nodes until the diagram has kBlocks blocks.
inline bool BuildDiagram() {
  FileCommand(CMD_NEW);
  if (!Run() || !currentPage) return false;
  BlockNum stub = PageStub(currentPage, NODE_STUB);
  for (int32_t made = 5 + 5; made < kBlocks; ++made) {
    BlockNum node = NewBlock(stub, POS_FIRST);
    if (!node) return false;
    SetBlockField(node, SEL_KIND, KIND_NODE);
    SetBlockField(node, SEL_SHAPE, SHAPE_BOX);
  }
  return true;
}

// Version 0 (A) or 1 (B): every node's size differs between them.
inline void SetVersion(int version) {
  int32_t i = 0;
  for (BlockNum n = FirstChild(PageStub(currentPage, NODE_STUB)); n; n = NextSibling(n), ++i) {
    SetBlockField(n, SEL_WIDTH, CoordFromInt(10 + (i + 7 * version) % 97));
    SetBlockField(n, SEL_HEIGHT, CoordFromInt(10 + (i + 13 * version) % 89));
  }
  SetDiagramChanged(true);
}

}  // namespace kill_diagram
