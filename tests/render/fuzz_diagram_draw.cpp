// Fuzzes what the editor does with a diagram once it is open: every accepted
// diagram's pages are drawn into a small bitmap, each object's bounds, handles and
// hit testing are taken, and every node's connectors are rebuilt, so that damaged
// geometry, ends and links that the reader let through cannot crash the editor.
// Every text is laid out in its object's box and drawn, also into a text box of
// its own and as it is seen in Show Page (greeked).
// The diagram fuzzer's seeds serve here too.
#include <cstdint>
#include <vector>

#include "objects/objects.h"
#include "platform/gdi.h"
#include "render/render.h"
#include "tests/files/format_fuzz.h"
#include "text/text.h"

namespace {

constexpr int16_t kCanvas = 64;
constexpr size_t kObjectLimit = 4000;  // a page of more is walked only this far

DrawPort& Port() {
  static DrawPort port = [] {
    DrawPort p;
    InitDrawPort(&p);
    p.dc = CreateBitmapDc(kCanvas, kCanvas);
    p.portArea = {-kCanvas / 2, -kCanvas / 2, kCanvas / 2, kCanvas / 2};
    p.bounds = p.portArea;
    return p;
  }();
  return port;
}

// The page's nodes and connectors and their regions, breadth first, bounded.
std::vector<BlockNum> Objects(BlockNum page) {
  std::vector<BlockNum> objects;
  for (int16_t stub : {NODE_STUB, CONNECTOR_STUB})
    for (BlockNum b = FirstChild(PageStub(page, stub)); b && objects.size() < kObjectLimit;
         b = NextSibling(b))
      objects.push_back(b);
  for (size_t i = 0; i < objects.size() && objects.size() < kObjectLimit; ++i) {
    const BlockNum regions = FirstChild(objects[i]);
    for (BlockNum r = regions ? FirstChild(regions) : 0; r && objects.size() < kObjectLimit;
         r = NextSibling(r))
      if (GetBlockField(r, SEL_KIND) == KIND_REGION) objects.push_back(r);
  }
  return objects;
}

// Each text laid out again and drawn into the canvas where it stands, then into a
// box of the canvas's size and greeked.
void UseTexts(const std::vector<BlockNum>& objects) {
  for (BlockNum object : objects) {
    const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
    if (!record || !IsLiveHandle(record)) continue;
    LayOutObjectText(object);
    DrawTextRecord({-32000, -32000, 32000, 32000}, record);
  }
  for (BlockNum object : objects) {
    const Handle record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
    if (!record || !IsLiveHandle(record) || HandleSize(record) < sizeof(TextRecord)) continue;
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    const Rect destination = r->destination, view = r->view;
    r->destination = r->view = Port().portArea;
    RecalcLines(record);
    DrawTextRecord(Port().portArea, record);
    pageViewDrawing = true;
    DrawTextRecord(Port().portArea, record);
    pageViewDrawing = false;
    r = static_cast<TextRecord*>(HandleAddress(record));
    r->destination = destination;
    r->view = view;
  }
}

void UsePage(BlockNum page) {
  SelectPort(&Port());
  updateRect = {-32000, -32000, 32000, 32000};
  LayOutPageTexts(page);
  DrawPage(page);
  const std::vector<BlockNum> objects = Objects(page);
  for (BlockNum object : objects) {
    Rect r;
    ObjectBounds(object, &r);
    TreeBounds(object, &r);
    HandleTable handles;
    CollectHandlePoints(object, &handles);
    BlockNum found = 0;
    const Point centre = {static_cast<int16_t>((r.top + r.bottom) / 2),
                          static_cast<int16_t>((r.left + r.right) / 2)};
    FindObjectAt(page, 0, centre, &found, 0);
    if (GetBlockField(object, SEL_KIND) == KIND_CONNECTOR) ConnectorPathPoints(object);
  }
  UseTexts(objects);
  for (BlockNum object : objects)
    if (GetBlockField(object, SEL_KIND) == KIND_NODE) UpdateConnectors(page, &object, 1);
  updateRect = {-32000, -32000, 32000, 32000};
  DrawPage(page);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  format_fuzz::Start(argc, argv, false);
  InstallTextHooks();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  format_fuzz::ResetDiagram();
  int16_t file = format_fuzz::OpenInput(data, size);
  int16_t version = 0;
  const int16_t result = ReadDiagramContents(file, &version);
  FileClose(file);
  if (result != 0) return 0;
  int pages = 0;
  for (BlockNum page = FirstChild(RootStub(PAGE_LIST)); page && pages < 50;
       page = NextSibling(page), ++pages)
    if (GetBlockField(page, SEL_KIND) == KIND_PAGE) UsePage(page);
  return 0;
}
