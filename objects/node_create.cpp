// Making a node in a page, and the memory objects a node owns: copying them for a
// duplicate and releasing them with the block.
#include <cstring>
#include <initializer_list>

#include "editor/status.h"
#include "graphics/port.h"
#include "objects/nodes.h"
#include "objects/objects.h"
#include "render/render.h"

namespace {

// Gives the copy's slot its own copy of the handle; 0 in the slot when that fails.
int16_t CopySlotHandle(BlockNum copy, int16_t selector, Handle source) {
  SetBlockField(copy, selector, 0);
  if (!source) return 1;
  Handle h = source;
  if (CopyHandle(&h) != MEM_ERR_NONE || !h) return 0;
  SetBlockField(copy, selector, static_cast<int32_t>(h));
  return 1;
}

bool HasMetafile(Handle picture) {
  const auto* p = static_cast<const PictureRecord*>(HandleAddress(picture));
  // The size is tested before the metafile field is read, so a record too short to have one counts
  // as having none.
  return p && HandleSize(picture) >= sizeof(PictureRecord) && p->metafile;
}

// Text is a record and, if it has one, the buffer that the record points to; both are duplicated.
// The slot is filled only when the copy is complete, and a failure leaves it 0. A dead source
// handle counts as no text.
int16_t CopyText(BlockNum copy, Handle source) {
  SetBlockField(copy, SEL_TEXT, 0);
  if (!IsLiveHandle(source)) return 1;
  Handle record = source;
  if (CopyHandle(&record) != MEM_ERR_NONE || !record) return 0;
  auto* r = static_cast<TextRecord*>(HandleAddress(record));
  if (HandleSize(record) >= sizeof(TextRecord) && r->text) {
    Handle buffer = r->text;
    // The copied record still names the source's buffer. Clearing it first keeps the failure path
    // from freeing a record that points at the source's text.
    r->text = 0;
    if (CopyHandle(&buffer) != MEM_ERR_NONE || !buffer) {
      FreeHandle(record);
      return 0;
    }
    // The address is taken again because copying the buffer allocates memory, after which the
    // earlier pointer may be stale.
    static_cast<TextRecord*>(HandleAddress(record))->text = buffer;
  }
  SetBlockField(copy, SEL_TEXT, static_cast<int32_t>(record));
  if (CurrentNodeHooks().stripTextLinks) CurrentNodeHooks().stripTextLinks(record);
  return 1;
}

int16_t CopyData(BlockNum source, BlockNum copy) {
  if (!TestBlockFlag(source, FLAG_HAS_DATA)) return 1;
  uint32_t size = BlockDataSize(source);
  if (!AttachBlockData(copy, size)) return 0;
  uint8_t* to = LockBlockData(copy);
  uint8_t* from = LockBlockData(source);
  if (to && from && size) std::memcpy(to, from, size);
  UnlockBlockData(source);
  UnlockBlockData(copy);
  return 1;
}

// The editor's own hooks are in force from the start: new nodes are placed by
// AutoPlace, changed areas are erased for repainting and regions follow their
// containers' geometry. Each region is erased by its own re-derivation, so a change
// erases only the object's own area: erasing every region below each one of a chain
// would take time in the square of its depth. Hooks set before are kept.
const bool editorHooksInstalled = [] {
  NodeHooks hooks = CurrentNodeHooks();
  if (!hooks.autoPlace) hooks.autoPlace = AutoPlace;
  if (!hooks.invalidateArea) hooks.invalidateArea = EraseOwnArea;
  if (!hooks.rederiveRegions) hooks.rederiveRegions = RederiveRegions;
  SetNodeHooks(hooks);
  return true;
}();

}  // namespace

// Works in a fixed order: make the block, place the template, scale it, write the slots, derive
// the geometry, record the step, repaint. Both the template and the caller's vertices may be
// changed on the way.
BlockNum CreateNode(const PageDefaults* model, BlockNum page, NodeTemplate* tmpl, int16_t autoPlace,
                    int16_t count, NodeVertex* vertices, int16_t drawNow) {
  BlockNum list = PageStub(page, NODE_STUB);
  BlockNum node = list ? NewBlock(list, POS_LAST) : 0;
  if (!node) {
    ShowAlert(105);
    return 0;
  }
  const NodeHooks& hooks = CurrentNodeHooks();
  if (autoPlace && hooks.autoPlace) {
    // The hook gets only the template, so the vertices must follow its centre by the same
    // distance: a centre moved from 100 to 150 takes a vertex at 90 to 140.
    Coord x0 = tmpl->centerX, y0 = tmpl->centerY;
    hooks.autoPlace(model, page, tmpl);
    if (tmpl->shape == SHAPE_POLYGON && vertices)
      for (int16_t i = 0; i < count; ++i) {
        vertices[i].x += tmpl->centerX - x0;
        vertices[i].y += tmpl->centerY - y0;
      }
  }
  ToPageUnits(tmpl, page, count, vertices);
  WriteBlockSlots(node, SLOTS_6_27, tmpl);
  // Must follow the slot image, whose kind field was copied from the default attributes and would
  // overwrite it.
  SetBlockField(node, SEL_KIND, KIND_NODE);
  if (!BuildNodeGeometry(node, *tmpl, count, vertices)) {
    DestroyBlock(node);
    ShowAlert(106);
    return 0;
  }
  if (!RecordInHistory(list, node)) {
    ShowAlert(104);
    return 0;
  }
  if (drawNow == 2 && hooks.invalidateArea) hooks.invalidateArea(node);
  return node;
}

void ReleaseNodeResources(BlockNum node) {
  switch (GetBlockField(node, SEL_SHAPE)) {
    case SHAPE_POLYGON:
      // Zeroing each slot after freeing means that a second release finds nothing to free.
      for (int16_t selector : {SEL_GEOMETRY, SEL_GEOMETRY2}) {
        Handle h = static_cast<Handle>(GetBlockField(node, selector));
        if (h) FreeHandle(h);
        SetBlockField(node, selector, 0);
      }
      break;
    case SHAPE_PICTURE:
      PictureKill(static_cast<Handle>(GetBlockField(node, SEL_GEOMETRY)));
      SetBlockField(node, SEL_GEOMETRY, 0);
      break;
    default:
      break;
  }
}

int16_t CopyNodeResources(BlockNum source, BlockNum copy) {
  SetBlockField(copy, SEL_SUBPAGE, 0);
  // A region's slot 19 is its reference point, which the copy keeps.
  if (GetBlockField(source, SEL_KIND) != KIND_REGION) SetBlockField(copy, SEL_PORT_OF, 0);
  // First take every borrowed handle out of the copy, so that a failure part way
  // leaves nothing in it that releasing it would free from under the source.
  const int32_t shape = GetBlockField(source, SEL_SHAPE);
  const bool ownsGeometry = shape == SHAPE_POLYGON || shape == SHAPE_PICTURE || shape == 7;
  Handle geometry = static_cast<Handle>(GetBlockField(source, SEL_GEOMETRY));
  Handle geometry2 = static_cast<Handle>(GetBlockField(source, SEL_GEOMETRY2));
  Handle text = static_cast<Handle>(GetBlockField(source, SEL_TEXT));
  if (ownsGeometry) SetBlockField(copy, SEL_GEOMETRY, 0);
  if (shape == SHAPE_POLYGON) SetBlockField(copy, SEL_GEOMETRY2, 0);
  SetBlockField(copy, SEL_TEXT, 0);
  SetBlockFlag(copy, FLAG_HAS_DATA, 0);
  SetBlockField(copy, SEL_DATA, 0);
  SetBlockFlag(copy, int32_t{FLAG_TEXT_PARENT} | FLAG_TEXT_CHILD, 0);

  if (ownsGeometry && !CopySlotHandle(copy, SEL_GEOMETRY, geometry)) return 0;
  if (shape == SHAPE_POLYGON && !CopySlotHandle(copy, SEL_GEOMETRY2, geometry2)) return 0;
  if (shape == SHAPE_PICTURE && HasMetafile(geometry) &&
      !CopyPicture(geometry, static_cast<Handle>(GetBlockField(copy, SEL_GEOMETRY)))) {
    FreeHandle(static_cast<Handle>(GetBlockField(copy, SEL_GEOMETRY)));
    SetBlockField(copy, SEL_GEOMETRY, 0);
    return 0;
  }
  if (!CopyText(copy, text)) return 0;
  return CopyData(source, copy);
}
