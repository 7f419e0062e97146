// The desktop clipboard shared with a real outside program: the editor on an X
// display (Xvfb, run by CTest through xvfb-run) beside xclip. While xclip reads what
// the editor holds, the editor keeps answering the display's requests.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/state.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/clipboard.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/scripted_user.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

// Checks copy and paste between the editor and xclip in both directions, for text and for
// pictures. The fixture shows a page and plays scripted keys into it, while Xclip() runs the
// outside program as a child process and keeps calling Run() until it ends. After a put, Xclip()
// also waits for the editor to see the new contents, so a test can paste as soon as it returns.
extern char** environ;

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class ClipboardX11Test : public ShellTest {
 protected:
  void SetUp() override {
    // The ?: "" keeps a null getenv result out of std::string, which may not be built from null.
    if (!std::getenv("DISPLAY") || std::string(std::getenv("QT_QPA_PLATFORM") ?: "") != "xcb")
      GTEST_SKIP() << "needs an X display (CTest runs this under xvfb-run)";
    ShellTest::SetUp();
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    InitDefaultAttributes();
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    user_.Attach(record_);
  }
  void TearDown() override {
    user_.Detach();
    // GoogleTest calls TearDown even after a skip in SetUp. page_ is then still 0, and the base
    // TearDown must not run because the base SetUp never did.
    if (page_) ShellTest::TearDown();
  }

  // The type Qt reads a put type as.
  static const char* ShownAs(const std::vector<std::string>& args) {
    // Anything but image/png counts as text, so UTF8_STRING is read back as text/plain.
    return std::find(args.begin(), args.end(), "image/png") != args.end() ? "image/png"
                                                                          : "text/plain";
  }

  // Runs xclip with the arguments, stdin from `in` and stdout to `out` (either may be
  // empty), the editor kept running until it ends (10 s at most). Its exit code.
  int Xclip(std::vector<std::string> args, const std::string& in = "",
            const std::string& out = "") {
    std::string command = "xclip -selection clipboard";
    // The quotes keep the shell from splitting an argument or path, so none may contain a single
    // quote itself.
    for (const std::string& a : args)
      command += " '" + a + "'";
    if (!in.empty()) command += " < '" + in + "'";
    if (!out.empty()) command += " > '" + out + "'";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
      return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int status = 0;
    // WNOHANG returns 0 while the child still runs, which leaves time for Run(). A blocking wait
    // would hang: xclip -o waits for the editor's answer while the editor waits for xclip to exit.
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        kill(pid, SIGKILL);
        // Collects the killed child so that it doesn't stay behind as a zombie.
        waitpid(pid, &status, 0);
        return -1;
      }
      Run();
    }
    // What it put there shows (it serves the clipboard from a process of its own,
    // which takes it over some moments later), and its change reaches the editor.
    const auto noticed = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only a put, which has an input file, waits here. Running out of the 5 s is not reported in
    // the result, so callers check scrapIsCurrent or the pasted contents themselves.
    while (!in.empty() && std::chrono::steady_clock::now() < noticed &&
           (scrapIsCurrent || ClipboardOwnedHere() ||
            TestReadClipboard(ShownAs(args)) != FileBytes(in))) {
      Run();
      usleep(10000);
    }
    Run();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Modifiers go down Shift first and come up in reverse order, each event carrying the modifiers
  // held after it. For HOST_CONTROL alone that is Control down with HOST_CONTROL, the key, then
  // Control up with 0.
  void Press(int key, uint32_t mods) {
    if (mods & HOST_SHIFT) user_.KeyDown(HOST_KEY_SHIFT, HOST_SHIFT);
    if (mods & HOST_CONTROL) user_.KeyDown(HOST_KEY_CONTROL, mods & (HOST_SHIFT | HOST_CONTROL));
    user_.Key(key, mods);
    if (mods & HOST_CONTROL) user_.KeyUp(HOST_KEY_CONTROL, mods & HOST_SHIFT);
    if (mods & HOST_SHIFT) user_.KeyUp(HOST_KEY_SHIFT, 0);
    ASSERT_TRUE(user_.Play());
  }
  void Copy() { Press(HOST_KEY_INSERT, HOST_CONTROL); }
  void Paste() { Press(HOST_KEY_INSERT, HOST_SHIFT); }

  BlockNum AddBox(int x, int y, int w, int h) {
    return MakeDefaultNode(page_, TEMPLATE_BOX, x, y, w, h, 2);
  }
  std::filesystem::path Temp(const char* name) const { return drive_ / name; }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
  ScriptedUser user_;
};

TEST_F(ClipboardX11Test, TextGoesBothWaysAndTooMuchTextChangesNothing) {
  const BlockNum node = AddBox(150, 150, 300, 80);
  // The literal is split because a hex escape takes in every hex digit after it: "\xABb" would be
  // read as one number. The editor holds one byte per character and \r for line ends, while xclip
  // sees UTF-8 and \n.
  EditText(node,
           "a\xAB"
           "b\xBB\rc");
  Copy();
  ASSERT_EQ(Xclip({"-o", "-t", "UTF8_STRING"}, "", Temp("out.txt")), 0);
  EXPECT_EQ(FileBytes(Temp("out.txt")), "a\u00ABb\u00BB\nc");

  std::ofstream(Temp("in.txt"), std::ios::binary) << "x\u00ABy\u00BB\nz";
  ASSERT_EQ(Xclip({"-i", "-t", "UTF8_STRING"}, Temp("in.txt")), 0);
  EXPECT_FALSE(scrapIsCurrent);
  // Selects the whole text so that the paste replaces it, and the result can be compared with the
  // pasted string alone.
  SetTextSelection(0, TextLength(textEditing), textEditing);
  Paste();
  EXPECT_EQ(EditedText(), "x\xABy\xBB\rz");

  // 40000 bytes with no terminating zero: nothing usable.
  std::ofstream(Temp("long.txt"), std::ios::binary) << std::string(40000, 'q');
  ASSERT_EQ(Xclip({"-i", "-t", "UTF8_STRING"}, Temp("long.txt")), 0);
  // A copy of the bytes, taken after the put but before the paste, so the comparison below shows
  // what the paste itself did to the scrap.
  const std::string before(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength());
  SetTextSelection(0, 0, textEditing);
  Paste();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextScrapBytes()), TextScrapLength()),
            before);
}

TEST_F(ClipboardX11Test, PicturesGoBothWays) {
  PixelBuffer image;
  image.width = 40;
  image.height = 30;
  image.pixels.assign(40 * 30, 0xFF0000FFu);
  ASSERT_TRUE(SavePng(image, Temp("blue.png").c_str()));
  ASSERT_EQ(Xclip({"-i", "-t", "image/png"}, Temp("blue.png")), 0);
  EXPECT_FALSE(scrapIsCurrent);
  ASSERT_TRUE(user_.Move(300, 200).Play());
  Paste();
  // The test adds no node of its own, so the page's first child is the pasted picture.
  const BlockNum picture = FirstChild(PageStub(page_, NODE_STUB));
  ASSERT_NE(picture, 0);
  EXPECT_EQ(GetBlockField(picture, SEL_SHAPE), SHAPE_PICTURE);
  EXPECT_EQ(CoordToInt(GetBlockField(picture, SEL_WIDTH)), 40);
  EXPECT_EQ(CoordToInt(GetBlockField(picture, SEL_HEIGHT)), 30);
  ASSERT_TRUE(Run());
  const PixelBuffer screen = GrabWindowClient(record_->window);
  const Rect& area = record_->port.portArea;
  const int cx = CoordToInt(GetBlockField(picture, SEL_CENTER_X));
  const int cy = CoordToInt(GetBlockField(picture, SEL_CENTER_Y));
  // Subtracting the corner of portArea turns page coordinates into window pixels: with left at 10,
  // a centre at x 300 is read from column 290. The mask drops the top byte, leaving 0x0000FF of
  // the 0xFF0000FF put in.
  EXPECT_EQ(screen.At(cx - area.left, cy - area.top) & 0xFFFFFF, 0x0000FFu);

  SetCurrentObject(picture, 0);
  ASSERT_TRUE(Run());
  Copy();
  ASSERT_EQ(Xclip({"-o", "-t", "image/png"}, "", Temp("out.png")), 0);
  PixelBuffer back;
  ASSERT_TRUE(LoadImageFile(Temp("out.png").c_str(), &back));
  EXPECT_EQ(back.width, 40);
  EXPECT_EQ(back.height, 30);
  // The middle of the 40 by 30 picture.
  EXPECT_EQ(back.At(20, 15) & 0xFFFFFF, 0x0000FFu);
  // Asks for a second format from the same copy, with no new Copy() in between.
  ASSERT_EQ(Xclip({"-o", "-t", "image/wmf"}, "", Temp("out.wmf")), 0);
  const std::string command = "wmf2svg -o '" + Temp("out.svg").string() + "' '" +
                              Temp("out.wmf").string() + "' >/dev/null 2>&1";
  // Needs wmf2svg on the path; the shell returns a nonzero status if it can't be found. The next
  // check makes sure that SVG was really written.
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(FileBytes(Temp("out.svg")).find("<svg"), std::string::npos);
}

}  // namespace
