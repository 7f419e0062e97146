// The running editor with a page shown and boxes on it whose texts are set from
// strings; references are written as "<<n>>" in the strings of a test.
#pragma once

#include <string>

#include "edit/edit.h"
#include "objects/nodes.h"
#include "resources/commands.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

class HypertextTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  BlockNum AddBox(int x, int y, BlockNum page = 0) {
    NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX);
    t->centerX = CoordFromInt(x);
    t->centerY = CoordFromInt(y);
    t->width = CoordFromInt(120);
    t->height = CoordFromInt(60);
    t->attributes.linePattern = LINE_SOLID;
    t->attributes.lineThickness = CoordFromInt(1);
    return CreateNode(&pageDefaults, page ? page : page_, t, 0, 0, nullptr, 2);
  }

  // '<' and '>' in a test's strings stand for the guillemet bytes, so that "<<12>>"
  // is a reference to block 12.
  static std::string Marked(const std::string& s) {
    std::string out = s;
    for (char& c : out)
      c = c == '<'   ? static_cast<char>(MARK_OPEN_BYTE)
          : c == '>' ? static_cast<char>(MARK_CLOSE_BYTE)
                     : c;
    return out;
  }
  static std::string Unmarked(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
      const auto b = static_cast<uint8_t>(c);
      c = b == MARK_OPEN_BYTE ? '<' : b == MARK_CLOSE_BYTE ? '>' : c;
    }
    return out;
  }

  // Replaces the object's text (a record is made when it has none).
  static Handle SetText(BlockNum object, const std::string& text) {
    auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
    if (!record) {
      Rect r;
      GetBlockRect(object, &r);
      record = NewTextRecord(r, r);
      SetBlockField(object, SEL_TEXT, static_cast<int32_t>(record));
    }
    const std::string bytes = Marked(text);
    SetTextSelection(0, TextLength(record), record);
    TextInsert(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int16_t>(bytes.size()),
               record);
    SetTextSelection(0, 0, record);
    return record;
  }
  // The object's text with the guillemets as '<' and '>'; "<none>" without a record.
  static std::string TextOf(BlockNum object) {
    auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
    if (!record || !IsLiveHandle(record)) return "<none>";
    const uint8_t* bytes = TextBytes(record);
    if (!bytes) return "";
    return Unmarked(
        std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(TextLength(record))));
  }
  static std::string Ref(BlockNum b) { return "<<" + std::to_string(b) + ">>"; }
  // Makes `child` the text child of `parent` as the program does.
  static void Link(BlockNum parent, BlockNum child) {
    SetTextChild(child, parent);
    SetBlockFlag(parent, FLAG_TEXT_PARENT, 1);
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};
