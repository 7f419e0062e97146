// The Label tool: a label is a box without outline whose text runs without word
// wrap and whose size follows its text. Making one turns text display on, so that
// typing goes into it; leaving the tool puts text display back as it was.
#include "editor/state.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "text/text.h"

namespace {

struct LabelToolState {
  bool textModeKept = false;  // text display was turned on by the tool
  bool textModeBefore = false;
};
LabelToolState g_label;

}  // namespace

void ResetLabelToolState() {
  g_label = {};
}

BlockNum CreateLabel(BlockNum page, const Point* press) {
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_LABEL);
  if (press) {
    // The top-left corner at the press; the size is scaled by the page once created.
    const Fixed sx = GetBlockField(page, SEL_SCALE_X) * 256;
    const Fixed sy = GetBlockField(page, SEL_SCALE_Y) * 256;
    t->centerX = CoordFromInt(press->h) + (FixedScale(sx, t->width) >> 1);
    t->centerY = CoordFromInt(press->v) + (FixedScale(sy, t->height) >> 1);
  }
  const BlockNum node = CreateNode(&pageDefaults, page, t, press ? 0 : 1, 0, nullptr, 0);
  if (!node) return 0;
  SetBlockFlag(node, int32_t{FLAG_NO_OUTLINE} | FLAG_LABEL | FLAG_LABEL_TEXT, 1);
  if (!g_label.textModeKept) {
    g_label.textModeKept = true;
    g_label.textModeBefore = textMode;
  }
  SetTextMode(true);
  if (const Handle record = TextForObject(node)) {
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    r->wrapMode = WRAP_RETURNS_ONLY;
    PlaceNodeText(node);  // a label's text box is inset by 2 whatever its line
    GrowLabel(node);
  }
  return node;
}

void RestoreTextModeAfterLabel() {
  if (!g_label.textModeKept) return;
  g_label.textModeKept = false;
  if (g_label.textModeBefore || !textMode) return;
  EndTextEditing();
  SetTextMode(false);
}
