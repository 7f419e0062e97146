// Palette pages: a click on a palette page's node picks up a copy of it (with its
// regions and text), kept at 100 % in the object clipboard in front of what the
// clipboard holds; each click on a page with the palette tool drops a copy there
// at that page's scale. The palette node stays inverted while it is picked.
#include "edit/copy_tree.h"
#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr int16_t kCannotCopyObject = 169;

int32_t ScaleOf(BlockNum page) {
  const int32_t scale = page ? GetBlockField(page, SEL_SCALE_X) & 0xFFFF : 256;
  return scale > 0 ? scale : 256;
}

}  // namespace

void HighlightPaletteNode(BlockNum node, int16_t) {
  // Inverting twice gives the pixels back: on and off are the same drawing. A
  // repaint of the palette window inverts the node again while it is picked.
  if (!node) return;
  WindowRecord* record = WindowOfPage(PageOf(node));
  Rect r;
  if (!record || !record->window || !ObjectBounds(node, &r)) return;
  RectSet(&r, static_cast<int16_t>(r.left - 1), static_cast<int16_t>(r.top - 1),
          static_cast<int16_t>(r.right + 1), static_cast<int16_t>(r.bottom + 1));
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  InvertRectShape(r);
}

BlockNum PickUpPaletteNode(BlockNum node) {
  if (!node) return 0;
  // First, so that discarding the pick-up leaves the clipboard as it was.
  const BlockNum copy = CopySubtree(node, RootStub(CUT_COPY_STUB), POS_FIRST);
  if (!copy) {
    ShowAlert(kCannotCopyObject);
    return 0;
  }
  const int32_t scale = ScaleOf(PageOf(node));
  if (scale != 256) ScaleObjectTree(copy, static_cast<Fixed>((int64_t{65536} * 256) / scale));
  return copy;
}

BlockNum DropPickedObject(BlockNum page, Point press) {
  const BlockNum picked = PickedObject;
  if (!page || !picked || ParentOf(picked) != RootStub(CUT_COPY_STUB)) return 0;
  const BlockNum list = PageStub(page, NODE_STUB);
  const BlockNum copy = list ? CopySubtree(picked, list, POS_LAST) : 0;
  if (!copy) {
    ShowAlert(kCannotCopyObject);
    return 0;
  }
  const int32_t scale = ScaleOf(page);
  if (scale != 256) ScaleObjectTree(copy, static_cast<Fixed>(scale * 256));
  RederiveGeometry(copy);
  // A drop is no move: Displace keeps repeating the last one.
  const ScopedChange keepX(lastDisplacementX, lastDisplacementX);
  const ScopedChange keepY(lastDisplacementY, lastDisplacementY);
  MoveObjectTo(copy, CoordFromInt(press.h), CoordFromInt(press.v));
  RecordInHistory(list, copy);
  return copy;
}
