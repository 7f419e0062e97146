// The File menu through the running editor: a changed one-page diagram, the menu's
// items chosen as a user does, and the dialogs answered through their controls.
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/file_internal.h"
#include "files/files.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "tests/shell/shell_fixture.h"

class CommandsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // Process-wide state that an earlier test may have moved.
    SetDialogCurrentDirectory("C:\\");
    FailFileWritesAfter(-1);
    ClearHostMessageBoxes();
  }

  void TearDown() override {
    FailFileWritesAfter(-1);
    ShellTest::TearDown();
  }

  // A changed diagram with one page, shown in a window.
  BlockNum MakeChangedDiagram() {
    BlockNum page = NewPage(1);
    OpenPageWindow(0, page, "unnamed  P. 1");
    SetDiagramChanged(true);
    UpdateMenus();
    Run();
    return page;
  }

  static int PageCount() {
    int n = 0;
    for (BlockNum p = FirstChild(RootStub(PAGE_LIST)); p; p = NextSibling(p))
      ++n;
    return n;
  }

  // The File menu's item, by its text as shown (without "&").
  bool Choose(const char* text) {
    bool chosen = ChooseMenuItem(0, text);
    Run();
    return chosen;
  }
  // The Close item's text as shown, without "&".
  static std::string CloseItem() {
    std::string text = GetMenuItemState(0, 2).text;
    std::string out;
    for (char c : text)
      if (c != '&') out += c;
    return out;
  }
  bool ChooseClose() { return Choose(CloseItem().c_str()); }

  // Answers the next save dialog with a name and its Save button.
  static void AnswerSaveDialog(const std::string& name,
                               std::vector<std::string>* captions = nullptr) {
    // Save is enabled once the dialog has seen the typed name.
    AnswerNextDialog({[name, captions](DialogHandle) {
                        if (captions) captions->push_back(TestDialogCaption());
                        TestTypeDialogText(15, name.c_str());
                      },
                      [](DialogHandle) { TestClickDialogItem(1); }});
  }
  // Answers the next dialog with a click on one of its buttons.
  static void AnswerButton(uint16_t button, std::vector<std::string>* captions = nullptr) {
    AnswerNextDialog({[button, captions](DialogHandle) {
      if (captions) captions->push_back(TestDialogCaption());
      TestClickDialogItem(button);
    }});
  }

  // Saves the changed diagram under a name through Save As.
  void SaveAs(const std::string& name) {
    AnswerSaveDialog(name);
    ASSERT_TRUE(Choose("Save As..."));
  }

  std::string Host(const std::string& relative) const { return drive_ / relative; }
  static std::string ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  // The names in a host directory (backups left behind would show here).
  static std::vector<std::string> Names(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(directory))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // The alerts shown, less the start-up's note that WIN.INI names no printer.
  static std::vector<std::string> Alerts() {
    std::vector<std::string> texts;
    for (const HostMessageBox& box : HostMessageBoxes())
      if (box.caption == "Alert" && box.text != "No printer specified in WIN.INI")
        texts.push_back(box.text);
    return texts;
  }
};
