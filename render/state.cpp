// The render library's global state in one structure, the names that refer to its
// fields, and its reset.
#include "render/page_of.h"
#include "render/render.h"
#include "render/scrap_internal.h"

namespace {

// Keeps undo, drawing and clipboard state together in a single static object. The references
// defined after it bind to its fields, so other code reads and writes them as plain globals
// without knowing the structure.
struct RenderState {
  UndoRecord undoRecord = {};
  Rect updateRect = {0, 0, 0, 0};
  int16_t penInset = 0;
  bool outlineOnly = false;
  bool skipText = false;
  DrawOffset drawOffset = {};
  bool pageViewDrawing = false;
  bool scrapIsCurrent = false;
  Handle clipboardPicture = 0;
  std::vector<BlockNum> heldForReferences;
  PageMemo pageMemo;
};

RenderState g_render;

}  // namespace

UndoRecord& undoRecord = g_render.undoRecord;
Rect& updateRect = g_render.updateRect;
int16_t& penInset = g_render.penInset;
bool& outlineOnly = g_render.outlineOnly;
bool& skipText = g_render.skipText;
DrawOffset& drawOffset = g_render.drawOffset;
bool& pageViewDrawing = g_render.pageViewDrawing;
bool& scrapIsCurrent = g_render.scrapIsCurrent;
Handle& clipboardPicture = g_render.clipboardPicture;
std::vector<BlockNum>& heldForReferences = g_render.heldForReferences;
PageMemo& pageMemo = g_render.pageMemo;

void ResetRenderState() {
  // Assigns into the same object, so the references above stay bound and at once show the initial
  // values given in the structure.
  g_render = {};
}

void SetPageViewDrawing(bool on) {
  pageViewDrawing = on;
}
