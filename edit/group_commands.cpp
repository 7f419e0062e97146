// The Group menu (701 to 715), the frame that forms groups, and the operations on a
// group's members: Duplicate, Spread and Adjust Group.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/not_built.h"
#include "editor/state.h"
#include "editor/status.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/keyboard.h"
#include "render/render.h"
#include "resources/commands.h"
#include "text/text.h"

namespace {

constexpr int16_t kFrameSide = 2;             // the frame starts as 2 x 2 at the pointer
constexpr int16_t kBottomRight = 4;           // the tracker's handle for that corner
constexpr Coord kDuplicateOffset = 12 << 15;  // 12 points right and down
constexpr int16_t kPickModel = KIND_NODE | KIND_REGION;
constexpr int16_t kModelPrompt = 189;
constexpr int16_t kNoExtendedGroup = 55;
constexpr int16_t kGroupOnManyPages = 77;

bool IsKind(BlockNum object, int32_t kind) {
  return object > BLOCK_ROOT && IsValidBlock(object) && GetBlockField(object, SEL_KIND) == kind;
}

bool ShiftHeld() {
  return (GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN) != 0;
}

std::vector<BlockNum> Members() {
  return std::vector<BlockNum>(GroupMembers(), GroupMembers() + GroupMemberCount());
}

// A node is within the frame when its centre lies inside it and it is no wider and
// no higher, as for a picture's frame; the frame counts at 100 % whatever the page's
// scale, since stored geometry is already at the page's scale.
void CollectNodesWithin(BlockNum page, const Rect& frame, BlockList* list) {
  NodeTemplate box{};
  box.shape = SHAPE_BOX;
  box.width = CoordFromInt(frame.right - frame.left);
  box.height = CoordFromInt(frame.bottom - frame.top);
  box.centerX = CoordFromInt(frame.left) + (box.width >> 1);
  box.centerY = CoordFromInt(frame.top) + (box.height >> 1);
  NodeTemplate candidate{};
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n)) {
    if (GetBlockField(n, SEL_KIND) != KIND_NODE) continue;
    candidate.centerX = GetBlockField(n, SEL_CENTER_X);
    candidate.centerY = GetBlockField(n, SEL_CENTER_Y);
    candidate.width = GetBlockField(n, SEL_WIDTH);
    candidate.height = GetBlockField(n, SEL_HEIGHT);
    if (ShapeContains(box, candidate) && !BlockListAppend(list, n)) return;  // full
  }
}

// A press on an empty place (720, Shift: 721) or with a Group tool (702 to 704).
void FrameGroup(int16_t tool) {
  BlockList* framed = TakeBlockList();
  if (!framed) {
    ShowAlert(kNoExtendedGroup);
    return;
  }
  ShowSelection(currentObject, 0);
  if (FrameSelect(framed)) {
    const BlockNum* nodes = framed->items;
    const int16_t count = framed->count;
    switch (tool) {
      case CMD_GROUP_BAND:
        // A frame around nothing keeps the list for Regroup.
        if (count > 0) {
          SetGroup(nodes, count);
        } else {
          SetGroupMode(false);
        }
        break;
      case CMD_GROUP_BAND_ADD:
        if (count == 0) {
          SetGroupMode(GroupMemberCount() > 0);
        } else if (groupMode) {
          GroupToggle(nodes, count);
        } else {
          SetGroup(nodes, count);
        }
        break;
      case TOOL_GROUP_FORM:
        SetGroup(nodes, count);
        break;
      case TOOL_GROUP_ADD:
        GroupUnion(nodes, count);
        break;
      case TOOL_GROUP_SUBTRACT:
        GroupSubtract(nodes, count);
        break;
      default:
        break;
    }
  }
  GiveBackBlockList(framed);
  RefreshGroupDisplay();
}

// Members that are no longer nodes (deleted since the list was made) leave it.
void DropStaleMembers() {
  std::vector<BlockNum> stale;
  for (BlockNum m : Members())
    if (!IsKind(m, KIND_NODE)) stale.push_back(m);
  if (!stale.empty()) GroupSubtract(stale.data(), static_cast<int16_t>(stale.size()));
}

void RegroupCommand() {
  if (GroupMemberCount() == 0) return;
  if (groupMode) {
    SetGroupMode(false);
  } else {
    DropStaleMembers();
    SetGroupMode(GroupMemberCount() > 0);
  }
  RefreshGroupDisplay();
}

// Form while a text is edited: the current object and every object whose text is a
// text child of its text, at any depth, become the group (only nodes join a group).
// A tree that reaches beyond the current page forms no group.
void FormFromTextTree() {
  BlockList* tree = TakeBlockList();
  if (!tree) {
    ShowAlert(kNoExtendedGroup);
    return;
  }
  CollectTextTree(currentObject, tree);
  bool onePage = std::all_of(tree->items, tree->items + tree->count,
                             [](BlockNum b) { return PageOf(b) == currentPage; });
  if (onePage) {
    SetGroup(tree->items, tree->count);
  } else {
    ShowAlert(kGroupOnManyPages);
    ClearGroup();
  }
  GiveBackBlockList(tree);
  RefreshGroupDisplay();
}

void FormCommand() {
  if (textEditing && !ShiftHeld()) {
    FormFromTextTree();
    return;
  }
  SetMode(TOOL_GROUP_FORM);
}

void DuplicateCommand() {
  std::vector<BlockNum> objects;
  if (groupMode) {
    objects = Members();
  } else if (IsKind(currentObject, KIND_NODE)) {
    objects.push_back(currentObject);
  }
  if (objects.empty()) return;
  ShowSelection(currentObject, 0);
  lastDisplacementX = kDuplicateOffset;
  lastDisplacementY = kDuplicateOffset;
  std::vector<BlockNum> copies;
  // A failure shows "Cannot duplicate group." and leaves no copy behind.
  if (!MoveObjects(currentPage, objects.data(), static_cast<int16_t>(objects.size()), 1,
                   MOVE_DISPLACE, &copies) ||
      copies.empty())
    return;
  // The copies are what the next command (Displace, say) works on.
  if (groupMode) {
    SetGroup(copies.data(), static_cast<int16_t>(copies.size()));
    RefreshGroupDisplay();
  } else {
    SetCurrentObject(copies.front(), 0);
    RecordInHistory(ParentOf(copies.front()), copies.front());
  }
}

void SpreadCommand() {
  if (!groupMode) return;
  const int16_t axes = SpreadDialog();
  if (axes <= 0) return;
  ShowSelection(currentObject, 0);
  const std::vector<BlockNum> members = Members();
  const auto count = static_cast<int16_t>(members.size());
  if (axes & SPREAD_VERTICALLY) SpreadObjects(members.data(), count, SPREAD_VERTICALLY);
  if (axes & SPREAD_HORIZONTALLY) SpreadObjects(members.data(), count, SPREAD_HORIZONTALLY);
  RefreshGroupDisplay();
}

struct Span {
  BlockNum object;
  int64_t leading;  // centre - extent / 2
  int64_t extent;
  int64_t half;
};

}  // namespace

int16_t FrameSelect(BlockList* list) {
  if (!list) return 0;
  list->count = 0;
  Point p = inputEvent.pos;
  GlobalToPort(&p);
  Rect frame = {p.v, p.h, static_cast<int16_t>(p.v + kFrameSide),
                static_cast<int16_t>(p.h + kFrameSide)};
  int16_t handle = kBottomRight;
  if (!TrackRectangle(&frame, SHAPE_BOX, &handle, 0)) return 0;
  CollectNodesWithin(currentPage, frame, list);
  return 1;
}

void SpreadObjects(const BlockNum* objects, int16_t count, int16_t axis) {
  if (!objects || count < 3) return;
  const bool horizontal = axis == SPREAD_HORIZONTALLY;
  const int16_t centre = horizontal ? SEL_CENTER_X : SEL_CENTER_Y;
  const int16_t size = horizontal ? SEL_WIDTH : SEL_HEIGHT;
  std::vector<Span> spans;
  int64_t extents = 0;
  for (int16_t i = 0; i < count; ++i) {
    const BlockNum o = objects[i];
    if (!IsKind(o, KIND_NODE) && !IsKind(o, KIND_REGION)) continue;
    const int64_t c = GetBlockField(o, centre), e = GetBlockField(o, size);
    const int64_t half = static_cast<Coord>(e) >> 1;
    spans.push_back({o, c - half, e, half});
    extents += e;
  }
  if (spans.size() < 3) return;
  std::stable_sort(spans.begin(), spans.end(),
                   [](const Span& a, const Span& b) { return a.leading < b.leading; });
  const Span& last = spans.back();
  const int64_t trailingLast = last.leading + 2 * last.half;
  const int64_t space = trailingLast - spans.front().leading - extents;
  if (space < 0) return;
  const int64_t gap = space / static_cast<int64_t>(spans.size() - 1);
  // The centres before and after, for Undo and Redo.
  DiscardUndo();
  for (size_t i = 0; i < spans.size(); ++i)
    RecordPositions(spans[i].object, static_cast<int16_t>(i), 0);
  int64_t trailing = spans.front().leading + 2 * spans.front().half;
  for (size_t i = 1; i + 1 < spans.size(); ++i) {
    const Span& s = spans[i];
    const int64_t leading = trailing + gap;
    const auto to = static_cast<Coord>(leading + s.half);
    if (horizontal) {
      MoveObjectTo(s.object, to, GetBlockField(s.object, SEL_CENTER_Y));
    } else {
      MoveObjectTo(s.object, GetBlockField(s.object, SEL_CENTER_X), to);
    }
    trailing = leading + 2 * s.half;
  }
  for (size_t i = 0; i < spans.size(); ++i)
    RecordPositions(spans[i].object, static_cast<int16_t>(i), 1);
  SetWaitingUndo(UNDO_SPREAD);
}

void AdjustGroup() {
  ShowSelection(currentObject, 0);
  const BlockNum model = PickObject(kPickModel, currentPage, kModelPrompt);
  if (!model) return;
  SetCurrentObject(model, 0);
  const int16_t sides = AdjustGroupDialog();
  if (sides < 0) return;
  BlockList* list = TakeBlockList();
  if (!list || !ExtendedGroupOfMembers(GroupDomain() & ~DOMAIN_CONNECTORS, list)) {
    if (list) GiveBackBlockList(list);
    ShowAlert(kNoExtendedGroup);
    return;
  }
  const Coord w = GetBlockField(model, SEL_WIDTH), h = GetBlockField(model, SEL_HEIGHT);
  for (int16_t i = 0; i < list->count; ++i) {
    const BlockNum o = list->items[i];
    if (!IsKind(o, KIND_NODE) && !IsKind(o, KIND_REGION)) continue;
    SetObjectGeometry(o, GetBlockField(o, SEL_CENTER_X), GetBlockField(o, SEL_CENTER_Y),
                      (sides & ADJUST_WIDTH) ? w : GetBlockField(o, SEL_WIDTH),
                      (sides & ADJUST_HEIGHT) ? h : GetBlockField(o, SEL_HEIGHT), 1);
  }
  GiveBackBlockList(list);
  RefreshGroupDisplay();
}

void SelectAllNodes() {
  if (!currentPage) return;
  BlockList* all = TakeBlockList();
  if (!all) {
    ShowAlert(kNoExtendedGroup);
    return;
  }
  ShowSelection(currentObject, 0);
  BlockListFillChildren(all, PageStub(currentPage, NODE_STUB));  // stops when full
  SetGroup(all->items, all->count);
  GiveBackBlockList(all);
  RefreshGroupDisplay();
}

void GroupCommand(int16_t command) {
  switch (command) {
    case CMD_REGROUP:
      RegroupCommand();
      break;
    case CMD_FORM:
      FormCommand();
      break;
    case CMD_ADD:
      SetMode(TOOL_GROUP_ADD);
      break;
    case CMD_SUBTRACT:
      SetMode(TOOL_GROUP_SUBTRACT);
      break;
    case CMD_DUPLICATE:
      DuplicateCommand();
      break;
    case CMD_SPREAD:
      SpreadCommand();
      break;
    case CMD_GROUP_DOMAIN:
      GroupDomainDialog();
      break;
    case CMD_GROUP_BAND:
    case CMD_GROUP_BAND_ADD:
      FrameGroup(command);
      break;
    case CMD_COARSEN:
    case CMD_REFINE:
    case CMD_ATTACH:
    case CMD_DETACH:
    case CMD_SUBPAGE_OPTIONS:
      HierarchyCommand(command);
      break;
    default:
      break;
  }
}

void GroupToolClick(int16_t tool) {
  FrameGroup(tool);
  ClearMode();  // the tool ends with its frame
}
