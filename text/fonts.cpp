// The reference device and the font table built from its faces; finding a face and
// the sizes a face offers; following faces into a rebuilt table.
//
// Diagrams store a font index, not a face name. So that an index means the same face
// on every machine wherever it can, every table begins with the seven classic faces
// in their fixed order; the device's other faces follow sorted by name.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "files/settings_records.h"
#include "graphics/port.h"
#include "pages/pages.h"
#include "platform/memory.h"
#include "platform/printer.h"
#include "platform/profile.h"
#include "text/text.h"
#include "text/text_internal.h"

using namespace text_internal;

namespace {

constexpr int kDeviceLineSize = 65;  // the device line is read to 64 characters
constexpr int16_t kLeastSize = 6, kMostSize = 30, kSizeStep = 2;
constexpr size_t kMostSizes = 100;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// "name,driver,port": the name and driver, blanks after the commas skipped.
bool SplitDeviceLine(const char* line, std::string* name, std::string* driver) {
  const char* comma = std::strchr(line, ',');
  if (!comma) return false;
  name->assign(line, comma);
  const char* d = comma + 1;
  while (IsBlank(*d))
    ++d;
  comma = std::strchr(d, ',');
  if (!comma) return false;
  driver->assign(d, comma);
  return !name->empty() && !driver->empty();
}

void SwitchScreenFontsOn() {
  useScreenFonts = true;
  printSettings.bytes[PRINT_USE_SCREEN_FONTS] = 1;
  printSettings.bytes[PRINT_USE_SCREEN_FONTS + 1] = 0;
}

uint16_t FlagsOf(const DeviceFace& f) {
  uint16_t flags = FONT_BOLD_OK | FONT_ITALIC_OK | FONT_UNDERLINE_OK;
  if (f.device) flags |= FONT_DEVICE;
  if (f.bitmap) flags |= FONT_RASTER;
  if (f.device && f.scalable) flags |= FONT_SCALED_CONTINUOUSLY;
  if (f.bold) flags |= FONT_IS_BOLD;
  if (f.italic) flags |= FONT_IS_ITALIC;
  return flags;
}

// Each style the face has of its own can also be asked for.
bool StylesAvailable(uint16_t flags) {
  return (!(flags & FONT_IS_BOLD) || (flags & FONT_BOLD_OK)) &&
         (!(flags & FONT_IS_ITALIC) || (flags & FONT_ITALIC_OK)) &&
         (!(flags & FONT_IS_UNDERLINED) || (flags & FONT_UNDERLINE_OK));
}

bool IsClassicFace(const std::string& face) {
  FontEntry e;
  for (int16_t i = 0; i < CLASSIC_FONT_COUNT; ++i) {
    ClassicFontEntry(i, &e);
    if (strcasecmp(e.face, face.c_str()) == 0) return true;
  }
  return false;
}

std::vector<FontEntry> TableEntries() {
  std::vector<FontEntry> out;
  auto* entries = static_cast<const FontEntry*>(MemLock(fontTable.entries));
  if (!entries) return out;
  out.assign(entries, entries + std::max<int16_t>(fontTable.count, 0));
  MemUnlock(fontTable.entries);
  return out;
}

bool InstallTable(const std::vector<FontEntry>& entries) {
  FreeFontTable();
  MemBlock block = MemAlloc(static_cast<uint32_t>(entries.size() * sizeof(FontEntry)),
                            MEM_MOVABLE | MEM_ZEROINIT);
  auto* out = static_cast<FontEntry*>(MemLock(block));
  if (!out) {
    if (block) MemFree(block);
    return false;
  }
  std::memcpy(out, entries.data(), entries.size() * sizeof(FontEntry));
  MemUnlock(block);
  fontTable = {block, static_cast<int16_t>(entries.size()), CLASSIC_DEFAULT_FONT};
  return true;
}

int16_t FindIn(const std::vector<FontEntry>& entries, const char* face) {
  for (size_t i = 0; i < entries.size(); ++i) {
    if (strcasecmp(entries[i].face, face) != 0) continue;
    if (!(entries[i].flags & FONT_DEVICE))
      for (size_t j = i + 1; j < entries.size(); ++j)
        if (strcasecmp(entries[j].face, face) == 0 && (entries[j].flags & FONT_DEVICE))
          return static_cast<int16_t>(j);
    return static_cast<int16_t>(i);
  }
  return 0;
}

// Every text record of nodes, connectors and their regions on every page.
template <typename Visit>
void ForEachPageText(Visit visit) {
  const BlockNum list = RootStub(PAGE_LIST);
  int32_t steps = 0;
  for (BlockNum page = list ? FirstChild(list) : 0; page && steps < BLOCK_LIMIT;
       page = NextSibling(page), ++steps) {
    for (BlockNum b : PageTextObjects(page)) {
      const auto record = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
      if (IsTextRecord(record)) visit(Record(record));
    }
  }
}

void CleanupEveryPage() {
  const BlockNum list = RootStub(PAGE_LIST);
  int32_t steps = 0;
  for (BlockNum page = list ? FirstChild(list) : 0; page && steps < BLOCK_LIMIT;
       page = NextSibling(page), ++steps)
    CleanupPage(page);
}

// Widths measured in an entry's old face are stale once the entry has another.
void ForgetWidths() {
  for (WidthTable& t : State().widthTables)
    t.used = false;
  ForgetLinePositions(0);
}

}  // namespace

const char* ReferenceDevice() {
  TextState& s = State();
  s.deviceName.clear();
  if (!useScreenFonts) {
    char line[kDeviceLineSize] = {};
    ReadProfileString("windows", "device", "", line, sizeof line);
    std::string name, driver;
    PrinterCaps caps;
    if (SplitDeviceLine(line, &name, &driver) && QueryPrinter(name.c_str(), driver.c_str(), &caps))
      s.deviceName = name;
    else
      SwitchScreenFontsOn();
  }
  return s.deviceName.c_str();
}

bool BuildFontTable() {
  const std::vector<FontEntry> previous = TableEntries();
  const char* device = ReferenceDevice();
  std::vector<DeviceFace> faces = EnumerateDeviceFaces(*device ? device : "display");
  std::sort(faces.begin(), faces.end(), [](const DeviceFace& a, const DeviceFace& b) {
    const int byName = strcasecmp(a.face.c_str(), b.face.c_str());
    return byName != 0 ? byName < 0 : FlagsOf(a) < FlagsOf(b);
  });

  std::vector<FontEntry> entries(CLASSIC_FONT_COUNT);
  std::vector<DeviceFace> entryFaces(CLASSIC_FONT_COUNT);
  for (int16_t i = 0; i < CLASSIC_FONT_COUNT; ++i) {
    ClassicFontEntry(i, &entries[i]);
    entryFaces[i].face = entries[i].face;
  }
  for (const DeviceFace& f : faces) {
    // The classic names are mapped to installed families already; a face too long
    // for an entry could not be asked for again by its name.
    if (f.face.empty() || f.face.size() > 31 || IsClassicFace(f.face)) continue;
    FontEntry e = {};
    std::memcpy(e.face, f.face.data(), f.face.size());
    e.pitchAndFamily = f.pitchAndFamily;
    e.flags = FlagsOf(f);
    // One entry per face and kind: a second enumeration of the same face adds nothing,
    // nor does a device face's styled variant whose styles can be asked for anyway.
    const FontEntry& last = entries.back();
    if (strcasecmp(last.face, e.face) == 0 &&
        (last.flags == e.flags ||
         (last.flags & e.flags & FONT_DEVICE && StylesAvailable(e.flags)))) {
      DeviceFace& kept = entryFaces.back();
      kept.pointSizes.insert(kept.pointSizes.end(), f.pointSizes.begin(), f.pointSizes.end());
      continue;
    }
    if (entries.size() >= static_cast<size_t>(INT16_MAX)) break;
    entries.push_back(e);
    entryFaces.push_back(f);
  }

  const bool built = InstallTable(entries);
  TextState& s = State();
  s.entryFaces = built ? entryFaces : std::vector<DeviceFace>{};
  ResetTextAttributes();
  const std::vector<FontEntry> now = TableEntries();
  const bool changed = previous.size() != now.size() ||
                       std::memcmp(previous.data(), now.data(), now.size() * sizeof(FontEntry));
  if (!changed) return built;
  ForgetWidths();
  // An index beyond the old table was never realised from it: it stays as stored.
  ForEachPageText([&](TextRecord* r) {
    if (r->font < 0 || static_cast<size_t>(r->font) >= previous.size()) return;
    r->font = FindIn(now, previous[static_cast<size_t>(r->font)].face);
  });
  CleanupEveryPage();
  return built;
}

void RemapFontsForScreen() {
  // The diagram's print settings carry the preference.
  printSettings.bytes[PRINT_USE_SCREEN_FONTS] = useScreenFonts ? 1 : 0;
  printSettings.bytes[PRINT_USE_SCREEN_FONTS + 1] = 0;
  BuildFontTable();
}

int16_t FindFontByFace(const char* face) {
  return face ? FindIn(TableEntries(), face) : 0;
}

std::vector<int16_t> FontSizesOffered(int16_t font, bool* typed) {
  const std::vector<FontEntry> entries = TableEntries();
  if (font < 0 || static_cast<size_t>(font) >= entries.size()) font = fontTable.defaultEntry;
  const uint16_t flags =
      font >= 0 && static_cast<size_t>(font) < entries.size() ? entries[font].flags : 0;
  const bool scalable =
      (flags & FONT_DEVICE) ? (flags & FONT_SCALED_CONTINUOUSLY) != 0 : !(flags & FONT_RASTER);
  std::vector<int16_t> sizes;
  *typed = scalable;
  if (scalable) {
    for (int16_t p = kLeastSize; p <= kMostSize; p += kSizeStep)
      sizes.push_back(p);
    return sizes;
  }
  const std::vector<DeviceFace>& faces = State().entryFaces;
  if (static_cast<size_t>(font) < faces.size()) {
    for (int16_t p : faces[static_cast<size_t>(font)].pointSizes) {
      if (sizes.size() >= kMostSizes) break;
      if (p > 0) sizes.push_back(p);
    }
  }
  std::sort(sizes.begin(), sizes.end());
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  return sizes;
}
