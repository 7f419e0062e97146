// Diagram files through the running editor: files written to and read from the
// temporary drive C:, and the messages the reader shows.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/preferences.h"
#include "editor/status.h"
#include "files/files.h"
#include "files/format.h"
#include "files/format_settings.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "tests/files/format_builder.h"
#include "tests/shell/shell_fixture.h"

class FormatTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FailFileWritesAfter(-1);
    ClearHostMessageBoxes();
  }
  void TearDown() override {
    FailFileWritesAfter(-1);
    ShellTest::TearDown();
  }

  // Pages and their objects as a new diagram makes them, on a letter-sized page,
  // whatever earlier tests or files changed.
  static void ResetPageSettings() {
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    ResetNewPageAttributes();
    ResetPageDefaults(&pageDefaults);
    ResetObjectsState();
    InitDefaultAttributes();
  }

  // Writes with WriteDiagram (or WritePageFile) into C:\<name>; the writer's result.
  static int16_t Save(const char* name, bool pageFile = false) {
    std::string dos = std::string("C:\\") + name;
    if (FileCreate(dos.c_str()) != FILE_OK) return -1;
    int16_t file = 0;
    if (FileOpen(dos.c_str(), &file) != FILE_OK) return -1;
    int16_t ok = pageFile ? WritePageFile(file) : WriteDiagram(file);
    FileClose(file);
    return ok;
  }
  // Reads C:\<name> as a diagram (or loads it as a page file); the reader's result.
  int16_t Open(const char* name, bool pageFile = false) {
    std::string dos = std::string("C:\\") + name;
    int16_t file = 0;
    if (FileOpenRead(dos.c_str(), &file) != FILE_OK) return -1;
    int16_t result = pageFile ? LoadPageFile(file) : ReadDiagram(file);
    FileClose(file);
    Run();
    return result;
  }

  std::filesystem::path HostPath(const char* name) {
    for (const auto& entry : std::filesystem::directory_iterator(drive_.path()))
      if (strcasecmp(entry.path().filename().c_str(), name) == 0) return entry.path();
    return drive_ / name;
  }
  std::vector<uint8_t> FileBytes(const char* name) {
    std::ifstream in(HostPath(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Put(const char* name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(drive_ / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }

  // The texts of the alerts shown since the last call.
  static std::string Alerts() {
    std::string all;
    for (const HostMessageBox& b : HostMessageBoxes())
      all += b.text + "|";
    ClearHostMessageBoxes();
    return all;
  }
  static std::string Alert(int16_t number) { return std::string(MessageText(number)) + "|"; }

  static int PageCount() {
    int n = 0;
    for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
      ++n;
    return n;
  }
  static std::vector<BlockNum> Children(BlockNum b) {
    std::vector<BlockNum> out;
    for (BlockNum c = FirstChild(b); c && out.size() < 100; c = NextSibling(c))
      out.push_back(c);
    return out;
  }
  static std::string PageNameOf(BlockNum page) {
    auto h = static_cast<Handle>(GetBlockField(page, SEL_PAGE_NAME));
    if (!IsLiveHandle(h)) return "<none>";
    const auto* p = static_cast<const uint8_t*>(HandleAddress(h));
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
  }
  static std::string TextOf(BlockNum b) {
    auto record = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
    if (!IsLiveHandle(record)) return "<none>";
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    if (!IsLiveHandle(r->text)) return "<no buffer>";
    return std::string(static_cast<const char*>(HandleAddress(r->text)), r->length);
  }
  static TextRecord* TextRecordOf(BlockNum b) {
    return static_cast<TextRecord*>(HandleAddress(static_cast<Handle>(GetBlockField(b, SEL_TEXT))));
  }
  // A whole text record (its line table too) holding `text`, not yet laid out.
  static Handle GiveText(BlockNum b, const std::string& text) {
    Handle record = NewTextRecord({0, 0, 0, 0}, {0, 0, 0, 0});
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    r->lineHeight = 14;
    r->size = 12;
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()),
               record);
    SetTextSelection(0, 0, record);
    SetBlockField(b, SEL_TEXT, static_cast<int32_t>(record));
    return record;
  }
  // Whether the diagram is the empty one: the root and its four stubs, no page.
  static bool IsEmptyDiagram() {
    std::vector<BlockNum> stubs = Children(BLOCK_ROOT);
    if (stubs.size() != 4) return false;
    for (BlockNum s : stubs)
      if (FirstChild(s) != 0 || GetBlockField(s, SEL_KIND) != KIND_NONE) return false;
    return BlockMaximum() - CountFreeBlocks() - 1 == 5;  // the root and its stubs
  }
};
