// Where things go between a parent page and a subpage: the transform of positions
// and sizes, moving the detail through it, the border point a port node sits on, and
// the window frame and scroll origin a new subpage is first shown with.
#include <algorithm>

#include "edit/edit.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "render/render.h"

// Detail moves between a parent page and a subpage by one ratio, num / den, taken about the coarse
// node's centre. SubpageTransform builds it, and MoveDetail applies it in either direction, first
// to the nodes and then to the connectors, after MoveChildren has relinked them. The remaining
// functions rebuild or remove single connectors and prepare or repaint a page's window. With a
// page scale of 512 and no scaling option the ratio is 256 / 512, so a distance of 100 on the
// parent becomes 50.
HierarchyTransform SubpageTransform(BlockNum coarse, BlockNum subpage, int32_t options) {
  HierarchyTransform t{GetBlockField(coarse, SEL_CENTER_X), GetBlockField(coarse, SEL_CENTER_Y),
                       256, std::max<int32_t>(1, GetBlockField(PageOf(coarse), SEL_SCALE_X))};
  if (options & SUBOPT_SCALE_DISTANCES) {
    // At least 1, because one of these two multiplies the divisor.
    const int64_t nodeW = std::max<int32_t>(1, GetBlockField(coarse, SEL_WIDTH));
    const int64_t nodeH = std::max<int32_t>(1, GetBlockField(coarse, SEL_HEIGHT));
    // Cross-multiplying compares w / nodeW with h / nodeH without dividing. A 600 by 400 subpage
    // and a 100 by 50 node give 30000 <= 40000, so the factor is 600 / 100 = 6 and not 8.
    const int64_t w = GetBlockField(subpage, SEL_WIDTH), h = GetBlockField(subpage, SEL_HEIGHT);
    // The smaller of the two ratios.
    if (w * nodeH <= h * nodeW) {
      t.num *= w;
      t.den *= nodeW;
    } else {
      t.num *= h;
      t.den *= nodeH;
    }
  }
  return t;
}

namespace {

// The centre comes off before scaling, so the coarse node's centre lands on 0. With ratio 256 /
// 512 and centre 1000, 1200 becomes 100.
Coord Forward(Coord v, Coord centre, const HierarchyTransform& t) {
  return static_cast<Coord>((int64_t{v} - centre) * t.num / t.den);
}
// Undoes Forward in reverse order: 100 * 512 / 256 + 1000 is 1200 again. Both divisions drop the
// remainder, so a round trip can be slightly off.
Coord Backward(Coord v, Coord centre, const HierarchyTransform& t) {
  return static_cast<Coord>(int64_t{v} * t.den / t.num + centre);
}
}  // namespace

// Extents have no position, so the centre plays no part.
Coord ScaleSize(Coord v, const HierarchyTransform& t, bool inverse) {
  return static_cast<Coord>(inverse ? int64_t{v} * t.den / t.num : int64_t{v} * t.num / t.den);
}

// The template and points are read out before the geometry is freed, and the rebuild uses the same
// block number.
void RouteConnectorAgain(BlockNum connector) {
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &tmpl, &points);
  FreeConnectorGeometry(connector);
  BuildConnectorGeometry(tmpl, connector, static_cast<int16_t>(points.size()), points.data());
}

// The blocks may come from several lists. Appending them one by one keeps their given order in the
// new list.
void MoveChildren(const std::vector<BlockNum>& blocks, BlockNum list) {
  // One walk of each old list takes them all out.
  std::vector<BlockNum> parents;
  for (BlockNum b : blocks) {
    const BlockNum parent = ParentOf(b);
    // Must come before the unlinking, while the block's parent is still its old list.
    RemoveFromHistory(parent, b);
    if (std::find(parents.begin(), parents.end(), parent) == parents.end())
      parents.push_back(parent);
  }
  for (BlockNum parent : parents)
    UnlinkChildren(parent, blocks.data(), static_cast<int32_t>(blocks.size()));
  for (BlockNum b : blocks)
    InsertBlock(b, list, POS_LAST);
}

void MoveDetail(const std::vector<BlockNum>& nodes, const std::vector<BlockNum>& connectors,
                BlockNum page, const HierarchyTransform& t, bool inverse) {
  auto x = [&](Coord v) { return inverse ? Backward(v, t.centerX, t) : Forward(v, t.centerX, t); };
  auto y = [&](Coord v) { return inverse ? Backward(v, t.centerY, t) : Forward(v, t.centerY, t); };
  // Erased while the nodes still have their old page and geometry.
  for (BlockNum n : nodes)
    EraseObject(n);
  MoveChildren(nodes, PageStub(page, NODE_STUB));
  for (BlockNum n : nodes) {
    SetObjectGeometry(n, x(GetBlockField(n, SEL_CENTER_X)), y(GetBlockField(n, SEL_CENTER_Y)),
                      ScaleSize(GetBlockField(n, SEL_WIDTH), t, inverse),
                      ScaleSize(GetBlockField(n, SEL_HEIGHT), t, inverse), 0);
  }
  for (BlockNum k : connectors)
    EraseObject(k);
  MoveChildren(connectors, PageStub(page, CONNECTOR_STUB));
  for (BlockNum k : connectors) {
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
    ReadConnector(k, &tmpl, &points);
    // Only the inner points are transformed; the first and last go back as read. Writing i + 1 <
    // size() instead of i < size() - 1 keeps an empty list from wrapping round.
    for (size_t i = 1; i + 1 < points.size(); ++i)
      points[i] = {x(points[i].x), y(points[i].y)};
    FreeConnectorGeometry(k);
    BuildConnectorGeometry(tmpl, k, static_cast<int16_t>(points.size()), points.data());
  }
  // MoveChildren took the nodes out of their old histories; only the last one is entered in the
  // new list's.
  if (!nodes.empty()) RecordInHistory(PageStub(page, NODE_STUB), nodes.back());
}

// The order matters: erasing needs the geometry, and the history entry is found through the
// parent, so both precede unlinking and destroying.
void RemoveConnector(BlockNum connector) {
  if (!IsKind(connector, KIND_CONNECTOR)) return;
  EraseObject(connector);
  RemoveFromHistory(ParentOf(connector), connector);
  UnlinkBlock(connector);
  DestroyBlock(connector);
}

void ShowFirstOfDetail(BlockNum subpage, BlockNum first) {
  if (WindowRecord* record = PageWindowOf(subpage)) {
    // Flag 0x0001 holds back SetCurrentObject's own scrolling; the scroll below happens whatever
    // the automatic scrolling preference says.
    SetCurrentObject(first, 0x0001);
    Rect bounds;
    if (ObjectBounds(first, &bounds)) ScrollRectIntoView(record, bounds, false);
    return;
  }
  // The default frame: 4 inside the frame window's client area, its top 4 below the
  // frontmost page window's, or 70 once that lies below the middle.
  const Rect& c = frameClient;
  int32_t top = c.top + 4;
  for (WindowRecord* w = WindowList; w; w = w->next) {
    if (PageWindowSlot(w) < 0 || !w->window) continue;
    top = w->frameRect.top + 4;
    // With a client area from 0 to 600, a front window at 310 gives 314, past the middle at 300,
    // so top becomes 70.
    if (top > (c.top + c.bottom) / 2) top = 70;
    break;
  }
  const int32_t left = 4, right = c.right - 4, bottom = c.bottom - 4;
  SetBlockField(subpage, SEL_PAGE_FRAME_TOPLEFT,
                PackPoint(static_cast<int16_t>(top), static_cast<int16_t>(left)));
  SetBlockField(subpage, SEL_PAGE_FRAME_BOTRIGHT,
                PackPoint(static_cast<int16_t>(bottom), static_cast<int16_t>(right)));
  // The scroll origin is the window's top-left on the page.
  const int32_t h = CoordToInt(GetBlockField(first, SEL_CENTER_X)) - (right - left) / 2;
  // Half the frame is taken off to put the node in the middle: centre 0 with top 4 and bottom 404
  // gives -200.
  const int32_t v = CoordToInt(GetBlockField(first, SEL_CENTER_Y)) - (bottom - top) / 2;
  // PackPoint keeps 16 bits of each part, so larger values would wrap.
  int32_t scroll = PackPoint(static_cast<int16_t>(std::clamp(v, -32767, 32767)),
                             static_cast<int16_t>(std::clamp(h, -32767, 32767)));
  // 0 would mean none saved, which opens at the border's top-left.
  if (scroll == 0) scroll = PackPoint(0, -1);
  // MakePageWindow uses this value once and clears it.
  SetBlockField(subpage, SEL_PAGE_SCROLL, scroll);
}

// The field is cleared whatever it held; the block it named is destroyed only if it is a connector
// carrying the cross-link flag.
void DropCrossLink(BlockNum connector) {
  const BlockNum link = GetBlockField(connector, SEL_CROSS_LINK);
  SetBlockField(connector, SEL_CROSS_LINK, 0);
  if (!IsKind(link, KIND_CONNECTOR) || !(GetBlockField(link, SEL_FLAGS) & FLAG_CROSS_LINK)) return;
  RemoveFromHistory(ParentOf(link), link);
  DestroyBlock(link);
}

void RepaintPageWindow(BlockNum page) {
  if (WindowRecord* record = PageWindowOf(page))
    if (record->window) InvalidateRect(record->window, nullptr, true);
}
