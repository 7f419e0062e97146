// Change Shape: nodes and regions take the shape of a model the user picks.
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "render/render.h"

namespace {

constexpr int16_t kMsgSomeNotChanged = 49;
constexpr int16_t kMsgCannotChange = 50;
constexpr int16_t kMsgCannotUseModel = 51;
constexpr int16_t kMsgNoExtendedGroup = 55;
constexpr int16_t kPromptModel = 181;
constexpr int16_t kPickModel = KIND_NODE | KIND_REGION;
// When a node keeps its size, it is set this much higher first and then back, so
// that a polygon's copied vertices are fitted to it.
constexpr int32_t kFitNudge = 20;

// A node or region, not a label, with one of the shapes a model can give.
bool HasChangeableShape(BlockNum object) {
  if (!object || !IsValidBlock(object)) return false;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_NODE && kind != KIND_REGION) return false;
  if (GetBlockField(object, SEL_FLAGS) & FLAG_LABEL) return false;
  const int32_t shape = GetBlockField(object, SEL_SHAPE);
  return shape >= SHAPE_BOX && shape <= SHAPE_PICTURE;
}

void FreeSlotHandle(BlockNum object, int16_t selector) {
  const Handle h = static_cast<Handle>(GetBlockField(object, selector));
  if (IsLiveHandle(h)) FreeHandle(h);
  SetBlockField(object, selector, 0);
}

// A copy of the model's handle in the object's slot; false when memory ran out.
bool CopySlot(BlockNum model, BlockNum object, int16_t selector) {
  Handle h = static_cast<Handle>(GetBlockField(model, selector));
  SetBlockField(object, selector, 0);
  if (!IsLiveHandle(h)) return true;
  if (CopyHandle(&h) != MEM_ERR_NONE || !h) return false;
  SetBlockField(object, selector, static_cast<int32_t>(h));
  return true;
}

bool CopyPictureOf(BlockNum model, BlockNum object) {
  const Handle source = static_cast<Handle>(GetBlockField(model, SEL_GEOMETRY));
  if (!CopySlot(model, object, SEL_GEOMETRY)) return false;
  const Handle copy = static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY));
  if (!copy) return true;
  const auto* p = static_cast<const PictureRecord*>(HandleAddress(source));
  if (!p || HandleSize(source) < sizeof(PictureRecord) || !p->metafile) return true;
  if (CopyPicture(source, copy)) return true;
  FreeHandle(copy);
  SetBlockField(object, SEL_GEOMETRY, 0);
  return false;
}

// Gives the objects the model's shape; counts the refusals.
int16_t ApplyAll(const std::vector<BlockNum>& objects, BlockNum model, int16_t takeSize) {
  int16_t refused = 0;
  for (BlockNum o : objects)
    if (o != model && !ApplyShape(o, model, takeSize)) ++refused;
  return refused;
}

}  // namespace

int16_t ApplyShape(BlockNum object, BlockNum model, int16_t takeSize) {
  if (!HasChangeableShape(object) || !HasChangeableShape(model)) return 0;
  const int32_t oldShape = GetBlockField(object, SEL_SHAPE);
  const int32_t shape = GetBlockField(model, SEL_SHAPE);
  EraseObject(object);
  // What the old shape held goes; slots 4 and 5 are the new shape's.
  if (oldShape == SHAPE_POLYGON) {
    FreeSlotHandle(object, SEL_GEOMETRY);
    FreeSlotHandle(object, SEL_GEOMETRY2);
  } else if (oldShape == SHAPE_PICTURE) {
    PictureKill(static_cast<Handle>(GetBlockField(object, SEL_GEOMETRY)));
    SetBlockField(object, SEL_GEOMETRY, 0);
    SetBlockField(object, SEL_LINE_PATTERN, LINE_SOLID);
    SetBlockField(object, SEL_FILL_PATTERN, FILL_NONE);
  }
  SetBlockField(object, SEL_GEOMETRY, 0);
  SetBlockField(object, SEL_GEOMETRY2, 0);
  SetBlockField(object, SEL_SHAPE, shape);
  // A region's slot 20 is its reference point, not the outline bit.
  if (GetBlockField(object, SEL_KIND) == KIND_NODE)
    SetBlockField(object, SEL_RECT_OUTLINE, RectOutlineForShape(shape));
  bool copied = true;
  switch (shape) {
    case SHAPE_POLYGON:
      copied = CopySlot(model, object, SEL_GEOMETRY) && CopySlot(model, object, SEL_GEOMETRY2);
      break;
    case SHAPE_ROUNDED_BOX:
    case SHAPE_WEDGE:
      SetBlockField(object, SEL_SHAPE_PARAM_A, GetBlockField(model, SEL_SHAPE_PARAM_A));
      SetBlockField(object, SEL_SHAPE_PARAM_B, GetBlockField(model, SEL_SHAPE_PARAM_B));
      break;
    case SHAPE_PICTURE:
      copied = CopyPictureOf(model, object);
      SetBlockField(object, SEL_LINE_PATTERN, LINE_NONE);
      SetBlockField(object, SEL_FILL_PATTERN, 2);
      SetBlockField(object, SEL_LINE_THICKNESS, CoordFromInt(1));
      break;
    default:
      break;
  }
  if (!copied) {
    // Without its outline a polygon cannot be drawn: the object becomes a box.
    FreeSlotHandle(object, SEL_GEOMETRY);
    FreeSlotHandle(object, SEL_GEOMETRY2);
    SetBlockField(object, SEL_SHAPE, SHAPE_BOX);
  }
  const Coord cx = GetBlockField(object, SEL_CENTER_X), cy = GetBlockField(object, SEL_CENTER_Y);
  const Coord w = takeSize ? GetBlockField(model, SEL_WIDTH) : GetBlockField(object, SEL_WIDTH);
  const Coord h = takeSize ? GetBlockField(model, SEL_HEIGHT) : GetBlockField(object, SEL_HEIGHT);
  // Set once elsewhere and back, so that the geometry is derived for the new shape
  // (and copied vertices fitted) even when centre and size stay what they were.
  SetObjectGeometry(object, cx, cy - CoordFromInt(kFitNudge), w, h, 1);
  SetObjectGeometry(object, cx, cy, w, h, 1);
  DiagramChanged = true;
  return copied ? 1 : 0;
}

void ChangeShapeCommand() {
  if (!groupMode && !HasChangeableShape(currentObject)) {
    ShowAlert(kMsgCannotChange);
    return;
  }
  ShowSelection(currentObject, 0);
  const BlockNum model = PickObject(kPickModel, currentPage, kPromptModel);
  if (!model) {
    ShowSelection(currentObject, 1);
    return;
  }
  if (!HasChangeableShape(model)) {
    ShowAlert(kMsgCannotUseModel);
    ShowSelection(currentObject, 1);
    return;
  }
  if (!groupMode) {
    if (currentObject != model && !ApplyShape(currentObject, model, 1)) ShowAlert(kMsgCannotChange);
    ShowSelection(currentObject, 1);
    return;
  }
  // The members take the model's size; the regions the domain adds keep their own.
  const std::vector<BlockNum> members(GroupMembers(), GroupMembers() + GroupMemberCount());
  std::vector<BlockNum> regions;
  const int16_t regionFlags = GroupDomain() & (DOMAIN_NODE_REGIONS | DOMAIN_CONNECTOR_REGIONS);
  if (regionFlags) {
    BlockList* list = TakeBlockList();
    if (!list || !ExtendedGroupOfMembers(regionFlags, list)) {
      if (list) GiveBackBlockList(list);
      ShowAlert(kMsgNoExtendedGroup);
      return;
    }
    regions.assign(list->items, list->items + list->count);
    GiveBackBlockList(list);
  }
  int16_t refused = ApplyAll(members, model, 1);
  refused = static_cast<int16_t>(refused + ApplyAll(regions, model, 0));
  if (refused) ShowAlert(kMsgSomeNotChanged);
  RefreshGroupDisplay();
}
