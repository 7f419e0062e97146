// The Create menu: choosing creation tools, creating without the mouse at the
// automatic place, and regular polygons.
#include <algorithm>
#include <cstdint>

#include "editor/cursors.h"
#include "editor/events.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "platform/keyboard.h"
#include "render/render.h"
#include "resources/commands.h"

namespace {

// Automatic placement: the first node's centre, and the step below the last one,
// in points at 100 %.
constexpr int32_t kFirstX = -230;
constexpr int32_t kFirstY = -300;
constexpr int32_t kStepX = 0;
constexpr int32_t kStepY = 60;

constexpr int16_t kMinSides = 3;
constexpr int16_t kMaxSides = 60;

// The page's scales as Fixed factors.
Fixed ScaleX(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_X) * 256;
}
Fixed ScaleY(BlockNum page) {
  return GetBlockField(page, SEL_SCALE_Y) * 256;
}

bool ControlHeld() {
  return (GetKeyState(KEY_CONTROL) & KEY_STATE_DOWN) != 0;
}

// Tools that make their object at once when Ctrl is held (the Connector joins the
// last two nodes). Polygon and Picture need the mouse.
bool MakesWithoutMouse(int16_t tool) {
  switch (tool) {
    case TOOL_BOX:
    case TOOL_ROUNDED_BOX:
    case TOOL_ELLIPSE:
    case TOOL_REGULAR_POLYGON:
    case TOOL_WEDGE:
    case TOOL_CONNECTOR:
    case TOOL_LABEL:
      return true;
    case TOOL_POLYGON:
    case TOOL_PICTURE:
    default:
      return false;
  }
}

// A page size back at 100 %. Plain integer division: at 100 % it is exact, where
// the rounding of FixedDiv would leave the size a little off the vertices' box.
Coord Unscaled(Coord size, int32_t scale) {
  return scale > 0 ? static_cast<Coord>(int64_t{size} * 256 / scale) : size;
}

// A regular polygon of the current settings around (0, 0), sized by the page's
// box height; its template's size is kept at 100 % so that creation scales it once.
NodeTemplate* RegularPolygonTemplate(BlockNum page, int16_t* count, NodeVertex* vertices) {
  const Coord radius = FixedScale(ScaleX(page), pageDefaults.boxHeight) / 2;
  *count = RegularPolygonVertices(0, 0, radius, vertices);
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_POLYGON, *count, vertices);
  t->width = Unscaled(t->width, GetBlockField(page, SEL_SCALE_X));
  t->height = Unscaled(t->height, GetBlockField(page, SEL_SCALE_Y));
  return t;
}

}  // namespace

void CreateCommand(int16_t command) {
  switch (command) {
    case CMD_SET_ATTRIBUTES:
      SetAttributesCommand();
      break;
    case CMD_SET_CONN_ATTRIBUTES:
      ConnectorAttributesCommand();
      break;
    case CMD_SET_WEDGE_ANGLES:
      WedgeAnglesCommand();
      break;
    case CMD_SET_POLYGON_ATTRIBUTES:
      RegularPolygonCommand();
      break;
    case CMD_MAKE_REGION:
      MakeRegionMenuCommand();
      break;
    default:
      if (command >= CMD_CONNECTOR && command <= CMD_LABEL) ChooseCreateTool(command);
      break;
  }
}

// A press on the page with a creation tool: the tool's procedure, and what it made
// becomes the current object.
void CreateWithTool(int16_t tool) {
  if (BlockNum made = CreateWithMouse(tool)) SetCurrentObject(made, 0);
}

void ChooseCreateTool(int16_t command) {
  if (ControlHeld() && MakesWithoutMouse(command)) {
    CreateWithoutMouse(command);
    return;
  }
  SetMode(command);
  SetCursorShape(command);  // each tool's cursor carries the tool's number
}

BlockNum CreateWithoutMouse(int16_t tool) {
  const BlockNum page = currentPage;
  if (page == 0 || GetBlockField(page, SEL_KIND) != KIND_PAGE) return 0;
  if (tool == TOOL_CONNECTOR) {
    const BlockNum connector = ConnectLastTwo(page);
    if (connector) SetCurrentObject(connector, 0);
    return connector;
  }
  if (tool == TOOL_LABEL) {
    const BlockNum label = CreateLabel(page, nullptr);
    if (label) SetCurrentObject(label, 0);
    return label;
  }
  NodeVertex vertices[kMaxSides + 1];
  int16_t count = 0;
  NodeTemplate* t = nullptr;
  switch (tool) {
    case TOOL_BOX:
      t = PrepareNodeTemplate(TEMPLATE_BOX);
      break;
    case TOOL_ROUNDED_BOX:
      t = PrepareNodeTemplate(TEMPLATE_ROUNDED_BOX);
      break;
    case TOOL_ELLIPSE:
      t = PrepareNodeTemplate(TEMPLATE_ELLIPSE);
      break;
    case TOOL_WEDGE:
      t = PrepareNodeTemplate(TEMPLATE_WEDGE);
      break;
    case TOOL_REGULAR_POLYGON:
      t = RegularPolygonTemplate(page, &count, vertices);
      break;
    default:
      return 0;
  }
  BlockNum node = CreateNode(&pageDefaults, page, t, 1, count, count ? vertices : nullptr, 2);
  if (node == 0) return 0;
  SetCurrentObject(node, 0);
  if (WindowRecord* record = WindowOfPage(page)) {
    Rect bounds;
    if (ObjectBounds(node, &bounds)) ScrollRectIntoView(record, bounds, false);
  }
  return node;
}

void AutoPlace(const PageDefaults*, BlockNum page, NodeTemplate* tmpl) {
  // The two most recent nodes of the history; an entry of 1 (the root) is empty,
  // and so is 0, which names no block.
  const BlockNum list = PageStub(page, NODE_STUB);
  BlockNum recent[2] = {0, 0};
  int16_t found = 0;
  for (int16_t i = 0; i < 4 && found < 2; ++i) {
    const BlockNum entry = GetBlockField(list, static_cast<int16_t>(SEL_HISTORY + i));
    if (entry > BLOCK_ROOT) recent[found++] = entry;
  }
  const Fixed sx = ScaleX(page), sy = ScaleY(page);
  if (found == 0) {
    tmpl->centerX = FixedScale(sx, CoordFromInt(kFirstX));
    tmpl->centerY = FixedScale(sy, CoordFromInt(kFirstY));
  } else if (found == 1) {
    tmpl->centerX = GetBlockField(recent[0], SEL_CENTER_X) + FixedScale(sx, CoordFromInt(kStepX));
    tmpl->centerY = GetBlockField(recent[0], SEL_CENTER_Y) + FixedScale(sy, CoordFromInt(kStepY));
  } else {
    // Continue the line through the last two.
    tmpl->centerX =
        2 * GetBlockField(recent[0], SEL_CENTER_X) - GetBlockField(recent[1], SEL_CENTER_X);
    tmpl->centerY =
        2 * GetBlockField(recent[0], SEL_CENTER_Y) - GetBlockField(recent[1], SEL_CENTER_Y);
  }
}

int16_t RegularPolygonVertices(Coord cx, Coord cy, Coord radius, NodeVertex* vertices) {
  int16_t n = regularPolygonSides;
  if (n < kMinSides || n > kMaxSides) n = kMinSides;  // a damaged setting
  // Angles in Fixed degrees, clockwise from three o'clock with y growing downwards:
  // -90 is straight above the centre.
  const int64_t half = regularPolygonVertexAbove ? 0 : (int64_t{180} << 16) / n;
  for (int16_t i = 0; i < n; ++i) {
    const Fixed angle =
        static_cast<Fixed>((int64_t{-90} << 16) + (int64_t{i} * 360 * 65536) / n + half);
    vertices[i].x = cx + FixedMul(radius, CosFixedDeg(angle));
    vertices[i].y = cy + FixedMul(radius, SinFixedDeg(angle));
  }
  return n;
}
