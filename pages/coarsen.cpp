// Coarsen: the interior nodes and their connectors go to a new subpage behind one
// coarse node, with a port node on the subpage for each outside neighbour, port
// connectors from it to the inner ends, and on the parent page one coarse connector
// per neighbour while the original crossing connectors stay hidden there. A failure
// puts everything back as it was.
#include <algorithm>
#include <climits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/region_hierarchy.h"
#include "pages/hierarchy.h"
#include "pages/pages_internal.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr Coord kPortSize = 16 << 15;
constexpr Fixed kBorderThickness = FIXED_ONE / 8;

// A node's place before the detail moved: its centre and size.
struct NodePlace {
  BlockNum node;
  Coord x, y, width, height;
};
// A connector's before the detail moved: its slots and its points.
struct ConnectorPlace {
  BlockNum connector;
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
};

// What one Coarsen has done so far, so that a failure can undo it, and what the
// parent page was before it began, so that the undoing leaves it as it was.
struct CoarsenWork {
  BlockNum page = 0;
  BlockNum coarse = 0;
  bool madeCoarse = false;
  BlockNum subpage = 0;
  std::vector<BlockNum> interior;
  std::unordered_set<BlockNum> isInterior;
  std::vector<BlockNum> internal;
  std::vector<Crossing> crossing;
  std::vector<BlockNum> own;  // the coarse node's connectors before it began
  std::vector<BlockNum> coarseConnectors;
  HierarchyTransform transform = {};
  // The parent page before: its two lists in order, their histories and the page
  // list's, the places of what moves, and the flags of the originals hidden.
  std::vector<BlockNum> nodeOrder, connectorOrder;
  BlockNum histories[3][4] = {};
  std::vector<NodePlace> nodePlaces;
  std::vector<ConnectorPlace> connectorPlaces;
  bool excised = false;
  std::vector<std::pair<BlockNum, int32_t>> hiddenFlags;
  int32_t coarseAttachment = 0;
};

NodeTemplate TemplateOf(BlockNum node) {
  NodeTemplate t{};
  t.shape = GetBlockField(node, SEL_SHAPE);
  t.centerX = GetBlockField(node, SEL_CENTER_X);
  t.centerY = GetBlockField(node, SEL_CENTER_Y);
  t.width = GetBlockField(node, SEL_WIDTH);
  t.height = GetBlockField(node, SEL_HEIGHT);
  return t;
}

std::vector<BlockNum> Children(BlockNum parent) {
  std::vector<BlockNum> list;
  for (BlockNum b = FirstChild(parent); b; b = NextSibling(b))
    list.push_back(b);
  return list;
}

// The three histories a Coarsen touches: the page's two lists' and the page list's.
BlockNum HistoryStub(const CoarsenWork& w, int i) {
  return i == 0   ? PageStub(w.page, NODE_STUB)
         : i == 1 ? PageStub(w.page, CONNECTOR_STUB)
                  : RootStub(PAGE_LIST);
}

void NoteParentPage(CoarsenWork* w) {
  w->nodeOrder = Children(PageStub(w->page, NODE_STUB));
  w->connectorOrder = Children(PageStub(w->page, CONNECTOR_STUB));
  for (int i = 0; i < 3; ++i)
    for (int16_t e = 0; e < 4; ++e)
      w->histories[i][e] = GetBlockField(HistoryStub(*w, i), static_cast<int16_t>(SEL_HISTORY + e));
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
// crossing ones have exactly one. The coarse node of a single-node Coarsen is not
// inside, so its connectors to what lies inside it cross: they are kept hidden and
// a port node on the subpage stands for the coarse node. Its other connectors are
// noted for step 10.
void ClassifyConnectors(CoarsenWork* w) {
  for (BlockNum k = FirstChild(PageStub(w->page, CONNECTOR_STUB)); k; k = NextSibling(k)) {
    if (!IsKind(k, KIND_CONNECTOR)) continue;
    const BlockNum source = GetBlockField(k, SEL_SOURCE);
    const BlockNum dest = GetBlockField(k, SEL_DEST);
    const bool in1 = w->isInterior.count(source) != 0;
    const bool in2 = w->isInterior.count(dest) != 0;
    if (!in1 && !in2) {
      if (w->coarse && (source == w->coarse || dest == w->coarse)) w->own.push_back(k);
      continue;
    }
    if ((in1 && in2) || (GetBlockField(k, SEL_FLAGS) & FLAG_CROSS_LINK)) {
      w->internal.push_back(k);
      continue;
    }
    Crossing c{k, in1, GetBlockField(k, in1 ? SEL_SOURCE_END : SEL_DEST_END), in1 ? dest : source,
               GetBlockField(k, in1 ? SEL_DEST_END : SEL_SOURCE_END)};
    w->crossing.push_back(c);
  }
}

// Step 3 with a group: a box of the default size at the pointer. With the pointer
// off the page's window (or no window) there is no place on the page it points at:
// the box goes to the middle of the group, so that the detail lies about the
// subpage's centre.
BlockNum MakeCoarseBox(BlockNum page, const std::vector<BlockNum>& members) {
  Coord x = 0, y = 0;
  bool pointed = false;
  if (WindowRecord* record = PageWindowOf(page)) {
    const ScopedSetting port(CurrentPort(), SelectPort);
    SelectPort(&record->port);
    Point at = {0, 0};
    MousePosition(&at);
    if (RectContainsPoint(at, record->port.portArea)) {
      x = CoordFromInt(at.h);
      y = CoordFromInt(at.v);
      pointed = true;
    }
  }
  if (!pointed && !members.empty()) {
    Coord left = INT32_MAX, right = INT32_MIN, top = INT32_MAX, bottom = INT32_MIN;
    for (BlockNum n : members) {
      const Coord cx = GetBlockField(n, SEL_CENTER_X), cy = GetBlockField(n, SEL_CENTER_Y);
      left = std::min(left, cx);
      right = std::max(right, cx);
      top = std::min(top, cy);
      bottom = std::max(bottom, cy);
    }
    x = static_cast<Coord>((int64_t{left} + right) / 2);
    y = static_cast<Coord>((int64_t{top} + bottom) / 2);
  }
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
  t->centerX = x;
  t->centerY = y;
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

namespace {

// Step 7, with the places noted first for PutBack.
void ExciseDetail(CoarsenWork* w) {
  for (BlockNum n : w->interior)
    w->nodePlaces.push_back({n, GetBlockField(n, SEL_CENTER_X), GetBlockField(n, SEL_CENTER_Y),
                             GetBlockField(n, SEL_WIDTH), GetBlockField(n, SEL_HEIGHT)});
  for (BlockNum k : w->internal) {
    ConnectorPlace place{k, {}, {}};
    ReadConnector(k, &place.tmpl, &place.points);
    w->connectorPlaces.push_back(std::move(place));
  }
  w->excised = true;
  MoveDetail(w->interior, w->internal, w->subpage, w->transform, false);
}

// Each block of `order` still in `list` goes back to its place in it.
void RestoreOrder(BlockNum list, const std::vector<BlockNum>& order) {
  std::vector<BlockNum> present;
  for (BlockNum b : order)
    if (ParentOf(b) == list) present.push_back(b);
  UnlinkChildren(list, present.data(), static_cast<int32_t>(present.size()));
  for (BlockNum b : present)
    InsertBlock(b, list, POS_LAST);
}

// The one clean-up point of a failed Coarsen: what step 7 moved goes back to its
// place, the originals hidden by step 9 get their flags back, the coarse connectors
// of step 6 and the subpage with all that was made on it are destroyed, and a coarse
// box made for a group goes. The parent page is then as it was.
void PutBack(CoarsenWork* w) {
  if (w->excised) {
    const BlockNum nodes = PageStub(w->page, NODE_STUB);
    const BlockNum connectors = PageStub(w->page, CONNECTOR_STUB);
    MoveChildren(w->interior, nodes);
    MoveChildren(w->internal, connectors);
    for (const NodePlace& p : w->nodePlaces) {
      SetObjectGeometry(p.node, p.x, p.y, p.width, p.height, 0);
    }
    for (const ConnectorPlace& p : w->connectorPlaces) {
      FreeConnectorGeometry(p.connector);
      BuildConnectorGeometry(p.tmpl, p.connector, static_cast<int16_t>(p.points.size()),
                             p.points.data());
    }
  }
  for (const auto& [connector, flags] : w->hiddenFlags)
    SetBlockField(connector, SEL_FLAGS, flags);
  for (BlockNum k : w->coarseConnectors) {
    DropCrossLink(k);
    RemoveConnector(k);
  }
  if (w->subpage) {
    DestroyBlock(w->subpage);
    SetBlockField(w->coarse, SEL_SUBPAGE, 0);
    SetBlockField(w->coarse, SEL_ATTACHMENT, w->coarseAttachment);
  }
  if (w->madeCoarse) {
    EraseObject(w->coarse);
    DestroyBlock(w->coarse);
  }
  RestoreOrder(PageStub(w->page, NODE_STUB), w->nodeOrder);
  RestoreOrder(PageStub(w->page, CONNECTOR_STUB), w->connectorOrder);
  for (int i = 0; i < 3; ++i)
    for (int16_t e = 0; e < 4; ++e)
      SetBlockField(HistoryStub(*w, i), static_cast<int16_t>(SEL_HISTORY + e), w->histories[i][e]);
  for (BlockNum n : w->interior)
    EraseObject(n);
  for (BlockNum k : w->internal)
    EraseObject(k);
  for (const Crossing& c : w->crossing)
    EraseObject(c.connector);
}

BlockNum Fail(CoarsenWork* w, int16_t message) {
  ShowAlert(message);
  PutBack(w);
  return 0;
}

// Step 8: a port node for each distinct outside object.
bool MakePortNodes(CoarsenWork* w) {
  std::unordered_map<BlockNum, BlockNum> ports;
  for (Crossing& c : w->crossing) {
    BlockNum& port = ports[c.outside];
    if (!port) port = MakePortNode(w->coarse, c.outside, 0);
    if (!port) return false;
    c.port = port;
  }
  return true;
}

// Step 9: the originals hidden, a copy of each from its port node to the inner end,
// its look rescaled from the parent page's scale to 100 %.
bool MakePortConnectors(CoarsenWork* w) {
  const int32_t scale = std::max<int32_t>(1, GetBlockField(w->page, SEL_SCALE_X));
  auto unscaled = [scale](int32_t v) { return static_cast<int32_t>(int64_t{v} * 256 / scale); };
  for (Crossing& c : w->crossing) {
    RemoveFromHistory(PageStub(w->page, CONNECTOR_STUB), c.connector);
    EraseObject(c.connector);
    w->hiddenFlags.push_back({c.connector, GetBlockField(c.connector, SEL_FLAGS)});
    SetBlockFlag(c.connector, CROSS_LINK_FLAGS, 1);
    // Made from a port node, a connector gets a hidden twin on the parent page; the
    // original is that twin here, so the port is not one while the copy is made.
    SetBlockField(c.port, SEL_PORT_OF, 0);
    const BlockNum k = CreateConnector(&pageDefaults, w->subpage, c.port, c.interiorEnd);
    SetBlockField(c.port, SEL_PORT_OF, c.outside);
    if (!k) return false;
    // A connector from a port node gets a hidden link of its own on the parent page;
    // this one's link is the original, so that one would be left over.
    const BlockNum made = GetBlockField(k, SEL_CROSS_LINK);
    if (made != c.connector && IsKind(made, KIND_CONNECTOR) &&
        (GetBlockField(made, SEL_FLAGS) & FLAG_CROSS_LINK))
      RemoveConnector(made);
    for (int16_t s = SEL_LINE_PATTERN; s <= SEL_FILL_PATTERN; ++s)
      SetBlockField(k, s, GetBlockField(c.connector, s));
    SetBlockField(k, SEL_LINE_THICKNESS, unscaled(GetBlockField(c.connector, SEL_LINE_THICKNESS)));
    // The arrowheads' height and width (selectors 16 and 17).
    SetBlockField(k, SEL_HEIGHT, unscaled(GetBlockField(c.connector, SEL_HEIGHT)));
    SetBlockField(k, SEL_WIDTH, unscaled(GetBlockField(c.connector, SEL_WIDTH)));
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

// Step 10: a port node for the far end of each connector the coarse node had, not
// joined to anything, naming the connector.
bool MakeOwnPortNodes(CoarsenWork* w) {
  for (BlockNum k : w->own) {
    if ((GetBlockField(k, SEL_FLAGS) & CROSS_LINK_FLAGS) == CROSS_LINK_FLAGS) continue;
    const BlockNum source = GetBlockField(k, SEL_SOURCE);
    const BlockNum far = source == w->coarse ? GetBlockField(k, SEL_DEST) : source;
    if (!MakePortNode(w->coarse, far, k)) return false;
  }
  return true;
}

}  // namespace

bool MakeCoarseConnectors(BlockNum page, BlockNum coarse, BlockNum subpage,
                          const std::vector<Crossing>& crossing, std::vector<BlockNum>* made) {
  std::vector<BlockNum> done;
  for (const Crossing& c : crossing) {
    // A node's connectors to what lies inside it need no coarse connector: it
    // would run from the node to itself.
    if (c.outside == coarse) continue;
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
      if (IsKind(members[i], KIND_NODE) && PageOf(members[i]) == page &&
          w.isInterior.insert(members[i]).second)
        w.interior.push_back(members[i]);
  } else {
    if (!IsKind(node, KIND_NODE) || PageOf(node) != page) return 0;
    w.coarse = node;
    w.interior = NodesInside(page, node);
    w.isInterior.insert(w.interior.begin(), w.interior.end());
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
  NoteParentPage(&w);
  if (group) {
    w.coarse = MakeCoarseBox(page, w.interior);
    if (!w.coarse) return 0;
    w.madeCoarse = true;
  }
  w.coarseAttachment = GetBlockField(w.coarse, SEL_ATTACHMENT);
  RepaintPageWindow(page);
  for (BlockNum n : w.interior)
    EraseObject(n);
  for (BlockNum k : w.internal)
    EraseObject(k);
  for (const Crossing& c : w.crossing)
    EraseObject(c.connector);

  const int32_t options = EffectiveOptions(group);
  w.subpage = CreateSubpage(page, options, w.coarse);
  if (!w.subpage) return Fail(&w, 84);
  // Its coarse and port connectors get their links from the steps below.
  const ScopedChange held(connectorBookkeepingHeld, true);
  // Made while the coarse node has no subpage yet, the coarse connectors skip the
  // search a connector drawn to a coarse node makes for the first one to its
  // neighbour: they are that one.
  SetBlockField(w.coarse, SEL_SUBPAGE, 0);
  const bool made =
      MakeCoarseConnectors(w.page, w.coarse, w.subpage, w.crossing, &w.coarseConnectors);
  SetBlockField(w.coarse, SEL_SUBPAGE, w.subpage);
  if (!made) return Fail(&w, 86);
  w.transform = SubpageTransform(w.coarse, w.subpage, options);
  ExciseDetail(&w);
  if (!MakePortNodes(&w)) return Fail(&w, 88);
  if (!MakePortConnectors(&w)) return Fail(&w, 89);
  if (!MakeOwnPortNodes(&w)) return Fail(&w, 88);
  if (!w.interior.empty()) ShowFirstOfDetail(w.subpage, w.interior.front());
  EraseObject(w.coarse);
  DiagramChanged = true;
  return w.subpage;
}
