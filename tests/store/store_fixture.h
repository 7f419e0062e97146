// A store opened over a temporary drive C: with the WIN.INI settings a test gives,
// holding an empty diagram: the root and its four stubs.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/memory.h"
#include "platform/msgbox.h"
#include "platform/tempfile.h"
#include "store/store.h"
#include "tests/platform/test_env.h"

class StoreTest : public ::testing::Test {
 protected:
  // `settings` are lines of WIN.INI's [Zozadi] section, e.g. "CacheSize=20\n".
  void Open(const std::string& settings) {
    WriteFile(drive_ / "WINDOWS/WIN.INI", "[Zozadi]\r\n" + settings);
    ASSERT_TRUE(OpenObjectStore());
    InitHandles();
    ASSERT_TRUE(InitObjectStore());
    ASSERT_TRUE(MakeRootStubs());
    ClearShownMessageBoxes();
  }

  void SetUp() override {
    MemSetBudget(16 * 1024 * 1024);
    MemFailNextAllocs(0);
  }

  void TearDown() override {
    CloseObjectStore();
    FreeAllHandles();
    FailTempFileWrites("", 0);
    FailTempFileReads("", 0);
    SetTempFreeSpaceOverride(UINT64_MAX);
    MemSetMovingCompaction(false);
    SetStoreAlertHandler(nullptr);
  }

  // The texts of the boxes shown since the store was opened.
  static std::string Shown() {
    std::string all;
    for (const ShownMessageBox& b : ShownMessageBoxes())
      all += b.caption + ": " + b.text + "|";
    return all;
  }

  // Gives a block a text record whose buffer holds `text`.
  static Handle GiveText(BlockNum b, const std::string& text) {
    Handle record = AllocHandle(TEXT_LINE_STARTS + 8);
    Handle buffer = AllocHandle(static_cast<uint32_t>(text.size()));
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    r->text = buffer;
    r->length = static_cast<int16_t>(text.size());
    r->lineHeight = 14;
    std::memcpy(HandleAddress(buffer), text.data(), text.size());
    SetBlockField(b, SEL_TEXT, static_cast<int32_t>(record));
    return record;
  }

  // The text of a block, read through its record; "<none>" without one.
  static std::string TextOf(BlockNum b) {
    auto record = static_cast<Handle>(GetBlockField(b, SEL_TEXT));
    if (!IsLiveHandle(record)) return "<none>";
    auto* r = static_cast<TextRecord*>(HandleAddress(record));
    if (!IsLiveHandle(r->text)) return "<no buffer>";
    return std::string(static_cast<const char*>(HandleAddress(r->text)), r->length);
  }

  // A node on no page, enough for the store.
  static BlockNum NewNode(BlockNum parent) {
    BlockNum b = NewBlock(parent, POS_LAST);
    SetBlockField(b, SEL_KIND, KIND_NODE);
    SetBlockField(b, SEL_SHAPE, SHAPE_BOX);
    return b;
  }

  TempDir drive_;  // first: the variables below name it
  ScopedEnv drives_{"ZOZADI_DRIVES", "C=" + drive_.path()};
  ScopedEnv windir_{"ZOZADI_WINDIR", nullptr};
  ScopedEnv tmp_{"TMP", nullptr};
};
