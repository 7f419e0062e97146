// The object clipboard (the child of CUT_COPY_STUB): filling it with copies at 100 %,
// exchanging it with what is held for undo, and pasting it into a page at the page's
// scale.
#include <algorithm>
#include <initializer_list>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/settings_records.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "platform/scoped_change.h"
#include "render/render.h"
#include "render/scrap_internal.h"

namespace {

constexpr int16_t kCannotCopyGroup = 151;
constexpr int16_t kCannotCopyObject = 169;

// The factor from a page's scale to 100 % (`toPage` clear) or back.
Fixed ScaleFactor(BlockNum page, bool toPage) {
  // The stored scale counts 256 as 100 %, while the factors count 65536 as 1. A page at 50 %
  // stores 128: towards the page that gives 128 * 256 = 32768, a half, and towards 100 % it gives
  // 16777216 / 128 = 131072, a double. The mask reads the field as unsigned 16 bits, so 0 is the
  // one value replaced by 100 %, which also keeps the division defined.
  int32_t scale = GetBlockField(page, SEL_SCALE_X) & 0xFFFF;
  if (scale <= 0) scale = 256;
  return toPage ? scale * 256 : (65536 * 256) / scale;
}

// A page block under the clipboard stub that holds a group's copies: the current
// page's attributes without its window, scroll or name, at 100 %, with its four
// stubs. 0 when there is no room.
BlockNum MakeContainer(BlockNum page) {
  const BlockNum container = NewBlock(RootStub(CUT_COPY_STUB), POS_LAST);
  if (!container) return 0;
  StructureBlock image;
  // Copying every slot also brings over the page's own tree links. They must be put right below
  // before the stubs are added, or the container would claim the page's children and siblings as
  // its own.
  ReadBlockSlots(page, SLOTS_ALL, image.slots);
  WriteBlockSlots(container, SLOTS_ALL, image.slots);
  SetBlockField(container, SEL_FIRST_CHILD, 0);
  SetBlockField(container, SEL_PARENT, RootStub(CUT_COPY_STUB));
  SetBlockField(container, SEL_NEXT_SIBLING, 0);
  for (int16_t s : std::initializer_list<int16_t>{
           SEL_TEXT, SEL_PAGE_FRAME_TOPLEFT, SEL_PAGE_FRAME_BOTRIGHT, SEL_PAGE_SCROLL,
           SEL_PAGE_NAME, SEL_COARSE_NODE, SEL_DATA, SEL_PAGE_ATTACH_COUNT})
    SetBlockField(container, s, 0);
  // Cleared together with SEL_DATA above, so that the flag does not announce data the container
  // lacks.
  SetBlockFlag(container, FLAG_HAS_DATA, 0);
  SetBlockField(container, SEL_SCALE_X, 256);
  SetBlockField(container, SEL_SCALE_Y, 256);
  SetBlockFlag(container, FLAG_NO_OUTLINE, 1);
  for (int16_t i = 0; i < 4; ++i) {
    const BlockNum stub = NewBlock(container, POS_LAST);
    if (!stub) {
      // A container short of a stub is no use to the copy routines, so it is given up whole.
      DestroyBlock(container);
      return 0;
    }
    for (int16_t h = 0; h < 4; ++h)
      SetBlockField(stub, static_cast<int16_t>(SEL_HISTORY + h), BLOCK_ROOT);
  }
  return container;
}

// A snapshot in sibling order, which gives CopyObjectsToPage the plain array it needs.
std::vector<BlockNum> ChildrenOf(BlockNum list) {
  std::vector<BlockNum> out;
  for (BlockNum c = FirstChild(list); c; c = NextSibling(c))
    out.push_back(c);
  return out;
}

// Where pasted objects go: the pointer (page coordinates) when it is over the page
// window's content, else the middle of what the window shows.
bool PastePoint(BlockNum page, Coord* x, Coord* y) {
  // A page without a window has no place to offer: x and y are left untouched and the caller keeps
  // the position it already has.
  WindowRecord* record = WindowOfPage(page);
  if (!record) return false;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  Point p;
  MousePosition(&p);
  const Rect& area = record->port.portArea;
  // The right and bottom edges are outside: with left 0 and right 400, h = 399 counts as inside
  // and h = 400 does not.
  const bool inside = p.h >= area.left && p.h < area.right && p.v >= area.top && p.v < area.bottom;
  if (!inside)
    p = {static_cast<int16_t>((area.top + area.bottom) / 2),
         static_cast<int16_t>((area.left + area.right) / 2)};
  *x = CoordFromInt(p.h);
  *y = CoordFromInt(p.v);
  return true;
}

// The centre of the nodes' extent.
void CentreOf(const std::vector<BlockNum>& nodes, Coord* x, Coord* y) {
  // This is the middle of the outer edges, not the mean of the centres. Nodes centred at 100
  // (width 40) and 200 (width 20) reach from 80 to 210, so x becomes 145. An empty list gives 0,
  // 0.
  Coord left = 0, right = 0, top = 0, bottom = 0;
  bool first = true;
  for (BlockNum n : nodes) {
    const Coord cx = GetBlockField(n, SEL_CENTER_X), cy = GetBlockField(n, SEL_CENTER_Y);
    const Coord hw = GetBlockField(n, SEL_WIDTH) / 2, hh = GetBlockField(n, SEL_HEIGHT) / 2;
    if (first || cx - hw < left) left = cx - hw;
    if (first || cx + hw > right) right = cx + hw;
    if (first || cy - hh < top) top = cy - hh;
    if (first || cy + hh > bottom) bottom = cy + hh;
    first = false;
  }
  *x = left + (right - left) / 2;
  *y = top + (bottom - top) / 2;
}

// The copies lie one after another: only the first one's neighbour is looked up.
void RecordPasted(const std::vector<BlockNum>& objects) {
  // Each later object follows the one before it in the list, so the call is right only for objects
  // of one parent. That is why PasteGroup records nodes and connectors in separate calls.
  BlockNum previous = objects.empty() ? 0 : PreviousSibling(objects[0]);
  for (BlockNum o : objects) {
    undoRecord.objects.push_back({o, ParentOf(o), previous, 0});
    previous = o;
  }
}

// Copies the container's nodes and their connectors into the page, brings them to the page's
// scale, moves them as one block and makes them the current group. The container itself stays on
// the clipboard and can be pasted again.
int16_t PasteGroup(BlockNum page, BlockNum container, bool keepPlace) {
  const std::vector<BlockNum> nodes = ChildrenOf(PageStub(container, NODE_STUB));
  if (nodes.empty()) return 0;
  ClearGroup();
  std::vector<BlockNum> copies, connectors;
  if (!CopyObjectsToPage(container, nodes.data(), static_cast<int16_t>(nodes.size()), page, &copies,
                         &connectors)) {
    ShowAlert(kCannotCopyGroup);
    return 0;
  }
  // Scaling comes before the centre is taken, because it multiplies the positions too; an offset
  // worked out earlier would miss the target on a page not at 100 %.
  const Fixed factor = ScaleFactor(page, true);
  for (BlockNum b : copies)
    ScaleObjectTree(b, factor);
  for (BlockNum c : connectors)
    ScaleObjectTree(c, factor);
  Coord x = 0, y = 0, cx = 0, cy = 0;
  CentreOf(copies, &cx, &cy);
  // With the place kept, or no window to aim at, the target is the present centre and the offset
  // below is zero.
  if (keepPlace || !PastePoint(page, &x, &y)) {
    x = cx;
    y = cy;
  }
  OffsetObjects(copies.data(), static_cast<int16_t>(copies.size()), x - cx, y - cy);
  for (BlockNum n : copies)
    RecordInHistory(PageStub(page, NODE_STUB), n);
  // Only the copies' own connectors are attached to them.
  RebuildConnectorsMoved(connectors.data(), static_cast<int16_t>(connectors.size()), x - cx,
                         y - cy);
  RecordPasted(copies);
  RecordPasted(connectors);
  undoRecord.wasGroup = true;
  SetGroup(copies.data(), static_cast<int16_t>(copies.size()));
  return 1;
}

// The ends are picked on the page first, so giving up there returns before a block has been made.
// The copy is then tied to the picked ends and their owners, replacing the ends it came with.
int16_t PasteConnector(BlockNum page, BlockNum source) {
  BlockNum from = 0, to = 0;
  if (!PickConnectorEnds(page, &from, &to)) return 0;
  const BlockNum copy = CopyObjectInto(source, PageStub(page, CONNECTOR_STUB));
  if (!copy) {
    ShowAlert(kCannotCopyObject);
    return 0;
  }
  SetBlockField(copy, SEL_SOURCE, OwnerOf(from));
  SetBlockField(copy, SEL_SOURCE_END, from);
  SetBlockField(copy, SEL_DEST, OwnerOf(to));
  SetBlockField(copy, SEL_DEST_END, to);
  ScaleObjectTree(copy, ScaleFactor(page, true));
  // Both owners are passed, so connectors at either end are updated along with the new one.
  const BlockNum ends[2] = {OwnerOf(from), OwnerOf(to)};
  UpdateConnectors(page, ends, 2);
  RecordInHistory(PageStub(page, CONNECTOR_STUB), copy);
  RecordPasted({copy});
  if (groupMode) SetGroupMode(false);
  SetCurrentObject(copy, 0);
  return 1;
}

int16_t PasteNode(BlockNum page, BlockNum source, bool keepPlace) {
  const BlockNum copy = CopyObjectInto(source, PageStub(page, NODE_STUB));
  if (!copy) {
    ShowAlert(kCannotCopyObject);
    return 0;
  }
  if (GetBlockField(copy, SEL_KIND) == KIND_REGION) {
    // A region pasted on its own is a node.
    SetBlockField(copy, SEL_KIND, KIND_NODE);
    for (int16_t s = 18; s <= 20; ++s)
      SetBlockField(copy, s, 0);
  }
  ScaleObjectTree(copy, ScaleFactor(page, true));
  // The copy's own scaled centre is the fallback: it stands when the place is kept, and also when
  // PastePoint fails and writes nothing.
  Coord x = GetBlockField(copy, SEL_CENTER_X), y = GetBlockField(copy, SEL_CENTER_Y);
  if (!keepPlace) PastePoint(page, &x, &y);
  MoveObjectTo(copy, x, y);
  RecordInHistory(PageStub(page, NODE_STUB), copy);
  RecordPasted({copy});
  if (groupMode) SetGroupMode(false);
  SetCurrentObject(copy, 0);
  return 1;
}

}  // namespace

void SwapClipboards() {
  const BlockNum scrap = RootStub(CUT_COPY_STUB), held = RootStub(DELETED_STUB);
  // Both first children are read before either moves; after the first move, the held list would
  // begin with the block just put there. If one side is empty, the other's block simply changes
  // sides.
  const BlockNum a = FirstChild(scrap), b = FirstChild(held);
  if (a) MoveBlock(a, held, POS_FIRST);
  if (b) MoveBlock(b, scrap, POS_FIRST);
}

void ReleaseHeldObjects(const std::vector<UndoEntry>& entries) {
  const BlockNum held = RootStub(DELETED_STUB);
  for (const UndoEntry& e : entries) {
    // An entry counts only while its object still lies under DELETED_STUB. One put back on a page,
    // or swapped onto the clipboard, is in use again and must not be deleted, nor its subpage
    // released.
    if (e.object <= BLOCK_ROOT || !IsValidBlock(e.object) || ParentOf(e.object) != held) continue;
    switch (GetBlockField(e.object, SEL_KIND)) {
      case KIND_NODE:
        // Held, it lies on no page: the page it was taken from finds its coarse link.
        DeletePortLink(e.object, PageOf(e.parent));
        DeleteHiddenLinksTo(e.object, PageOf(e.parent));
        DeleteNode(e.object, DELETE_NO_ASK);
        break;
      case KIND_CONNECTOR:
        DeleteConnector(e.object, DELETE_NO_ASK);
        break;
      default:
        break;
    }
    if (e.subpage) ReleaseCutSubpage(e.subpage);
  }
}

void DestroyHeldObjects() {
  const BlockNum held = RootStub(DELETED_STUB);
  // The first child is fetched anew on each pass, since the previous one is gone by then.
  while (BlockNum b = FirstChild(held)) {
    if (!DestroyBlock(b)) {
      UnlinkBlock(b);  // never loop on a block that will not go
    }
  }
}

int16_t CopyToScrap(BlockNum object, int16_t count, const BlockNum* list) {
  const BlockNum scrap = RootStub(CUT_COPY_STUB);
  // The old contents go before the copy is made, because PasteScrap takes the stub's first child
  // as the clipboard. A copy that fails below does not bring them back. With PickedObject set they
  // are kept.
  if (!PickedObject) {
    while (BlockNum old = FirstChild(scrap))
      if (!DestroyBlock(old)) UnlinkBlock(old);
  }
  if (count > 0) {
    // The first member's page stands for the whole group, so all of the list must lie on one page.
    const BlockNum page = PageOf(list[0]);
    const BlockNum container = MakeContainer(page);
    if (!container || !CopyObjectsToPage(page, list, count, container, nullptr, nullptr)) {
      if (container) DestroyBlock(container);
      ShowAlert(kCannotCopyGroup);
      return 0;
    }
    // The stubs' subtrees are scaled rather than the container, which MakeContainer has already
    // marked as 100 %.
    const Fixed factor = ScaleFactor(page, false);
    ScaleObjectTree(PageStub(container, NODE_STUB), factor);
    ScaleObjectTree(PageStub(container, CONNECTOR_STUB), factor);
  } else {
    const BlockNum copy = CopyObjectInto(object, scrap);
    if (!copy) {
      ShowAlert(kCannotCopyObject);
      return 0;
    }
    // The factor comes from the source object's page, as the copy now hangs directly under the
    // clipboard stub.
    ScaleObjectTree(copy, ScaleFactor(PageOf(object), false));
  }
  PublishScrap();
  return 1;
}

int16_t PasteScrap(BlockNum page, const PageDefaults*, int16_t keepPlace) {
  const BlockNum item = FirstChild(RootStub(CUT_COPY_STUB));
  if (!item || !page) return 0;
  // Saved before the paste starts, since each way of pasting ends or replaces the current group.
  if (groupMode && GroupMemberCount() > 0) {
    undoRecord.group.assign(GroupMembers(), GroupMembers() + GroupMemberCount());
  }
  // The first child's kind tells what was copied: a page block is the container of a group,
  // anything else the object itself.
  switch (GetBlockField(item, SEL_KIND)) {
    case KIND_PAGE:
      return PasteGroup(page, item, keepPlace != 0);
    case KIND_CONNECTOR:
      return PasteConnector(page, item);
    case KIND_NODE:
    case KIND_REGION:
      return PasteNode(page, item, keepPlace != 0);
    default:
      return 0;
  }
}
