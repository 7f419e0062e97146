// The editor started in-process on the offscreen platform over a temporary drive
// C:, with a fixed 1024 x 768 client area; input goes in through the frame's Qt
// window as a user's would, and the main loop's own steps run it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "edit/edit.h"
#include "editor/preferences.h"
#include "editor/state.h"
#include "files/files.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/msgbox.h"
#include "platform/testing.h"
#include "print/print.h"
#include "render/render.h"
#include "shell/shell.h"
#include "shell/startup.h"
#include "tests/platform/test_env.h"
#include "text/text.h"

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StartEditorWith("CacheSize=0\r\n"));
    ASSERT_TRUE(startDone);
  }

  // Starts the editor from every library's state at program start, printing to PDF,
  // with `settings` (lines ending CR LF) as its own section of WIN.INI: none when
  // empty, so the store has its default cache. Call StopEditorForTests first when
  // the editor already runs.
  void StartEditorWith(const std::string& settings) {
    ResetLibraryStates();
    WriteFile(drive_ / "WINDOWS/WIN.INI",
              "[windows]\r\ndevice=PDF,PDF,FILE:\r\n" +
                  (settings.empty() ? std::string() : "[Zozadi]\r\n" + settings));
    bool second = false;
    ASSERT_TRUE(StartEditor("", &second, true, 1024, 768));
    ASSERT_TRUE(Run());
  }

  void TearDown() override {
    StopEditorForTests();
    ClearHostMessageBoxes();
    ClearShownMessageBoxes();
    ClearDialogScripts();
  }

  // Every library's state as at program start, whatever an earlier test in this
  // process left.
  static void ResetLibraryStates() {
    ResetGraphicsState();
    ResetEditorState();
    ResetFilesState();
    ResetRenderState();
    ResetPrintState();
    ResetObjectsState();
    ResetEditState();
    ResetPagesState();
    ResetTextState();
    ResetShellState();
  }

  // Runs the main loop while messages wait; false once the program has quit.
  bool Run() {
    int code = 0;
    bool running = RunEditorUntilIdle(&code);
    if (!running) exitCode_ = code;
    return running;
  }

  // Text editing on the node's text, holding `bytes`, all of it selected.
  void EditText(BlockNum node, const std::string& bytes) {
    SetCurrentObject(node, 0);
    ASSERT_TRUE(Run());
    SetTextMode(true);
    SetTextEditing(TextForObject(node));
    SetTextSelection(0, TextLength(textEditing), textEditing);
    TextInsert(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int16_t>(bytes.size()),
               textEditing);
    SetTextSelection(0, TextLength(textEditing), textEditing);
    ASSERT_TRUE(Run());
  }
  // The bytes of the text being edited.
  static std::string EditedText() {
    return std::string(reinterpret_cast<const char*>(TextBytes(textEditing)),
                       TextLength(textEditing));
  }

  // The menu item chosen while the user holds Shift down (Shift turns some commands
  // round: Make Region makes a node again).
  void ChooseWithShift(int16_t menu, const char* item) {
    TestHostKey(HOST_KEY_SHIFT, HOST_SHIFT, 0, nullptr, true);
    ASSERT_TRUE(Run());
    ASSERT_TRUE(ChooseMenuItem(menu, item));
    ASSERT_TRUE(Run());
    TestHostKey(HOST_KEY_SHIFT, 0, 0, nullptr, false);
    ASSERT_TRUE(Run());
  }

  // A page on PAGE_LIST with its four stubs, at 100 %.
  static BlockNum NewPage(int32_t number = 1) {
    BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page, SEL_KIND, KIND_PAGE);
    SetBlockField(page, SEL_SCALE_X, 256);
    SetBlockField(page, SEL_SCALE_Y, 256);
    SetBlockField(page, SEL_PAGE_NUMBER, number);
    for (int i = 0; i < 4; ++i)
      NewBlock(page, POS_LAST);
    return page;
  }

  // A page made by the Page menu's New Page and shown in its window, whose record
  // goes to *record; 0 when either is missing.
  BlockNum ShowNewPage(WindowRecord** record) {
    const BlockNum page = NewPageCommand();
    if (!page || !Run()) return 0;
    const int32_t slot = GetBlockField(page, SEL_PAGE_WINDOW);
    if (slot <= 0 || slot > MAX_PAGE_WINDOWS || !PageWindowTable[slot - 1].window) return 0;
    *record = &PageWindowTable[slot - 1];
    return page;
  }

  // A page window for `page` in `slot`, brought to the front and made current.
  static WindowRecord* OpenPageWindow(int16_t slot, BlockNum page, const char* title,
                                      int16_t left = 40, int16_t top = 40, int16_t width = 500,
                                      int16_t height = 400) {
    uint8_t counted[256];
    MakeCountedString(title, counted);
    Rect r;
    RectSet(&r, left, top, static_cast<int16_t>(left + width), static_cast<int16_t>(top + height));
    WindowRecord* record = CreateWindowRecord(&PageWindowTable[slot], r, counted, true,
                                              WINDOW_TYPE_PAGE, slot, true, 1, 1, 0, page);
    if (!record) return nullptr;
    SetBlockField(page, SEL_PAGE_WINDOW, slot + 1);
    RaiseWindowRecord(record);
    SetCurrentPage(page, -1);
    return record;
  }

  static std::string Title(WindowHandle window) {
    char text[128];
    GetWindowTitle(window, text, sizeof text);
    return text;
  }

  int exitCode_ = -1;
  TempDir drive_;  // first: the variables below name it
  ScopedEnv drives_{"ZOZADI_DRIVES", "C=" + drive_.path()};
  ScopedEnv windir_{"ZOZADI_WINDIR", nullptr};
  ScopedEnv tmp_{"TMP", nullptr};
  // Recovery copies of this test's editor, and only its, are found here.
  TempDir recoveryState_;
  ScopedEnv recoveryStateEnv_{"XDG_STATE_HOME", recoveryState_.path()};
};
