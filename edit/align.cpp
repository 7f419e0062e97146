// The Align menu: the current node or region, or the group's members, moved so that
// a centre line or an edge meets that of a reference picked on the page (a node, a
// region or the page border); Between and Projection take a second reference.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "objects/nodes.h"
#include "render/render.h"
#include "resources/commands.h"

namespace {

constexpr int16_t kReferenceKinds = KIND_PAGE | KIND_NODE | KIND_REGION;
constexpr int16_t kReferencePrompt = 185;        // "Select Node, Region, or Page Border as ..."
constexpr int16_t kSecondReferencePrompt = 184;  // "Select second reference object."

// The centre and size of an object; a page's border is centred on the page origin.
struct Extent {
  int64_t x;
  int64_t y;
  int64_t w;
  int64_t h;
};

Extent ExtentOf(BlockNum object) {
  if (GetBlockField(object, SEL_KIND) == KIND_PAGE)
    return {0, 0, GetBlockField(object, SEL_WIDTH), GetBlockField(object, SEL_HEIGHT)};
  return {GetBlockField(object, SEL_CENTER_X), GetBlockField(object, SEL_CENTER_Y),
          GetBlockField(object, SEL_WIDTH), GetBlockField(object, SEL_HEIGHT)};
}

// Halves by arithmetic shift, as every edge of an object is found.
int64_t Half(int64_t size) {
  return size >> 1;
}

// A position far off the page stops at the end of the Coord range instead of
// wrapping round to the other side.
Coord Saturate(int64_t value) {
  return static_cast<Coord>(std::clamp<int64_t>(value, -INT32_MAX, INT32_MAX));
}

bool IsNodeOrRegion(BlockNum object) {
  const int32_t kind = GetBlockField(object, SEL_KIND);
  return object && (kind == KIND_NODE || kind == KIND_REGION);
}

bool TakesSecondReference(int16_t command) {
  return command == CMD_ALIGN_BETWEEN || command == CMD_ALIGN_PROJECTION;
}

// A's new centre for the commands that line it up with R alone; what the command
// does not name keeps its value.
void PlaceAgainst(int16_t command, const Extent& r, const Extent& a, int64_t* x, int64_t* y) {
  switch (command) {
    case CMD_ALIGN_HORIZONTAL:
      *y = r.y;
      break;
    case CMD_ALIGN_VERTICAL:
      *x = r.x;
      break;
    case CMD_ALIGN_LEFT_TO_LEFT:
      *x = r.x - Half(r.w) + Half(a.w);
      break;
    case CMD_ALIGN_LEFT_TO_RIGHT:
      *x = r.x + Half(r.w) + Half(a.w);
      break;
    case CMD_ALIGN_RIGHT_TO_LEFT:
      *x = r.x - Half(r.w) - Half(a.w);
      break;
    case CMD_ALIGN_RIGHT_TO_RIGHT:
      *x = r.x + Half(r.w) - Half(a.w);
      break;
    case CMD_ALIGN_TOP_TO_TOP:
      *y = r.y - Half(r.h) + Half(a.h);
      break;
    case CMD_ALIGN_TOP_TO_BOTTOM:
      *y = r.y + Half(r.h) + Half(a.h);
      break;
    case CMD_ALIGN_BOTTOM_TO_TOP:
      *y = r.y - Half(r.h) - Half(a.h);
      break;
    case CMD_ALIGN_BOTTOM_TO_BOTTOM:
      *y = r.y + Half(r.h) - Half(a.h);
      break;
    case CMD_ALIGN_CENTER:
      *x = r.x;
      *y = r.y;
      break;
    default:
      break;
  }
}

// Moves the objects in order. Against one reference each object is placed by R,
// read once before anything moves. Between puts each object halfway from the one
// before it (R for the first) to S; Projection continues the line R, S at equal
// steps, each object becoming the next one's S and its S the next one's P.
void MoveAll(int16_t command, BlockNum reference, BlockNum second,
             const std::vector<BlockNum>& objects) {
  const Extent r = ExtentOf(reference);
  Extent s = second ? ExtentOf(second) : r;
  int64_t px = r.x, py = r.y;
  for (BlockNum a : objects) {
    const Extent e = ExtentOf(a);
    int64_t x = e.x, y = e.y;
    if (command == CMD_ALIGN_BETWEEN) {
      x = (px + s.x) >> 1;
      y = (py + s.y) >> 1;
    } else if (command == CMD_ALIGN_PROJECTION) {
      x = 2 * s.x - px;
      y = 2 * s.y - py;
    } else {
      PlaceAgainst(command, r, e, &x, &y);
    }
    MoveObjectTo(a, Saturate(x), Saturate(y));
    // The next object goes on from where this one now stands.
    const Coord nx = GetBlockField(a, SEL_CENTER_X), ny = GetBlockField(a, SEL_CENTER_Y);
    if (command == CMD_ALIGN_BETWEEN) {
      px = nx;
      py = ny;
    } else if (command == CMD_ALIGN_PROJECTION) {
      px = s.x;
      py = s.y;
      s.x = nx;
      s.y = ny;
    }
  }
}

void RecordAll(const std::vector<BlockNum>& objects, int16_t after) {
  for (size_t i = 0; i < objects.size(); ++i)
    RecordPositions(objects[i], static_cast<int16_t>(i), after);
}

}  // namespace

BlockNum PickReference(int16_t prompt) {
  return PickObject(kReferenceKinds, currentPage, prompt);
}

void AlignCommand(int16_t command, BlockNum object, const BlockNum* members, int16_t count) {
  // Radial stays greyed: its placement has no dialog that offers it.
  if (command < CMD_ALIGN_HORIZONTAL || command > CMD_ALIGN_PROJECTION || !currentPage) return;
  const bool group = members && count > 0;
  std::vector<BlockNum> objects;
  if (group) {
    for (int16_t i = 0; i < count; ++i)
      if (IsNodeOrRegion(members[i])) objects.push_back(members[i]);
  } else if (IsNodeOrRegion(object)) {
    objects.push_back(object);  // a connector cannot be aligned
  }
  if (objects.empty()) return;

  ShowSelection(currentObject, 0);
  const BlockNum reference = PickReference(kReferencePrompt);
  if (!reference) return;
  // Outside group mode the current object is recorded, also when Shift aligns the
  // remembered group.
  if (!groupMode && object) RecordInHistory(ParentOf(object), object);
  BlockNum second = 0;
  if (TakesSecondReference(command)) {
    second = PickReference(kSecondReferencePrompt);
    if (!second) return;  // nothing moved, so nothing to undo
  }

  AlignToReferences(command, reference, second, objects.data(),
                    static_cast<int16_t>(objects.size()));
  if (group) RefreshGroupDisplay();  // the members' marks where they now stand
}

void AlignToReferences(int16_t command, BlockNum reference, BlockNum second,
                       const BlockNum* objects, int16_t count) {
  const std::vector<BlockNum> list(objects, objects + std::max<int16_t>(count, 0));
  DiscardUndo();
  RecordAll(list, 0);
  MoveAll(command, reference, second, list);
  RecordAll(list, 1);
  SetWaitingUndo(UNDO_ALIGNMENT);
}
