// Reading diagrams and page files: the version, the header records, the block
// entries, the checks, and the clean-up after a failure. All of it runs without any
// window; ReadDiagram and LoadPageFile (format_open.cpp) add the busy cursor, the
// printer settings and the page windows.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "files/fileio.h"
#include "files/format.h"
#include "files/format_internal.h"
#include "files/format_services.h"
#include "store/kind_slots.h"

namespace {

constexpr int16_t kOldestVersion = 8;
constexpr int16_t kMessageTooManyObjects = 68;
constexpr int16_t kMessageBadVersion = 67;
constexpr int16_t kDefaultPageName = 32;

FormatReader g_reader;

int16_t ReadVersion(FormatReader* r, int16_t* version) {
  r->foreign = false;
  int16_t code = Get16(r, version);
  if (code != FILE_OK) {
    ReportReadError(code);
    return code;
  }
  auto word = static_cast<uint16_t>(*version);
  if (word >= 256) {
    r->foreign = true;
    *version = static_cast<int16_t>((word >> 8) | (word << 8));
  }
  if (*version < kOldestVersion || *version > FORMAT_VERSION) {
    formatServices.alert(kMessageBadVersion);
    return ERR_BAD_VERSION;
  }
  return FILE_OK;
}

// N from the highest number a file says it wrote; 0 when it cannot be taken.
int32_t NumbersNeeded(int32_t highest) {
  if (highest < 0 || highest >= BLOCK_LIMIT) return 0;
  return highest + 1;
}

int16_t TooManyObjects() {
  formatServices.alert(kMessageTooManyObjects);
  return ERR_TOO_MANY_OBJECTS;
}

// The root with its four stubs and nothing else.
void MakeEmptyStore() {
  if (InitObjectStore()) MakeRootStubs();
}

// What the diagram still holds (the pages, unless they were closed, and the held
// objects) goes, with its memory, before the numbering starts again.
void DiscardStoreContents() {
  SetTeardown(1);
  DetachBlockData(RootStub(PAGE_LIST));
  for (int16_t stub : {SCRATCH_STUB, PAGE_LIST, CUT_COPY_STUB, DELETED_STUB}) {
    BlockNum holder = RootStub(stub);
    int32_t guard = 0;
    for (BlockNum c = FirstChild(holder); c != 0 && guard < BLOCK_LIMIT; ++guard) {
      BlockNum next = NextSibling(c);
      ReleaseBlock(c, 1);
      c = next;
    }
  }
  SetTeardown(0);
}

// A fresh numbering in which 2 to n - 1 are taken for the file's own numbers.
bool ClaimNumbers(int32_t n) {
  DiscardStoreContents();
  return InitObjectStore() && ClaimBlockNumbers(n);
}

void ReleaseRead(const EntryReading& e, int16_t teardown) {
  SetTeardown(teardown);
  for (BlockNum b : e.blocks) {
    if (!teardown) {
      // Nothing outside this reading may be touched by the text link repairs.
      SetBlockFlag(b, FLAG_TEXT_PARENT | FLAG_TEXT_CHILD, 0);
    }
    ReleaseBlock(b, 0);
  }
  SetTeardown(0);
}

void SetDefaultPageName(BlockNum page) {
  const char* name = formatServices.messageText(kDefaultPageName);
  auto length = static_cast<uint8_t>(std::min<size_t>(std::strlen(name), 254));
  Handle counted = MakeCountedName(reinterpret_cast<const uint8_t*>(name), length);
  if (!counted) return;
  FreeHandle(static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME)));
  SetBlockField(page, SEL_PAGE_NAME, static_cast<int32_t>(counted));
}

bool PageNumberTaken(BlockNum page, int32_t number) {
  for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p != 0; p = NextSibling(p))
    if (p != page && GetBlockField(p, SEL_PAGE_NUMBER) == number) return true;
  return false;
}

// Loaded pages go to the end of the page list; a number another page has, or 0,
// gives way to the smallest free one and the page gets the default name.
void AppendLoadedPages(const std::vector<BlockNum>& pages) {
  for (BlockNum page : pages) {
    InsertBlock(page, RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page, SEL_PAGE_WINDOW, 0);
    int32_t number = GetBlockField(page, SEL_PAGE_NUMBER);
    if (number != 0 && !PageNumberTaken(page, number)) continue;
    int32_t free = 1;
    while (free < 32767 && PageNumberTaken(page, free))
      ++free;
    SetBlockField(page, SEL_PAGE_NUMBER, free);
    SetDefaultPageName(page);
  }
}

// Older files had only the scratch holder and the page list. The two stubs for held
// objects go directly after them, ahead of any further child of the root, so that
// every stub stands at its index. False when no number is left for them.
bool AddHeldObjectStubs() {
  BlockNum cutCopy = NewBlock(BLOCK_ROOT, RootStub(PAGE_LIST));
  return cutCopy != 0 && NewBlock(BLOCK_ROOT, cutCopy) != 0;
}

}  // namespace

// The pages whose windows were open, rearmost first; their marks are cleared.
std::vector<BlockNum> PagesToShow(int16_t version) {
  std::vector<std::pair<int16_t, BlockNum>> stored;
  BlockNum first = FirstChild(RootStub(PAGE_LIST));
  for (BlockNum p = first; p != 0; p = NextSibling(p)) {
    auto window = static_cast<int16_t>(GetBlockField(p, SEL_PAGE_WINDOW));
    if (window < 0) stored.emplace_back(window, p);
    SetBlockField(p, SEL_PAGE_WINDOW, 0);
  }
  std::vector<BlockNum> pages;
  if (version < 10) {
    if (first) pages.push_back(first);
    return pages;
  }
  std::stable_sort(stored.begin(), stored.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : stored)
    pages.push_back(entry.second);
  return pages;
}

namespace {

int16_t ReadDiagramInto(FormatReader* r, int16_t file, int16_t* version, bool* storeRebuilt) {
  int16_t code = StartReader(r, file);
  if (code != FILE_OK) {
    ReportReadError(code);
    return code;
  }
  code = ReadVersion(r, version);
  if (code != FILE_OK) return code;
  int32_t highest = 0;
  code = ReadSettingsRecord(r, *version, &highest);
  int32_t n = NumbersNeeded(highest);
  if (code == FILE_OK && *version >= 16) code = ReadPatternTable(r);
  if (code == FILE_OK && n == 0) return TooManyObjects();
  if (code == FILE_OK && !IsPagedStore() && n > BlockMaximum()) return TooManyObjects();
  if (code == FILE_OK) code = ReadPrinterRecord(r);
  if (code == FILE_OK) code = ReadPageDefaultsRecord(r, *version);
  if (code != FILE_OK) {
    ReportReadError(code);
    return code;
  }

  EntryReading e;
  e.version = *version;
  e.count = n;
  e.seen.assign(static_cast<size_t>(n), 0);
  bool ok = ClaimNumbers(n);
  if (!ok) formatServices.alert(kMessageTooManyObjects);
  ok = ok && ReadBlockEntries(r, &e) && CheckDiagramTree(e);
  if (!ok) {
    ReleaseRead(e, 1);
    MakeEmptyStore();
    *storeRebuilt = true;
    return ERR_TOO_MANY_OBJECTS;
  }
  // The root hangs under nothing and has no siblings: a link the file gives it would
  // lead every walk up from a held object round in a circle.
  SetBlockField(BLOCK_ROOT, SEL_PARENT, 0);
  SetBlockField(BLOCK_ROOT, SEL_NEXT_SIBLING, 0);
  DropForeignReferences(&e);
  // Numbers the file did not use are free again; those from n on always were.
  for (int32_t i = 2; i < n; ++i)
    if (!e.seen[i]) ReleaseBlock(i, 0);
  if (*version < 14 && !AddHeldObjectStubs()) {
    ReleaseRead(e, 1);
    MakeEmptyStore();
    *storeRebuilt = true;
    return TooManyObjects();
  }
  return 0;
}

}  // namespace

int16_t ReadDiagramContents(int16_t file, int16_t* version) {
  bool storeRebuilt = false;
  int16_t result = ReadDiagramInto(&g_reader, file, version, &storeRebuilt);
  if (result != 0 && !storeRebuilt) {
    // Whatever stopped the reading, an empty diagram is left.
    DiscardStoreContents();
    MakeEmptyStore();
  }
  return result;
}

int16_t LoadPageFileContents(int16_t file, int32_t* firstPage) {
  *firstPage = 0;
  FormatReader* r = &g_reader;
  int16_t code = StartReader(r, file);
  if (code != FILE_OK) {
    ReportReadError(code);
    return code;
  }
  int16_t version = 0;
  code = ReadVersion(r, &version);
  if (code != FILE_OK) return code;
  int32_t n = BLOCK_LIMIT;  // older files do not say; no link goes beyond it
  if (version >= 19) {
    int32_t highest = 0;
    code = Get32(r, &highest);
    if (code != FILE_OK) {
      ReportReadError(code);
      return code;
    }
    n = NumbersNeeded(highest);
    if (n == 0) return TooManyObjects();
  }

  EntryReading e;
  e.loading = true;
  e.version = version;
  e.count = n;
  e.seen.assign(static_cast<size_t>(n), 0);
  e.newOf.assign(static_cast<size_t>(n), 0);
  std::vector<BlockNum> pages;
  bool ok = ReadBlockEntries(r, &e);
  if (ok) {
    TranslateTreeLinks(&e);
    ok = CheckLoadedTree(e, &pages) && TranslateReferences(&e);
  }
  if (!ok) {
    ReleaseRead(e, 0);
    return ERR_TOO_MANY_OBJECTS;
  }
  DropForeignReferences(&e);
  AppendLoadedPages(pages);
  if (!pages.empty()) *firstPage = pages.front();
  return 0;
}
