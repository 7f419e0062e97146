// The texts of objects: the record an object's text lives in, made with the current
// text attributes and placed by the object's geometry; laying texts out when their
// boxes change or a file was read; the window a record draws into.
#include <algorithm>
#include <cstring>
#include <vector>

#include "editor/state.h"
#include "editor/windows.h"
#include "objects/connectors.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/narrow.h"
#include "platform/scoped_change.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

// The system's variable-pitch face ("Helv") is 12 drawing units (points) high on the
// reference device, whichever device that is.
constexpr int16_t kDefaultTextSize = 12;

TextAttributes g_currentAttributes = {};

bool HasTextKind(BlockNum object) {
  if (object <= 0 || !IsValidBlock(object)) return false;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  return kind == KIND_NODE || kind == KIND_REGION || kind == KIND_CONNECTOR;
}

int16_t PageScale(BlockNum object) {
  const BlockNum page = PageOf(object);
  const int32_t scale = page ? GetBlockField(page, SEL_SCALE_Y) : 256;
  return scale > 0 ? Clamp16(scale) : int16_t{256};
}

// Rebuilds a connector from its slots, which places its text box.
void RebuildConnector(BlockNum connector) {
  ConnectorTemplate tmpl;
  std::vector<ConnectorPoint> points;
  ReadConnector(connector, &tmpl, &points);
  if (points.size() < 2 || points.size() > static_cast<size_t>(INT16_MAX)) return;
  FreeConnectorGeometry(connector);
  BuildConnectorGeometry(tmpl, connector, static_cast<int16_t>(points.size()), points.data());
}

}  // namespace

void TakeFontMetrics(Handle record, int16_t unscaledSize) {
  DrawPort* port = CurrentPort();
  TextRecord* r = Record(record);
  int16_t height = r->size, ascent = r->size;
  if (port && port->dc) {
    const ScopedChange size(objectTextSize, unscaledSize);
    // Realised anew: the port may hold the same font, but for another object size.
    port->textSize = 0;
    UseRecordFont(r);
    TextMetrics tm = {};
    if (GetTextMetrics(port->dc, &tm) && tm.height > 0) {
      height = tm.height;
      ascent = tm.ascent;
    }
  }
  r = Record(record);
  r->lineHeight = std::max<int16_t>(height, 1);
  r->ascent = ascent;
}

TextAttributes& CurrentTextAttributes = g_currentAttributes;

void ResetTextAttributes() {
  g_currentAttributes = {};
  g_currentAttributes.font = fontTable.entries ? FindFontByFace("Helv") : CLASSIC_DEFAULT_FONT;
  g_currentAttributes.size = kDefaultTextSize;
  g_currentAttributes.deviceSize = kDefaultTextSize;
  g_currentAttributes.justification = JUST_CENTER;
  g_currentAttributes.constant = 1;
}

uint32_t TextWindowOf(BlockNum object) {
  WindowRecord* w = WindowOfPage(PageOf(object));
  return w && w->window ? WindowRecordId(w) : 0;
}

void LayOutObjectText(BlockNum object) {
  const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!IsTextRecord(record)) return;
  const int16_t unscaled = Clamp16(GetBlockField(object, SEL_TEXT_SIZE));
  Record(record)->window = TextWindowOf(object);
  const ScopedChange size(objectTextSize, unscaled);
  RecalcLines(record);
}

Handle TextForObject(BlockNum object) {
  if (!HasTextKind(object)) return 0;
  const Handle existing = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (IsTextRecord(existing)) return existing;
  const int32_t kind = GetBlockField(object, SEL_KIND);
  if (kind != KIND_CONNECTOR) {
    Rect frame;
    GetBlockRect(object, &frame);
    if (GetBlockField(object, SEL_SHAPE) == SHAPE_POLYGON) frame = NodeRect(object);
    if (RectIsEmpty(frame)) return 0;
  }
  const Handle record = NewTextRecord({0, 0, 0, 0}, {0, 0, 0, 0});
  if (!record) return 0;
  SetBlockField(object, SEL_TEXT, static_cast<int32_t>(record));
  if (kind == KIND_CONNECTOR) {
    SetBlockField(object, SEL_CENTER_X, 0);
    SetBlockField(object, SEL_CENTER_Y, 0);
  } else {
    SetBlockField(object, SEL_TEXT_DX, 0);
    SetBlockField(object, SEL_TEXT_DY, 0);
  }
  if (CurrentTextAttributes.size == 0) ResetTextAttributes();
  const TextAttributes& a = CurrentTextAttributes;
  TextRecord* r = Record(record);
  r->font = a.font;
  r->style = a.style;
  r->justification = a.justification;
  r->attributeWord = a.constant;
  r->size = Clamp16(std::max<int32_t>(1, a.size * int32_t{PageScale(object)} / 256));
  r->window = TextWindowOf(object);
  SetBlockField(object, SEL_TEXT_SIZE, a.size);
  TakeFontMetrics(record, a.size);
  // The object's geometry places the record's rectangles and lays the text out.
  if (kind == KIND_CONNECTOR)
    RebuildConnector(object);
  else
    PlaceNodeText(object);
  return static_cast<Handle>(GetBlockField(object, SEL_TEXT));
}

std::vector<BlockNum> text_internal::PageTextObjects(BlockNum page) {
  // Breadth first over the nodes, connectors and their regions, each block once.
  std::vector<BlockNum> objects;
  for (int16_t stub : {NODE_STUB, CONNECTOR_STUB}) {
    const BlockNum list = PageStub(page, stub);
    for (BlockNum b = list ? FirstChild(list) : 0; b && objects.size() < BLOCK_LIMIT;
         b = NextSibling(b))
      objects.push_back(b);
  }
  for (size_t i = 0; i < objects.size() && objects.size() < BLOCK_LIMIT; ++i) {
    const BlockNum regions = FirstChild(objects[i]);
    for (BlockNum r = regions ? FirstChild(regions) : 0; r && objects.size() < BLOCK_LIMIT;
         r = NextSibling(r))
      if (GetBlockField(r, SEL_KIND) == KIND_REGION) objects.push_back(r);
  }
  return objects;
}

void LayOutPageTexts(BlockNum page) {
  if (!page || !IsValidBlock(page) || GetBlockField(page, SEL_KIND) != KIND_PAGE) return;
  for (BlockNum b : text_internal::PageTextObjects(page)) {
    if (!IsTextRecord(static_cast<Handle>(GetBlockField(b, SEL_TEXT)))) continue;
    // A node's box comes from its centre and size; a connector's from its outline,
    // which a page read from a file gets when it is cleaned up.
    if (GetBlockField(b, SEL_KIND) != KIND_CONNECTOR) {
      PlaceNodeText(b);
    } else if (!RectIsEmpty(Record(static_cast<Handle>(GetBlockField(b, SEL_TEXT)))->view)) {
      LayOutObjectText(b);
    }
  }
}

void LayOutAllTexts() {
  const BlockNum list = RootStub(PAGE_LIST);
  int32_t steps = 0;
  for (BlockNum page = list ? FirstChild(list) : 0; page && steps < BLOCK_LIMIT;
       page = NextSibling(page), ++steps)
    LayOutPageTexts(page);
}

void SetPageTextWindows(BlockNum page, uint32_t window) {
  if (!page || !IsValidBlock(page)) return;
  // The walk peeks: a block out of memory keeps its text on the paging files, and
  // its record is pointed at its window when it is laid out or edited again.
  std::vector<BlockNum> pending = {page};
  size_t visited = 0;
  while (!pending.empty() && visited++ < BLOCK_LIMIT) {
    const BlockNum b = pending.back();
    pending.pop_back();
    StructureBlock record;
    const int16_t peeked = PeekBlockRecord(b, &record);
    if (!peeked) continue;
    const int32_t kind = RecordKind(record);
    const auto text = static_cast<Handle>(record.slots[SEL_TEXT]);
    if ((kind == KIND_NODE || kind == KIND_REGION || kind == KIND_CONNECTOR) &&
        !(peeked & PEEK_TEXT_OUT) && IsTextRecord(text))
      Record(text)->window = window;
    const auto first = static_cast<BlockNum>(record.slots[0] & 0xFFFF);
    const auto next = static_cast<BlockNum>(record.slots[0] >> 16);
    if (b != page && next) pending.push_back(next);
    if (first) pending.push_back(first);
  }
}

void InstallTextHooks() {
  NodeHooks hooks = CurrentNodeHooks();
  hooks.layoutText = LayOutObjectText;
  SetNodeHooks(hooks);
}
