// Making connectors: with the mouse, from the last two nodes, from picked ends, and
// the bookkeeping a new one starts in the page hierarchy.
#include <cstdlib>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connector_internal.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgCannotUpdate = 103;
constexpr int16_t kMsgUpdateHistory = 104;
constexpr int16_t kMsgNoLastTwo = 147;
constexpr int16_t kMsgNoConnector = 148;
constexpr int16_t kMsgNoConnectorHead = 150;
constexpr int16_t kMsgPortNodes = 1807;
constexpr int16_t kPromptSource = 179;
constexpr int16_t kPromptDest = 180;
constexpr int16_t kEndKinds = KIND_NODE | KIND_REGION;
// A region's owner lies this many levels up at most; a damaged tree cannot loop.
// Deeper than any chain of regions can be (more than there are block numbers), so
// that only a damaged chain is cut short.
constexpr int32_t kOwnerDepthLimit = 40000;

Fixed ScaleX(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_X) * 256;
}
Fixed ScaleY(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_Y) * 256;
}

bool IsEnd(BlockNum object) {
  return IsKindOf(object, KIND_NODE) || IsKindOf(object, KIND_REGION);
}

// The connector template for a creation from `source` to `destination` on `page`.
ConnectorTemplate NewTemplate(BlockNum page, BlockNum source, BlockNum destination) {
  InitDefaultAttributes();
  InitConnectorSettings();
  const ConnectorSettings& s = futureConnectorSettings;
  ConnectorTemplate t = {};
  t.attributes = DefaultAttributes;
  t.attributes.kind = KIND_CONNECTOR;
  t.shape = s.shape;
  t.arrowWidth = FixedScale(ScaleX(page), s.arrowWidth);
  t.arrowLength = FixedScale(ScaleY(page), s.arrowHeight);
  t.arrows = s.arrowMode;
  t.curvature = s.curvature;
  t.sourceEnd = source;
  t.source = OwnerOf(source);
  t.destEnd = destination;
  t.dest = OwnerOf(destination);
  return t;
}

// Makes the block and its geometry; the messages of a failure are shown.
BlockNum MakeConnector(BlockNum page, ConnectorTemplate t) {
  const BlockNum list = PageStub(page, CONNECTOR_STUB);
  const BlockNum connector = list ? NewBlock(list, POS_LAST) : 0;
  if (!connector) {
    ShowAlert(kMsgNoConnector);
    return 0;
  }
  t.attributes.lineThickness = FixedScale(ScaleX(page), t.attributes.lineThickness);
  const ConnectorPoint ends[2] = {{0, 0}, {0, 0}};
  if (!BuildConnectorGeometry(t, connector, 2, ends)) {
    DestroyBlock(connector);
    ShowAlert(kMsgNoConnectorHead);
    return 0;
  }
  SetBlockField(connector, SEL_KIND, KIND_CONNECTOR);
  if (!RecordInHistory(list, connector)) ShowAlert(kMsgUpdateHistory);
  EraseObject(connector);
  return connector;
}

}  // namespace

// A port node P standing for X on the page above: the hidden connector between X
// and the other end, which ties the two pages' drawings together.
void MakeCrossLink(BlockNum connector) {
  const BlockNum source = GetBlockField(connector, SEL_SOURCE);
  const BlockNum dest = GetBlockField(connector, SEL_DEST);
  BlockNum from = 0, to = 0;
  if (IsPortNode(source)) {
    from = GetBlockField(source, SEL_PORT_OF);
    to = GetBlockField(connector, SEL_DEST_END);
  } else if (IsPortNode(dest)) {
    from = GetBlockField(connector, SEL_SOURCE_END);
    to = GetBlockField(dest, SEL_PORT_OF);
  } else {
    return;
  }
  const BlockNum represented = from == GetBlockField(connector, SEL_SOURCE_END) ? to : from;
  const BlockNum page = PageOf(represented);
  if (!IsEnd(represented) || !IsEnd(from) || !IsEnd(to) || !IsKindOf(page, KIND_PAGE)) return;
  const BlockNum link = MakeConnector(page, NewTemplate(page, from, to));
  if (!link) return;
  RemoveFromHistory(ParentOf(link), link);
  SetBlockFlag(link, CROSS_LINK_FLAGS, 1);
  SetBlockField(connector, SEL_CROSS_LINK, link);
}

BlockNum OwnerOf(BlockNum object) {
  for (int32_t depth = 0; depth < kOwnerDepthLimit && IsKindOf(object, KIND_REGION); ++depth)
    object = ParentOf(ParentOf(object));
  return object;
}

bool IsPortNode(BlockNum object) {
  return IsKindOf(object, KIND_NODE) && GetBlockField(object, SEL_PORT_OF) != 0;
}

void DeleteCrossLink(BlockNum link) {
  // The slot may hold a stale number: only a hidden connector in a page's connector
  // list is destroyed.
  if (!IsKindOf(link, KIND_CONNECTOR) || !(GetBlockField(link, SEL_FLAGS) & FLAG_CROSS_LINK))
    return;
  const BlockNum page = PageOf(link);
  if (!IsKindOf(page, KIND_PAGE) || ParentOf(link) != PageStub(page, CONNECTOR_STUB)) return;
  RemoveFromHistory(ParentOf(link), link);
  DestroyBlock(link);
}

bool connectorBookkeepingHeld = false;

void ConnectorBookkeeping(BlockNum connector) {
  if (connectorBookkeepingHeld) return;
  MakeCrossLink(connector);
  const BlockNum source = GetBlockField(connector, SEL_SOURCE);
  const BlockNum dest = GetBlockField(connector, SEL_DEST);
  if (source == dest || PageOf(source) != PageOf(dest)) return;
  // A coarse node at an end gets a port node for the other end on its subpage,
  // placed on the subpage's border towards that end, as coarsening places them.
  const BlockNum sourceSub = CoarseSubpage(source), destSub = CoarseSubpage(dest);
  if (sourceSub) MakePortNode(source, dest, connector);
  if (destSub) MakePortNode(dest, source, connector);
  if ((sourceSub != 0) == (destSub != 0)) return;
  // Only the first connector between a coarse node and another owner leads to the
  // subpage.
  for (BlockNum c = FirstChild(ParentOf(connector)); c; c = NextSibling(c)) {
    if (c == connector || !IsKindOf(c, KIND_CONNECTOR)) continue;
    if (GetBlockField(c, SEL_COARSE_SUBPAGE) == 0) continue;
    const BlockNum s = GetBlockField(c, SEL_SOURCE), d = GetBlockField(c, SEL_DEST);
    if ((s == source && d == dest) || (s == dest && d == source)) return;
  }
  SetBlockField(connector, SEL_COARSE_SUBPAGE, sourceSub ? sourceSub : destSub);
}

BlockNum CreateConnector(const PageDefaults*, BlockNum page, BlockNum source,
                         BlockNum destination) {
  if (!IsKindOf(page, KIND_PAGE) || !IsEnd(source) || !IsEnd(destination)) return 0;
  const ConnectorTemplate t = NewTemplate(page, source, destination);
  if (IsPortNode(t.source) && IsPortNode(t.dest)) {
    ShowAlert(kMsgPortNodes);
    return 0;
  }
  const BlockNum connector = MakeConnector(page, t);
  if (connector) ConnectorBookkeeping(connector);
  return connector;
}

BlockNum ConnectLastTwo(BlockNum page) {
  if (!IsKindOf(page, KIND_PAGE)) return 0;
  const BlockNum list = PageStub(page, NODE_STUB);
  BlockNum recent[2] = {0, 0};
  int16_t found = 0;
  for (int16_t i = 0; i < 4 && found < 2; ++i) {
    const BlockNum entry = GetBlockField(list, static_cast<int16_t>(SEL_HISTORY + i));
    if (IsKindOf(entry, KIND_NODE) && ParentOf(entry) == list) recent[found++] = entry;
  }
  BlockNum dest = recent[0], source = recent[1];
  if (found == 1) {
    source = PreviousSibling(dest);
    while (source && !IsKindOf(source, KIND_NODE))
      source = PreviousSibling(source);
  }
  if (!dest || !source || source == dest) {
    ShowAlert(kMsgNoLastTwo);
    return 0;
  }
  return CreateConnector(&pageDefaults, page, source, dest);
}

bool PickConnectorEnds(BlockNum page, BlockNum* source, BlockNum* destination) {
  *source = PickObject(kEndKinds, page, kPromptSource);
  if (!*source) return false;
  *destination = PickObject(kEndKinds, page, kPromptDest);
  return *destination != 0;
}

namespace {

// Group fan-out: in group mode, with exactly one end a member and the other end's
// owner outside the group, one connector is made from each member in place of that
// end, in the same direction. The first made, or 0 when this is not a fan-out.
BlockNum FanOutFromGroup(BlockNum page, BlockNum source, BlockNum dest) {
  if (!groupMode) return 0;
  const bool fromGroup = IsGroupMember(source) != 0, toGroup = IsGroupMember(dest) != 0;
  if (fromGroup == toGroup) return 0;
  if (IsGroupMember(OwnerOf(fromGroup ? dest : source))) return 0;
  BlockNum first = 0;
  const int16_t count = GroupMemberCount();
  for (int16_t i = 0; i < count; ++i) {
    const BlockNum member = GroupMember(i);
    const BlockNum made =
        CreateConnector(&pageDefaults, page, fromGroup ? member : source, toGroup ? member : dest);
    if (!first) first = made;
  }
  return first;
}

}  // namespace

BlockNum DrawConnector(BlockNum page) {
  if (!IsKindOf(page, KIND_PAGE)) return 0;
  WindowRecord* record = WindowOfPage(page);
  if (!record) return 0;
  Point press = inputEvent.pos;
  GlobalToPort(&press);
  const BlockNum source = HitTestPage(page, kEndKinds, press);
  if (!source) return 0;
  std::vector<Point> points = {press};
  BlockNum dest = 0;
  if (!EnterConnectorPoints(page, record, &points, true, MAX_CONNECTOR_POINTS - 2, &dest)) return 0;
  if (dest == source) return 0;
  if (const BlockNum fanned = FanOutFromGroup(page, source, dest)) return fanned;
  const BlockNum connector = CreateConnector(&pageDefaults, page, source, dest);
  if (!connector || points.size() <= 2) return connector;
  // Built again with every point entered, so that the bends stay.
  ConnectorTemplate t;
  std::vector<ConnectorPoint> stored;
  ReadConnector(connector, &t, &stored);
  std::vector<ConnectorPoint> all;
  for (Point p : points)
    all.push_back({CoordFromInt(p.h), CoordFromInt(p.v)});
  EraseObject(connector);
  FreeConnectorGeometry(connector);
  if (!BuildConnectorGeometry(t, connector, static_cast<int16_t>(all.size()), all.data()) &&
      !RebuildConnector(connector))
    ShowAlert(kMsgCannotUpdate);
  EraseObject(connector);
  return connector;
}

// ---------------------------------------------------------------------------------
// The rubber-band entry

namespace {

bool IsEscape(const InputEvent& e) {
  return e.type == EV_KEY_DOWN && (e.detail & 0xFF) == '.' && (e.mods & MOD_ALT) != 0;
}

struct Band {
  const std::vector<Point>* points;
  Point end;
};

void DrawBand(const Band& b) {
  PenState saved;
  SavePen(&saved);
  ResetPen();
  SetPenMode(PEN_XOR);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  SetPenSize(1, 1);
  const std::vector<Point>& p = *b.points;
  PenMoveTo(p[0].h, p[0].v);
  for (size_t i = 1; i < p.size(); ++i)
    PenLineTo(p[i].h, p[i].v);
  PenLineTo(b.end.h, b.end.v);
  RestorePen(saved);
}

}  // namespace

bool EnterConnectorPoints(BlockNum page, WindowRecord* record, std::vector<Point>* points,
                          bool bends, int16_t maxBends, BlockNum* hit) {
  *hit = 0;
  AxisLock lock;
  Band band = {points, points->back()};
  const size_t firstCount = points->size();
  DrawBand(band);
  bool entered = false;
  for (;;) {
    InputEvent ev;
    const int16_t got = PollEvent(MASK_MOUSE_DOWN | MASK_KEY_DOWN, &ev);
    if (got && IsEscape(ev)) break;
    const bool press = got && ev.type == EV_MOUSE_DOWN;
    if (press && (doubleClick || currentMessage.message == MSG_LBUTTON_DOUBLE)) break;
    Point pointer;
    if (press) {
      pointer = ev.pos;
      GlobalToPort(&pointer);
    } else {
      MousePosition(&pointer);
    }
    const Point end = ConstrainedPoint(&lock, pointer, ev.mods, points->data(),
                                       static_cast<int16_t>(points->size()));
    const bool outside = record && !RectContainsPoint(pointer, record->port.portArea);
    if (!PointEqual(end, band.end) || outside) {
      DrawBand(band);
      if (outside) AutoScroll(record, pointer);
      band.end = end;
      DrawBand(band);
    }
    if (!press) continue;
    const BlockNum under = HitTestPage(page, kEndKinds, end);
    DrawBand(band);
    if (under) {
      points->push_back(end);
      *hit = under;
      entered = true;
      DrawBand(band);
      break;
    }
    const size_t stored = points->size() - firstCount;
    if (bends && stored < static_cast<size_t>(maxBends) && !PointEqual(end, points->back()))
      points->push_back(end);
    DrawBand(band);
  }
  DrawBand(band);
  if (!entered) points->resize(firstCount);
  return entered;
}
