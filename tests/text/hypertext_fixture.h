// Texts set from strings, in which '<' and '>' stand for the guillemet bytes (so
// "<<12>>" is a reference to block 12), and the running editor with a page shown
// and boxes on it.
#pragma once

#include <string>

#include "edit/edit.h"
#include "objects/nodes.h"
#include "resources/commands.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

inline std::string Marked(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    c = c == '<'   ? static_cast<char>(MARK_OPEN_BYTE)
        : c == '>' ? static_cast<char>(MARK_CLOSE_BYTE)
                   : c;
  return out;
}

inline std::string Unmarked(const std::string& s) {
  std::string out = s;
  for (char& c : out) {
    const auto b = static_cast<uint8_t>(c);
    c = b == MARK_OPEN_BYTE ? '<' : b == MARK_CLOSE_BYTE ? '>' : c;
  }
  return out;
}

inline std::string Ref(BlockNum b) {
  return "<<" + std::to_string(b) + ">>";
}

// Replaces the object's text (a record is made when it has none).
inline Handle PutText(BlockNum object, const std::string& text) {
  auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!record) {
    Rect r;
    GetBlockRect(object, &r);
    record = NewTextRecord(r, r);
    // A text read from a file has a size of at least 1.
    auto* t = static_cast<TextRecord*>(HandleAddress(record));
    if (t->size < 1) t->size = 12;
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
inline std::string MarkedText(BlockNum object) {
  auto record = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
  if (!record || !IsLiveHandle(record)) return "<none>";
  const uint8_t* bytes = TextBytes(record);
  if (!bytes) return "";
  return Unmarked(
      std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(TextLength(record))));
}

// Makes `child` the text child of `parent` as the program does.
inline void Link(BlockNum parent, BlockNum child) {
  SetTextChild(child, parent);
  SetBlockFlag(parent, FLAG_TEXT_PARENT, 1);
}

inline BlockNum AddBox(BlockNum page, int x, int y) {
  return MakeTestNode(page, TEMPLATE_BOX, x, y, 120, 60, kDefaultFill, 2);
}

class HypertextTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
  }

  BlockNum AddBox(int x, int y) { return ::AddBox(page_, x, y); }
  // The messages the host showed, each ended by "|" (the printer's warning left out),
  // and forgotten.
  static std::string Alerts() {
    std::string all;
    for (const HostMessageBox& b : HostMessageBoxes())
      if (b.text != "No printer specified in WIN.INI") all += b.text + "|";
    ClearHostMessageBoxes();
    return all;
  }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};
