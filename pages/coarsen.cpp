// Coarsen: the interior nodes and their connectors go to a new subpage behind one
// coarse node, with a port node on the subpage for each outside neighbour, port
// connectors from it to the inner ends, and on the parent page one coarse connector
// per neighbour while the original crossing connectors stay hidden there. A failure
// puts everything back as it was.
#include <algorithm>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr Coord kPortSize = 16 << 15;
constexpr Fixed kBorderThickness = FIXED_ONE / 8;

// What one Coarsen has done so far, so that a failure can undo it.
struct CoarsenWork {
  BlockNum page = 0;
  BlockNum coarse = 0;
  bool madeCoarse = false;
  BlockNum subpage = 0;
  std::vector<BlockNum> interior;
  std::vector<BlockNum> internal;
  std::vector<Crossing> crossing;
  std::vector<BlockNum> coarseConnectors;
  bool excised = false;
  HierarchyTransform transform = {};
};

bool Contains(const std::vector<BlockNum>& list, BlockNum b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

NodeTemplate TemplateOf(BlockNum node) {
  NodeTemplate t{};
  t.shape = GetBlockField(node, SEL_SHAPE);
  t.centerX = GetBlockField(node, SEL_CENTER_X);
  t.centerY = GetBlockField(node, SEL_CENTER_Y);
  t.width = GetBlockField(node, SEL_WIDTH);
  t.height = GetBlockField(node, SEL_HEIGHT);
  return t;
}

// Step 1 for one node: the nodes whose centre lies inside it and that are no larger.
std::vector<BlockNum> NodesInside(BlockNum page, BlockNum c) {
  std::vector<BlockNum> inside;
  const NodeTemplate container = TemplateOf(c);
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n)) {
    if (n == c || !IsKind(n, KIND_NODE) || GetBlockField(n, SEL_PORT_OF)) continue;
    if (ShapeContains(container, TemplateOf(n))) inside.push_back(n);
  }
  return inside;
}

// Step 2: internal connectors have both ends inside (or are cross links with one);
// crossing ones have exactly one. Connectors at the coarse node itself stay.
void ClassifyConnectors(CoarsenWork* w) {
  for (BlockNum k = FirstChild(PageStub(w->page, CONNECTOR_STUB)); k; k = NextSibling(k)) {
    if (!IsKind(k, KIND_CONNECTOR)) continue;
    const BlockNum source = GetBlockField(k, SEL_SOURCE);
    const BlockNum dest = GetBlockField(k, SEL_DEST);
    const bool in1 = Contains(w->interior, source);
    const bool in2 = Contains(w->interior, dest);
    if (!in1 && !in2) continue;
    if (source == w->coarse || dest == w->coarse) continue;
    if ((in1 && in2) || (GetBlockField(k, SEL_FLAGS) & FLAG_CROSS_LINK)) {
      w->internal.push_back(k);
      continue;
    }
    Crossing c{k, in1, GetBlockField(k, in1 ? SEL_SOURCE_END : SEL_DEST_END), in1 ? dest : source,
               GetBlockField(k, in1 ? SEL_DEST_END : SEL_SOURCE_END)};
    w->crossing.push_back(c);
  }
}

// Step 3 with a group: a box of the default size at the pointer.
BlockNum MakeCoarseBox(BlockNum page) {
  Point at = {0, 0};
  if (WindowRecord* record = PageWindowOf(page)) {
    const ScopedSetting port(CurrentPort(), SelectPort);
    SelectPort(&record->port);
    MousePosition(&at);
    if (!RectContainsPoint(at, record->port.portArea)) {
      const Rect& r = record->port.portArea;
      at = {static_cast<int16_t>((r.top + r.bottom) / 2),
            static_cast<int16_t>((r.left + r.right) / 2)};
    }
  }
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = CoordFromInt(at.h);
  t->centerY = CoordFromInt(at.v);
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 1);
}

int32_t EffectiveOptions(bool group) {
  const int32_t options = pageDefaults.subpageOptions;
  return group ? options & SUBOPT_PAGE_PROPORTIONS : options;
}

}  // namespace

BlockNum CreateSubpage([[maybe_unused]] BlockNum parent, int32_t options, BlockNum coarse) {
  PageTemplate t = newPageAttributes;
  // The border takes the coarse node's attributes, plainly drawn.
  for (int16_t s = 7; s <= 10; ++s)
    t.at(s) = GetBlockField(coarse, s);
  const int32_t shape = GetBlockField(coarse, SEL_SHAPE);
  t.at(SEL_SHAPE) =
      (options & SUBOPT_NODE_SHAPE) && (shape == SHAPE_ELLIPSE || shape == SHAPE_WEDGE)
          ? SHAPE_ELLIPSE
          : SHAPE_BOX;
  t.at(SEL_FILL_PATTERN) = 0;
  t.at(SEL_LINE_PATTERN) = 1;
  t.at(SEL_LINE_THICKNESS) = kBorderThickness >> 1;  // Coord has 15 fraction bits
  t.at(SEL_CENTER_X) = 0;
  t.at(SEL_CENTER_Y) = 0;
  if (!(options & SUBOPT_PAGE_PROPORTIONS)) {
    // The node's proportions, as large as fits the new-page size.
    const int64_t nodeW = std::max<int32_t>(1, GetBlockField(coarse, SEL_WIDTH));
    const int64_t nodeH = std::max<int32_t>(1, GetBlockField(coarse, SEL_HEIGHT));
    const int64_t pageW = newPageAttributes.at(SEL_WIDTH);
    const int64_t pageH = newPageAttributes.at(SEL_HEIGHT);
    if (pageW * nodeH <= pageH * nodeW) {
      t.at(SEL_WIDTH) = static_cast<int32_t>(pageW);
      t.at(SEL_HEIGHT) = static_cast<int32_t>(pageW * nodeH / nodeW);
    } else {
      t.at(SEL_HEIGHT) = static_cast<int32_t>(pageH);
      t.at(SEL_WIDTH) = static_cast<int32_t>(pageH * nodeW / nodeH);
    }
  }
  const BlockNum page = OpenPage(t, 0, 0x0001);
  if (!page) return 0;
  SetBlockField(page, SEL_COARSE_NODE, coarse);
  SetPageNameAndNumber(page, MessageText(33),
                       static_cast<int16_t>(GetBlockField(page, SEL_PAGE_NUMBER)));
  SetBlockField(coarse, SEL_SUBPAGE, page);
  SetBlockField(coarse, SEL_ATTACHMENT, 0);
  return page;
}

HierarchyTransform SubpageTransform(BlockNum coarse, BlockNum subpage, int32_t options) {
  HierarchyTransform t{GetBlockField(coarse, SEL_CENTER_X), GetBlockField(coarse, SEL_CENTER_Y),
                       256, std::max<int32_t>(1, GetBlockField(PageOf(coarse), SEL_SCALE_X))};
  if (options & SUBOPT_SCALE_DISTANCES) {
    const int64_t nodeW = std::max<int32_t>(1, GetBlockField(coarse, SEL_WIDTH));
    const int64_t nodeH = std::max<int32_t>(1, GetBlockField(coarse, SEL_HEIGHT));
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

Coord Forward(Coord v, Coord centre, const HierarchyTransform& t) {
  return static_cast<Coord>((int64_t{v} - centre) * t.num / t.den);
}
Coord Backward(Coord v, Coord centre, const HierarchyTransform& t) {
  return static_cast<Coord>(int64_t{v} * t.den / t.num + centre);
}
Coord Size(Coord v, const HierarchyTransform& t, bool inverse) {
  return static_cast<Coord>(inverse ? int64_t{v} * t.den / t.num : int64_t{v} * t.num / t.den);
}

}  // namespace

void RouteConnectorAgain(BlockNum connector) {
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &tmpl, &points);
  FreeConnectorGeometry(connector);
  BuildConnectorGeometry(tmpl, connector, static_cast<int16_t>(points.size()), points.data());
}

void MoveDetail(const std::vector<BlockNum>& nodes, const std::vector<BlockNum>& connectors,
                BlockNum page, const HierarchyTransform& t, bool inverse) {
  auto x = [&](Coord v) { return inverse ? Backward(v, t.centerX, t) : Forward(v, t.centerX, t); };
  auto y = [&](Coord v) { return inverse ? Backward(v, t.centerY, t) : Forward(v, t.centerY, t); };
  for (BlockNum n : nodes) {
    EraseObject(n);
    RemoveFromHistory(ParentOf(n), n);
    MoveBlock(n, PageStub(page, NODE_STUB), POS_LAST);
    SetObjectGeometry(n, x(GetBlockField(n, SEL_CENTER_X)), y(GetBlockField(n, SEL_CENTER_Y)),
                      Size(GetBlockField(n, SEL_WIDTH), t, inverse),
                      Size(GetBlockField(n, SEL_HEIGHT), t, inverse), 0);
  }
  for (BlockNum k : connectors) {
    EraseObject(k);
    RemoveFromHistory(ParentOf(k), k);
    MoveBlock(k, PageStub(page, CONNECTOR_STUB), POS_LAST);
    ConnectorTemplate tmpl;
    std::vector<ConnectorPoint> points;
    ReadConnector(k, &tmpl, &points);
    for (size_t i = 1; i + 1 < points.size(); ++i)
      points[i] = {x(points[i].x), y(points[i].y)};
    FreeConnectorGeometry(k);
    BuildConnectorGeometry(tmpl, k, static_cast<int16_t>(points.size()), points.data());
  }
  if (!nodes.empty()) RecordInHistory(PageStub(page, NODE_STUB), nodes.back());
}

void RemoveConnector(BlockNum connector) {
  if (!IsKind(connector, KIND_CONNECTOR)) return;
  EraseObject(connector);
  RemoveFromHistory(ParentOf(connector), connector);
  UnlinkBlock(connector);
  DestroyBlock(connector);
}

namespace {

// Undoes what the work has done: the detail back, the originals shown, the coarse
// connectors and the subpage gone, a coarse box made for a group removed.
void PutBack(CoarsenWork* w) {
  if (w->excised) MoveDetail(w->interior, w->internal, w->page, w->transform, true);
  for (Crossing& c : w->crossing) {
    SetBlockFlag(c.connector, CROSS_LINK_FLAGS, 0);
    RecordInHistory(PageStub(w->page, CONNECTOR_STUB), c.connector);
    EraseObject(c.connector);
  }
  for (BlockNum k : w->coarseConnectors)
    RemoveConnector(k);
  if (w->subpage) {
    UnlinkBlock(w->subpage);
    DestroyBlock(w->subpage);
    SetBlockField(w->coarse, SEL_SUBPAGE, 0);
  }
  if (w->madeCoarse) {
    EraseObject(w->coarse);
    RemoveFromHistory(ParentOf(w->coarse), w->coarse);
    UnlinkBlock(w->coarse);
    DestroyBlock(w->coarse);
  }
}

bool Fail(CoarsenWork* w, int16_t message) {
  ShowAlert(message);
  PutBack(w);
  return false;
}

bool MakeCoarseConnectors(CoarsenWork* w) {
  return ::MakeCoarseConnectors(w->page, w->coarse, w->subpage, w->crossing, &w->coarseConnectors);
}

// Where the line from the subpage's centre towards the outside object meets the
// border.
void BorderPoint(BlockNum subpage, Coord dx, Coord dy, Coord* x, Coord* y) {
  const int64_t hw = GetBlockField(subpage, SEL_WIDTH) / 2;
  const int64_t hh = GetBlockField(subpage, SEL_HEIGHT) / 2;
  if (dx == 0 && dy == 0) dy = -1;
  const int64_t ax = std::llabs(dx), ay = std::llabs(dy);
  if (GetBlockField(subpage, SEL_SHAPE) == SHAPE_ELLIPSE) {
    // t = 1 / sqrt((dx/hw)^2 + (dy/hh)^2), in integers by bisection.
    int64_t lo = 0, hi = 1 << 30;
    for (int i = 0; i < 40; ++i) {
      const int64_t mid = (lo + hi) / 2;  // t in units of 2^-20
      const long double px = static_cast<long double>(ax) * mid / (1 << 20) / hw;
      const long double py = static_cast<long double>(ay) * mid / (1 << 20) / hh;
      if (px * px + py * py <= 1)
        lo = mid;
      else
        hi = mid;
    }
    *x = static_cast<Coord>(dx * lo / (1 << 20));
    *y = static_cast<Coord>(dy * lo / (1 << 20));
    return;
  }
  // The rectangle: scale by the smaller of hw / |dx| and hh / |dy|.
  if (ax * hh >= ay * hw) {
    *x = static_cast<Coord>(dx >= 0 ? hw : -hw);
    *y = static_cast<Coord>(ax ? dy * hw / ax : 0);
  } else {
    *y = static_cast<Coord>(dy >= 0 ? hh : -hh);
    *x = static_cast<Coord>(ay ? dx * hh / ay : 0);
  }
}

// Step 8: a port node on the border for each distinct outside object.
bool MakePortNodes(CoarsenWork* w) {
  const Coord cx = GetBlockField(w->coarse, SEL_CENTER_X);
  const Coord cy = GetBlockField(w->coarse, SEL_CENTER_Y);
  for (Crossing& c : w->crossing) {
    for (const Crossing& d : w->crossing)
      if (&d != &c && d.outside == c.outside && d.port) c.port = d.port;
    if (c.port) continue;
    Coord x = 0, y = 0;
    BorderPoint(w->subpage, GetBlockField(c.outside, SEL_CENTER_X) - cx,
                GetBlockField(c.outside, SEL_CENTER_Y) - cy, &x, &y);
    const bool rectangular = RectOutlineForShape(GetBlockField(c.outside, SEL_SHAPE)) != 0;
    NodeTemplate* t = PrepareNodeTemplate(rectangular ? TEMPLATE_BOX : TEMPLATE_ELLIPSE);
    t->centerX = x;
    t->centerY = y;
    t->width = kPortSize;
    t->height = kPortSize;
    c.port = CreateNode(&pageDefaults, w->subpage, t, 0, 0, nullptr, 0);
    if (!c.port) return false;
    SetBlockField(c.port, SEL_PORT_OF, c.outside);
  }
  return true;
}

// Step 9: the originals hidden, a copy of each from its port node to the inner end.
bool MakePortConnectors(CoarsenWork* w) {
  for (Crossing& c : w->crossing) {
    RemoveFromHistory(PageStub(w->page, CONNECTOR_STUB), c.connector);
    EraseObject(c.connector);
    SetBlockFlag(c.connector, CROSS_LINK_FLAGS, 1);
    const BlockNum k = CreateConnector(&pageDefaults, w->subpage, c.port, c.interiorEnd);
    if (!k) return false;
    for (int16_t s = SEL_LINE_PATTERN; s <= SEL_FILL_PATTERN; ++s)
      SetBlockField(k, s, GetBlockField(c.connector, s));
    SetBlockField(k, SEL_LINE_THICKNESS,
                  Size(GetBlockField(c.connector, SEL_LINE_THICKNESS), w->transform, false));
    SetBlockField(k, SEL_SHAPE, GetBlockField(c.connector, SEL_SHAPE));
    SetBlockField(k, SEL_CURVATURE, GetBlockField(c.connector, SEL_CURVATURE));
    // The copy runs from the outside (its port node) inwards.
    SetBlockField(k, SEL_ARROWS, TurnedArrows(c));
    SetBlockField(k, SEL_FLAGS, GetBlockField(c.connector, SEL_FLAGS) & 0x8F & ~CROSS_LINK_FLAGS);
    SetBlockField(k, SEL_CROSS_LINK, c.connector);
    RouteConnectorAgain(k);
  }
  return true;
}

}  // namespace

bool MakeCoarseConnectors(BlockNum page, BlockNum coarse, BlockNum subpage,
                          const std::vector<Crossing>& crossing, std::vector<BlockNum>* made) {
  std::vector<BlockNum> done;
  for (const Crossing& c : crossing) {
    if (std::find(done.begin(), done.end(), c.outside) != done.end()) continue;
    done.push_back(c.outside);
    int32_t arrows = 0;
    int count = 0;
    for (const Crossing& d : crossing) {
      if (d.outside != c.outside) continue;
      arrows |= TurnedArrows(d);
      ++count;
    }
    const BlockNum k =
        CreateConnector(&pageDefaults, page, count == 1 ? c.outsideEnd : c.outside, coarse);
    if (!k) return false;
    made->push_back(k);
    SetBlockField(k, SEL_SOURCE, c.outside);
    SetBlockField(k, SEL_ARROWS, arrows);
    SetBlockField(k, SEL_COARSE_SUBPAGE, subpage);
    RouteConnectorAgain(k);
    EraseObject(k);
  }
  return true;
}

int32_t TurnedArrows(const Crossing& c) {
  const int32_t a = GetBlockField(c.connector, SEL_ARROWS) & ARROWS_BOTH;
  if (!c.sourceInterior) return a;
  return ((a & ARROWS_DEST) ? ARROWS_SOURCE : 0) | ((a & ARROWS_SOURCE) ? ARROWS_DEST : 0);
}

BlockNum Coarsen(BlockNum page, const BlockNum* members, int16_t count, BlockNum node) {
  CoarsenWork w;
  w.page = page;
  const bool group = members != nullptr;
  if (group) {
    for (int16_t i = 0; i < count; ++i)
      if (IsKind(members[i], KIND_NODE) && PageOf(members[i]) == page)
        w.interior.push_back(members[i]);
  } else {
    if (!IsKind(node, KIND_NODE) || PageOf(node) != page) return 0;
    w.coarse = node;
    w.interior = NodesInside(page, node);
  }
  const int16_t capacity = BlockListCapacity();
  if (static_cast<int32_t>(w.interior.size()) > capacity) {
    ShowAlert(82);
    return 0;
  }
  ClassifyConnectors(&w);
  if (static_cast<int32_t>(w.internal.size()) > capacity ||
      static_cast<int32_t>(w.crossing.size()) > capacity) {
    ShowAlert(83);
    return 0;
  }
  if (group) {
    w.coarse = MakeCoarseBox(page);
    if (!w.coarse) return 0;
    w.madeCoarse = true;
  }
  for (BlockNum n : w.interior)
    EraseObject(n);
  for (BlockNum k : w.internal)
    EraseObject(k);

  const int32_t options = EffectiveOptions(group);
  w.subpage = CreateSubpage(page, options, w.coarse);
  if (!w.subpage) return Fail(&w, 84), 0;
  // Its coarse and port connectors get their links from the steps below.
  const ScopedChange held(connectorBookkeepingHeld, true);
  if (!MakeCoarseConnectors(&w)) return Fail(&w, 86), 0;
  w.transform = SubpageTransform(w.coarse, w.subpage, options);
  MoveDetail(w.interior, w.internal, w.subpage, w.transform, false);
  w.excised = true;
  if (!MakePortNodes(&w)) return Fail(&w, 88), 0;
  if (!MakePortConnectors(&w)) return Fail(&w, 89), 0;
  EraseObject(w.coarse);
  DiagramChanged = true;
  return w.subpage;
}
