// Moving objects: dragging, displacing, placing, and moving them to another page.
#include <algorithm>
#include <climits>
#include <vector>

#include "edit/copy_tree.h"
#include "edit/edit.h"
#include "edit/edit_state.h"
#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "objects/regions.h"
#include "pages/pages.h"
#include "render/render.h"
#include "resources/commands.h"

Coord& lastDisplacementX = g_edit.lastDisplacementX;
Coord& lastDisplacementY = g_edit.lastDisplacementY;

void SetLastDisplacement(Coord dx, Coord dy) {
  lastDisplacementX = dx;
  lastDisplacementY = dy;
}

namespace {

constexpr int16_t kDragCursor = TOOL_DRAG;
constexpr int16_t kSubpageDepthLimit = 1000;  // a damaged hierarchy cannot loop forever
constexpr int32_t kAllLevels = INT32_MAX;     // regions at every depth

// The connectors of a page taken against a set of objects: internal ones have both
// ends among the objects (or their regions), crossing ones a single end.
struct ConnectorSets {
  std::vector<BlockNum> internal;
  std::vector<BlockNum> crossing;
};

bool IsKindOf(BlockNum object, int32_t kind) {
  return object > BLOCK_ROOT && IsValidBlock(object) && GetBlockField(object, SEL_KIND) == kind;
}

// Sorts the page's connectors (hidden cross links left out) by how many of their
// ends, as picked, are among the objects or their regions.
int16_t ClassifyConnectors(BlockNum page, const BlockNum* objects, int16_t count,
                           ConnectorSets* sets) {
  sets->internal.clear();
  sets->crossing.clear();
  std::vector<BlockNum> members(objects, objects + count);
  for (int16_t i = 0; i < count; ++i)
    CollectRegions(objects[i], kAllLevels, &members);
  auto among = [&members](BlockNum b) {
    return b != 0 && std::find(members.begin(), members.end(), b) != members.end();
  };
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (!IsKindOf(c, KIND_CONNECTOR) || (GetBlockField(c, SEL_FLAGS) & FLAG_CROSS_LINK)) continue;
    const int ends = (among(GetBlockField(c, SEL_SOURCE_END)) ? 1 : 0) +
                     (among(GetBlockField(c, SEL_DEST_END)) ? 1 : 0);
    if (ends == 2) sets->internal.push_back(c);
    if (ends == 1) sets->crossing.push_back(c);
  }
  return 1;
}

// Rebuilds a connector after its ends moved, its bends moved by (dx, dy) first; the
// old and new areas are invalidated. False when the rebuild failed.
bool RebuildMoved(BlockNum connector, Coord dx, Coord dy) {
  if (!IsKindOf(connector, KIND_CONNECTOR)) return false;
  ConnectorTemplate t;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &t, &points);
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    points[i].x += dx;
    points[i].y += dy;
  }
  EraseObject(connector);
  FreeConnectorGeometry(connector);
  if (!BuildConnectorGeometry(t, connector, static_cast<int16_t>(points.size()), points.data()))
    return false;
  FollowConnector(connector);
  RecordInHistory(ParentOf(connector), connector);
  EraseObject(connector);
  return true;
}

bool IsMovable(BlockNum object) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  return object && (kind == KIND_NODE || kind == KIND_REGION);
}

// Moves a node or region with its regions by (dx, dy) and derives their geometry
// anew; the old and new areas are invalidated on the way.
int16_t MoveOne(BlockNum object, Coord dx, Coord dy) {
  if (!IsMovable(object)) return 0;
  const Coord x = GetBlockField(object, SEL_CENTER_X) + dx;
  const Coord y = GetBlockField(object, SEL_CENTER_Y) + dy;
  SetBlockField(object, SEL_CENTER_X, x);
  SetBlockField(object, SEL_CENTER_Y, y);
  MoveRegions(object, 0, 0, x, y);
  RederiveGeometry(object);  // its regions' too
  return 1;
}

// --- The drag image -------------------------------------------------------------------

Rect ImageBounds(const BlockNum* objects, int16_t count) {
  Rect all = {0, 0, 0, 0};
  for (int16_t i = 0; i < count; ++i) {
    Rect r;
    if (!ObjectBounds(objects[i], &r)) continue;
    if (RectIsEmpty(all))
      all = r;
    else
      RectUnion(all, r, &all);
  }
  return all;
}

// Records the outlines that follow the pointer: one object's whole drawing, or the
// bounding rectangles of several.
void RecordImage(const BlockNum* objects, int16_t count) {
  const bool wasOutline = outlineOnly, wasSkip = skipText;
  const Rect wasUpdate = updateRect;
  outlineOnly = true;
  skipText = true;
  updateRect = {-32000, -32000, 32000, 32000};
  ShapeListBegin();
  if (count == 1) {
    DrawObject(objects[0]);
  } else {
    for (int16_t i = 0; i < count; ++i) {
      Rect r;
      if (ObjectBounds(objects[i], &r)) FrameRectShape(r);
    }
  }
  ShapeListEnd();
  shapeList.dh = shapeList.dv = 0;
  outlineOnly = wasOutline;
  skipText = wasSkip;
  updateRect = wasUpdate;
}

void DrawImage() {
  SetPenMode(PEN_XOR);
  SetPenSize(1, 1);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  ShapeListDraw();
}

// Frees the polygon copies the image holds.
void DropImage() {
  ShapeListBegin();
  ShapeListEnd();
  ShapeListReset();
}

Point LocalOf(const InputEvent& event) {
  Point p = event.pos;
  GlobalToPort(&p);
  return p;
}

// The pointer's travel from `start`; with Ctrl only its larger component.
void Travel(Point start, Point at, bool oneAxis, int16_t* dh, int16_t* dv) {
  *dh = static_cast<int16_t>(at.h - start.h);
  *dv = static_cast<int16_t>(at.v - start.v);
  if (!oneAxis) return;
  if (std::abs(*dh) >= std::abs(*dv))
    *dv = 0;
  else
    *dh = 0;
}

// Follows the pointer with the objects' outlines in XOR until a button event
// (accepted: the travel in *dh, *dv) or Escape or a double click (cancelled: 0).
// A press on the image starts from the press; otherwise the pointer is first moved
// to the image's centre.
bool DragImage(WindowRecord* record, const BlockNum* objects, int16_t count, int16_t* dh,
               int16_t* dv) {
  *dh = *dv = 0;
  DrawPort* previous = CurrentPort();
  SelectPort(&record->port);
  PenState pen;
  SavePen(&pen);
  const int16_t cursor = SetCursorShape(kDragCursor);

  const Rect bounds = ImageBounds(objects, count);
  Point start = LocalOf(inputEvent);
  if (inputEvent.type != EV_MOUSE_DOWN || !RectContainsPoint(start, bounds)) {
    start = {static_cast<int16_t>((bounds.top + bounds.bottom) / 2),
             static_cast<int16_t>((bounds.left + bounds.right) / 2)};
    MovePointerTo(start);
  }
  RecordImage(objects, count);
  DrawImage();

  bool accepted = false;
  for (;;) {
    InputEvent event;
    const int16_t got = PollEvent(MASK_MOUSE_DOWN | MASK_MOUSE_UP | MASK_KEY_DOWN, &event);
    if (got && event.type == EV_KEY_DOWN) {
      if (IsCancel(event)) break;
      continue;
    }
    const Point at = LocalOf(event);
    if (!RectContainsPoint(at, record->port.portArea)) {
      // Scrolling moves the pixels: the image is taken off first and put back after.
      DrawImage();
      AutoScroll(record, at);
      DrawImage();
    }
    int16_t th = 0, tv = 0;
    Travel(start, at, (event.mods & MOD_CONTROL) != 0, &th, &tv);
    if (th != shapeList.dh || tv != shapeList.dv) {
      DrawImage();
      ShapeListMove(static_cast<int16_t>(th - shapeList.dh),
                    static_cast<int16_t>(tv - shapeList.dv));
      DrawImage();
    }
    if (got && (event.type == EV_MOUSE_DOWN || event.type == EV_MOUSE_UP)) {
      accepted = !(event.type == EV_MOUSE_DOWN && doubleClick);
      break;
    }
  }
  if (accepted) {
    *dh = shapeList.dh;
    *dv = shapeList.dv;
  }
  DrawImage();
  DropImage();
  SetCursorShape(cursor);
  RestorePen(pen);
  SetPenMode(pen.mode);
  SelectPort(previous);
  return accepted;
}

// Drags the objects' image; the pointer's travel in Coord, (0, 0) when cancelled.
void DragObjects(BlockNum page, const BlockNum* objects, int16_t count,
                 const ConnectorSets& connectors, Coord* dx, Coord* dy) {
  *dx = *dy = 0;
  WindowRecord* record = WindowOfPage(page);
  if (!record) return;
  // Objects being worked on are not drawn: take the marks off for the image and
  // put them back afterwards.
  std::vector<BlockNum> unmarked(objects, objects + count);
  unmarked.insert(unmarked.end(), connectors.internal.begin(), connectors.internal.end());
  std::vector<int32_t> marks;
  for (BlockNum b : unmarked) {
    marks.push_back(GetBlockField(b, SEL_FLAGS) & FLAG_MARKED);
    SetBlockFlag(b, FLAG_MARKED, 0);
  }
  int16_t dh = 0, dv = 0;
  if (DragImage(record, objects, count, &dh, &dv)) {
    *dx = CoordFromInt(dh);
    *dy = CoordFromInt(dv);
  }
  for (size_t i = 0; i < unmarked.size(); ++i)
    SetBlockFlag(unmarked[i], FLAG_MARKED, marks[i] != 0);
}

// --- Duplicating -----------------------------------------------------------------------

// A connector copied into the page's connector list, its ends still the source's.
BlockNum CopyConnector(BlockNum source, BlockNum list, int32_t after = POS_LAST) {
  BlockNum copy = list ? NewBlock(list, after) : 0;
  if (!copy) return 0;
  StructureBlock image;
  ReadBlockSlots(source, SLOTS_ALL, image.slots);
  WriteBlockSlots(copy, SLOTS_ALL, image.slots);
  SetBlockField(copy, SEL_FIRST_CHILD, 0);
  SetBlockField(copy, SEL_PARENT, list);
  SetBlockField(copy, SEL_NEXT_SIBLING, 0);
  // The hidden cross link stays the source's alone.
  SetBlockField(copy, SEL_CROSS_LINK, 0);
  if (!CopyConnectorResources(source, copy)) {
    DestroyBlock(copy);
    return 0;
  }
  // Its regions come along.
  for (BlockNum c = FirstChild(source); c; c = NextSibling(c)) {
    if (!CopySubtree(c, copy, POS_LAST)) {
      DestroyBlock(copy);
      return 0;
    }
  }
  return copy;
}

// Replaces the objects by copies of them in the page's node list, and the
// connectors by copies whose ends that were among the objects (or their regions)
// are the corresponding copies. A step that fails goes back to one clean-up point,
// which destroys every copy made so far: the page is left as it was.
bool DuplicateObjects(BlockNum page, std::vector<BlockNum>* objects, ConnectorSets* connectors) {
  const BlockNum list = PageStub(page, NODE_STUB);
  std::vector<BlockNum> originals, copies;
  std::vector<BlockNum> made;  // the top-level copies, nodes first
  auto abandon = [&made] {
    for (auto c = made.rbegin(); c != made.rend(); ++c)
      DestroyBlock(*c);
    return false;
  };
  std::vector<BlockNum> copiedObjects;
  int32_t after = POS_LAST;
  for (BlockNum o : *objects) {
    BlockNum copy = CopySubtree(o, list, after);
    after = copy;
    if (!copy) return abandon();
    made.push_back(copy);
    // The copy's regions lie in the same order below it as the source's.
    std::vector<BlockNum> from = {o}, to = {copy};
    CollectRegions(o, kAllLevels, &from);
    CollectRegions(copy, kAllLevels, &to);
    if (from.size() != to.size()) return abandon();
    originals.insert(originals.end(), from.begin(), from.end());
    copies.insert(copies.end(), to.begin(), to.end());
    copiedObjects.push_back(copy);
  }
  auto copyOf = [&](BlockNum b) {
    const auto at = std::find(originals.begin(), originals.end(), b);
    return at == originals.end() ? b : copies[at - originals.begin()];
  };
  const BlockNum connectorList = PageStub(page, CONNECTOR_STUB);
  ConnectorSets copied = *connectors;
  after = POS_LAST;
  for (std::vector<BlockNum>* set : {&copied.internal, &copied.crossing}) {
    for (BlockNum& c : *set) {
      const BlockNum copy = CopyConnector(c, connectorList, after);
      after = copy;
      if (!copy) return abandon();
      made.push_back(copy);
      for (int16_t selector : {SEL_SOURCE, SEL_SOURCE_END, SEL_DEST, SEL_DEST_END})
        SetBlockField(copy, selector, copyOf(GetBlockField(c, selector)));
      c = copy;
    }
  }
  *objects = copiedObjects;
  *connectors = copied;
  return true;
}

// --- Moving to another page ----------------------------------------------------------

// Whether `page` is `top` or lies below it in the page hierarchy (a subpage of a
// node on it, and so on).
bool InPageTree(BlockNum page, BlockNum top) {
  for (int16_t depth = 0; page && depth < kSubpageDepthLimit; ++depth) {
    if (page == top) return true;
    page = PageOf(GetBlockField(page, SEL_COARSE_NODE));
  }
  return false;
}

}  // namespace

int16_t MoveObjects(BlockNum page, const BlockNum* objects, int16_t count, int16_t duplicate,
                    int16_t mode, std::vector<BlockNum>* moved) {
  if (!objects || count <= 0) return 0;
  ConnectorSets connectors;
  if (!ClassifyConnectors(page, objects, count, &connectors)) {
    ShowAlert(121);
    return 0;
  }
  if (mode == MOVE_CLIPBOARD_COPY || mode == MOVE_PASTE) connectors.crossing.clear();

  Coord dx = 0, dy = 0;
  if (mode == MOVE_DRAG) {
    DragObjects(page, objects, count, connectors, &dx, &dy);
    if (dx != 0 || dy != 0) {
      lastDisplacementX = dx;
      lastDisplacementY = dy;
    }
  } else if (mode == MOVE_DISPLACE) {
    dx = lastDisplacementX;
    dy = lastDisplacementY;
  }
  // The clipboard's placements (scaled by the page's scale and put at the pointer)
  // come with the clipboard; until then they move nothing.

  std::vector<BlockNum> moving(objects, objects + count);
  if (duplicate && !DuplicateObjects(page, &moving, &connectors)) {
    ShowAlert(170);
    return 0;
  }
  if (moved) *moved = moving;
  if (dx == 0 && dy == 0) {
    for (BlockNum o : moving)
      EraseObject(o);
    for (BlockNum c : connectors.internal)
      EraseObject(c);
    return 1;
  }
  for (BlockNum o : moving) {
    if (!MoveOne(o, dx, dy)) {
      ShowAlert(126);
      return 0;
    }
  }
  // The internal connectors move whole, bends included; those attached to them
  // follow, then the connectors of the regions' owners, then the crossing ones.
  for (BlockNum c : connectors.internal) {
    if (!RebuildMoved(c, dx, dy)) {
      ShowAlert(127);
      return 0;
    }
  }
  UpdateConnectors(page, connectors.internal.data(),
                   static_cast<int16_t>(connectors.internal.size()));
  std::vector<BlockNum> owners;
  for (BlockNum o : moving)
    if (GetBlockField(o, SEL_KIND) == KIND_REGION) owners.push_back(OwnerOf(o));
  UpdateConnectors(page, owners.data(), static_cast<int16_t>(owners.size()));
  for (BlockNum c : connectors.crossing) {
    if (!RebuildMoved(c, 0, 0)) {
      ShowAlert(128);
      return 0;
    }
  }
  return 1;
}

int16_t CopyObjectsToPage(BlockNum source, const BlockNum* objects, int16_t count, BlockNum target,
                          std::vector<BlockNum>* copies, std::vector<BlockNum>* connectorCopies) {
  if (!objects || count <= 0 || !target) return 0;
  ConnectorSets connectors;
  if (source) ClassifyConnectors(source, objects, count, &connectors);
  connectors.crossing.clear();
  std::vector<BlockNum> copying(objects, objects + count);
  if (!DuplicateObjects(target, &copying, &connectors)) return 0;
  if (copies) *copies = copying;
  if (connectorCopies) *connectorCopies = connectors.internal;
  return 1;
}

void OffsetObjects(const BlockNum* objects, int16_t count, Coord dx, Coord dy) {
  for (int16_t i = 0; i < count; ++i) {
    EraseObject(objects[i]);
    MoveOne(objects[i], dx, dy);
    EraseObject(objects[i]);
  }
}

void RebuildConnectorsMoved(const BlockNum* connectors, int16_t count, Coord dx, Coord dy) {
  for (int16_t i = 0; i < count; ++i)
    if (!RebuildMoved(connectors[i], dx, dy)) ShowAlert(103);
}

BlockNum CopyObjectInto(BlockNum object, BlockNum parent) {
  if (IsKindOf(object, KIND_CONNECTOR)) return CopyConnector(object, parent);
  if (IsMovable(object)) return CopySubtree(object, parent, POS_LAST);
  return 0;
}

int16_t MoveToPage(BlockNum source, const BlockNum* objects, int16_t count, BlockNum target) {
  if (!objects || count <= 0 || !target) return 0;
  for (int16_t i = 0; i < count; ++i) {
    if (GetBlockField(objects[i], SEL_PORT_OF) != 0) {
      ShowAlert(129);
      return 0;
    }
  }
  for (int16_t i = 0; i < count; ++i) {
    const BlockNum subpage = GetBlockField(objects[i], SEL_SUBPAGE);
    if (subpage && InPageTree(target, subpage)) {
      ShowAlert(130);
      return 0;
    }
  }
  ConnectorSets connectors;
  if (!ClassifyConnectors(source, objects, count, &connectors)) {
    ShowAlert(121);
    return 0;
  }
  for (int16_t i = 0; i < count; ++i)
    RemoveFromHistory(ParentOf(objects[i]), objects[i]);
  for (BlockNum c : connectors.internal)
    RemoveFromHistory(ParentOf(c), c);

  const BlockNum list = PageStub(target, NODE_STUB);
  const int32_t fromScale = GetBlockField(source, SEL_SCALE_X);
  const int32_t toScale = GetBlockField(target, SEL_SCALE_X);
  const bool rescale = fromScale != toScale && fromScale > 0;
  const Fixed factor = rescale ? FixedDiv(toScale << 16, fromScale << 16) : FIXED_ONE;
  bool coarse = false;
  for (int16_t i = 0; i < count; ++i) {
    const BlockNum o = objects[i];
    EraseObject(o);
    if (!list || !MoveBlock(o, list, POS_LAST)) {
      ShowAlert(133);
      return 0;
    }
    if (rescale) {
      ScaleObjectTree(o, factor);
      RederiveGeometry(o);
    }
    EraseObject(o);
    coarse = coarse || GetBlockField(o, SEL_SUBPAGE) != 0;
    if (IsGroupMember(o)) RemoveFromGroup(o);
  }
  const BlockNum connectorList = PageStub(target, CONNECTOR_STUB);
  for (BlockNum c : connectors.internal) {
    EraseObject(c);
    if (!connectorList || !MoveBlock(c, connectorList, POS_LAST)) {
      ShowAlert(134);
      return 0;
    }
    if (rescale) ScaleObjectTree(c, factor);
    // Built again on the target, where its ends now are.
    if (!RebuildMoved(c, 0, 0)) ShowAlert(103);
    RemoveFromHistory(connectorList, c);
  }
  for (BlockNum c : connectors.crossing)
    DeleteConnector(c, DELETE_NO_ASK);
  // A moved coarse node makes the page structure window draw its tree anew once
  // that window exists.
  (void)coarse;
  return 1;
}
