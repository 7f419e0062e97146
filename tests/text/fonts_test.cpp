// Fonts in the running editor: the font table built from the reference device, the
// Text Attributes dialog answered through its controls, texts keeping their faces
// when Use Screen Fonts switches, and font indices a diagram from another machine
// holds.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "edit/edit.h"
#include "files/files.h"
#include "platform/fonts.h"
#include "platform/testing.h"
#include "tests/objects/dialog_steps.h"
#include "tests/pages/pages_fixture.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

constexpr int kQtF2 = 0x01000031;
constexpr int kQtF6 = 0x01000035;
constexpr int16_t kTextMenu = 6;

enum : uint16_t {
  kOk = 1,
  kChangeCurrent = 4,
  kSetFuture = 5,
  kBold = 9,
  kItalic = 10,
  kFontList = 19,
  kSizeList = 20,
  kSizeEdit = 21,
  kBitmapVector = 27,
  kDeviceName = 26,
};

DeviceFace Vector(const char* face) {
  DeviceFace f;
  f.face = face;
  return f;
}

DeviceFace Bitmap(const char* face, std::vector<int16_t> sizes) {
  DeviceFace f;
  f.face = face;
  f.bitmap = true;
  f.scalable = false;
  f.pointSizes = std::move(sizes);
  return f;
}

class FontsTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }
  void TearDown() override {
    ClearTestDeviceFaces();
    PagesTest::TearDown();
  }

  void SetDeviceLine(const std::string& line) {
    WriteFile(drive_ / "WINDOWS/WIN.INI",
              "[windows]\r\ndevice=" + line + "\r\n[Zozadi]\r\nCacheSize=0\r\n");
  }
  // WIN.INI changed on disk, as the frame hears of it.
  void ProfileChanged() {
    PostMessage(frameWindow, MSG_PROFILE_CHANGE, 0, 0);
    ASSERT_TRUE(Run());
  }

  void Key(int qtKey, uint32_t mods = 0, const char* text = nullptr) {
    TestHostKey(qtKey, mods, 0, text, true);
    TestHostKey(qtKey, mods, 0, text, false);
    ASSERT_TRUE(Run());
  }
  void TypeKeys(const std::string& s) {
    for (char c : s) {
      const char text[2] = {c, 0};
      Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c, 0, text);
    }
  }
  // A box made as Ctrl+F6 makes it, holding `text` typed into it.
  BlockNum TextBox(const std::string& text) {
    SetBoxDefaults("200", "60");
    TestHostKey(HOST_KEY_CONTROL, HOST_CONTROL, 0, nullptr, true);
    Key(kQtF6, HOST_CONTROL);
    TestHostKey(HOST_KEY_CONTROL, 0, 0, nullptr, false);
    EXPECT_TRUE(Run());
    const BlockNum box = currentObject;
    if (!textMode) Key(kQtF2);
    TypeKeys(text);
    return box;
  }
  void TextOff() {
    if (textMode) Key(kQtF2);
  }

  static TextRecord* RecordOf(BlockNum object) {
    return text_internal::Record(static_cast<Handle>(GetBlockField(object, SEL_TEXT)));
  }
  static int16_t FontOf(BlockNum object) { return RecordOf(object)->font; }
  static std::string FaceOf(int16_t font) {
    const auto* e = static_cast<const FontEntry*>(MemLock(fontTable.entries));
    std::string face = font >= 0 && font < fontTable.count ? e[font].face : "<none>";
    MemUnlock(fontTable.entries);
    return face;
  }
  static std::vector<std::string> Faces() {
    std::vector<std::string> faces;
    for (int16_t i = 0; i < fontTable.count; ++i)
      faces.push_back(FaceOf(i));
    return faces;
  }

  // Text Attributes chosen from the Text menu, answered by `steps`.
  void RunDialog(std::vector<DialogStep> steps) {
    AnswerNextDialog(std::move(steps));
    ASSERT_TRUE(ChooseMenuItem(kTextMenu, "Attributes..."));
    ASSERT_TRUE(Run());
  }
  static DialogStep ChooseFont(const char* face) {
    return [face](DialogHandle) {
      const std::vector<std::string> entries = Shown(kFontList).entries;
      for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == face) {
          EXPECT_TRUE(TestChooseDialogListEntry(kFontList, static_cast<int>(i), false));
          return;
        }
      ADD_FAILURE() << "no face " << face;
    };
  }

  WindowRecord* Window() const {
    return &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
  }
  PixelBuffer Repainted() {
    InvalidateRect(Window()->window, nullptr, true);
    EXPECT_TRUE(Run());
    return GrabWindowClient(Window()->window);
  }
  int DarkPixels(const PixelBuffer& image, const Rect& r) const {
    const Rect& area = Window()->port.portArea;
    int n = 0;
    for (int y = r.top - area.top; y < r.bottom - area.top; ++y)
      for (int x = r.left - area.left; x < r.right - area.left; ++x)
        if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
            (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF)
          ++n;
    return n;
  }
  // The horizontal extent of the dark pixels inside r.
  int InkWidth(const PixelBuffer& image, const Rect& r) const {
    const Rect& area = Window()->port.portArea;
    int least = 1 << 30, most = -1;
    for (int y = r.top - area.top; y < r.bottom - area.top; ++y)
      for (int x = r.left - area.left; x < r.right - area.left; ++x)
        if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
            (image.At(x, y) & 0xFFFFFF) != 0xFFFFFF) {
          least = std::min(least, x);
          most = std::max(most, x);
        }
    return most < 0 ? 0 : most - least + 1;
  }

  static std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Save(const char* name) {
    int16_t file = 0;
    ASSERT_EQ(FileCreate(name), FILE_OK);
    ASSERT_EQ(FileOpen(name, &file), FILE_OK);
    ASSERT_EQ(WriteDiagram(file), 1);
    FileClose(file);
  }

  BlockNum page_ = 0;
};

// The table: the classic faces first in their fixed order, then the device's others
// by name. A device line that is empty or names no printer gives the display's
// faces and switches Use Screen Fonts on.
TEST_F(FontsTest, TheTableFollowsTheReferenceDeviceAndNoPrinterMeansScreenFonts) {
  // A device face and its bold variant, which can be had by asking for bold: one entry.
  DeviceFace resident = Vector("Resident"), residentBold = Vector("Resident");
  resident.device = residentBold.device = residentBold.bold = true;
  SetTestDeviceFaces("PDF",
                     {Vector("Zeta"), residentBold, Vector("Alpha"), Vector("Helv"), resident});
  SetTestDeviceFaces("display", {Vector("Screen Face")});
  const std::vector<std::string> classic = {"System", "Helv",   "Tms Rmn", "Courier",
                                            "Modern", "Script", "Roman"};
  const struct {
    const char* line;
    bool screenFonts;
    std::vector<std::string> after;
    const char* shown;
  } cases[] = {
      {"PDF,PDF,FILE:", false, {"Alpha", "Resident", "Zeta"}, "Device: PDF"},
      {"", true, {"Screen Face"}, "Device: Display"},
      {"Nobody,NOSUCH,LPT9:", true, {"Screen Face"}, "Device: Display"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SetUseScreenFonts(false);
    SetPrintSettingsWord(PRINT_USE_SCREEN_FONTS, 0);
    SetDeviceLine(c.line);
    ProfileChanged();
    EXPECT_EQ(useScreenFonts, c.screenFonts);
    EXPECT_EQ(PrintSettingsWord(PRINT_USE_SCREEN_FONTS) != 0, c.screenFonts);
    std::vector<std::string> expected = classic;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Faces(), expected);
    EXPECT_EQ(CurrentTextAttributes.font, 1);  // "Helv", the system's variable-pitch face
    std::string shown;
    RunDialog({[&](DialogHandle) { shown = Shown(kDeviceName).text; }});
    EXPECT_EQ(shown, c.shown);
  }
}

// A bitmap face offers each of its sizes once, and no typed size; a vector face 6 to
// 30 points in steps of 2, and any typed size, which the text then has.
TEST_F(FontsTest, SizeListsOfBitmapAndVectorFaces) {
  SetTestDeviceFaces("PDF", {Bitmap("Fixed Bitmap", {12, 10, 12, 10}), Vector("DejaVu Sans")});
  ProfileChanged();
  const BlockNum box = TextBox("sized");
  const struct {
    const char* face;
    std::vector<std::string> sizes;
    bool typed;
    const char* kind;
  } cases[] = {
      {"Fixed Bitmap", {"10", "12"}, false, "Bitmap Font"},
      {"DejaVu Sans",
       {"6", "8", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30"},
       true,
       "Vector Font"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    TestDialogItem sizes, edit, kind;
    RunDialog({ChooseFont(c.face), [&](DialogHandle) {
                 sizes = Shown(kSizeList);
                 edit = Shown(kSizeEdit);
                 kind = Shown(kBitmapVector);
                 EXPECT_TRUE(TestClickDialogItem(2));
               }});
    EXPECT_EQ(sizes.entries, c.sizes);
    EXPECT_EQ(edit.enabled, c.typed);
    EXPECT_EQ(kind.text, c.kind);
  }
  RunDialog({ChooseFont("DejaVu Sans"), ::Type(kSizeEdit, "11"), Click(kOk)});
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FaceOf(FontOf(box)), "DejaVu Sans");
  EXPECT_EQ(GetBlockField(box, SEL_TEXT_SIZE), 11);
  EXPECT_EQ(int{RecordOf(box)->size}, 11);

  // Size 0 is refused and the dialog stays open.
  bool stillUp = false;
  RunDialog({::Type(kSizeEdit, "0"), Click(kOk),
             [&](DialogHandle) { stillUp = TestDialogCaption() == "Text Attributes"; }, Click(2)});
  EXPECT_TRUE(stillUp);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Font Size can't be zero"});
  EXPECT_EQ(GetBlockField(box, SEL_TEXT_SIZE), 11);
}

// Bold through the dialog: the text is bold and drawn wider and darker; a face that
// realises bold as its regular weight leaves the text without bold.
TEST_F(FontsTest, BoldFromTheDialogAndAFaceThatRealisesBoldAsRegular) {
  DeviceFace regularOnly = Vector("DejaVu Serif");
  regularOnly.boldRealizable = false;
  SetTestDeviceFaces("PDF", {Vector("DejaVu Sans"), regularOnly});
  ProfileChanged();
  const struct {
    const char* face;
    uint8_t style;
  } cases[] = {{"DejaVu Sans", 1}, {"DejaVu Serif", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.face);
    const BlockNum box = TextBox("Heavy words here");
    TextOff();
    RunDialog({ChooseFont(c.face), Click(kOk)});
    SetCurrentObject(0, 0);
    const Rect view = RecordOf(box)->view;
    const PixelBuffer plain = Repainted();
    EXPECT_EQ(RecordOf(box)->style, 0);
    SetCurrentObject(box, 0);
    RunDialog({Click(kBold), [](DialogHandle) { EXPECT_EQ(Shown(kBold).check, 1); }, Click(kOk)});
    EXPECT_EQ(RecordOf(box)->style, c.style);
    EXPECT_EQ(FaceOf(FontOf(box)), c.face);
    SetCurrentObject(0, 0);
    const PixelBuffer bold = Repainted();
    if (c.style) {
      EXPECT_GT(InkWidth(bold, view), InkWidth(plain, view));
      EXPECT_GT(DarkPixels(bold, view), DarkPixels(plain, view) * 11 / 10);
    } else {
      EXPECT_EQ(bold.pixels, plain.pixels);
    }
  }
}

// With a group formed the dialog changes every member's text and no other; "Set For
// Future Objects" gives new texts the attributes, and the diagram carries them.
TEST_F(FontsTest, TheDialogChangesTheGroupsTextsAndFutureOnes) {
  const BlockNum a = TextBox("one");
  const BlockNum b = TextBox("two");
  const BlockNum other = TextBox("three");
  TextOff();
  const BlockNum members[] = {a, b};
  SetGroup(members, 2);
  SetGroupMode(true);
  ASSERT_TRUE(Run());
  RunDialog({[](DialogHandle) {
               EXPECT_EQ(Shown(kChangeCurrent).text, "Change Group");
               EXPECT_EQ(Shown(kChangeCurrent).check, 1);
             },
             Click(kItalic), ::Type(kSizeEdit, "20"), Click(kSetFuture), Click(kOk)});
  for (BlockNum m : {a, b}) {
    EXPECT_EQ(RecordOf(m)->style, 2);
    EXPECT_EQ(GetBlockField(m, SEL_TEXT_SIZE), 20);
  }
  EXPECT_EQ(RecordOf(other)->style, 0);
  EXPECT_EQ(GetBlockField(other, SEL_TEXT_SIZE), 12);
  EXPECT_EQ(CurrentTextAttributes.style, 2);
  EXPECT_EQ(CurrentTextAttributes.size, 20);

  Save("C:\\FUTURE.DSD");
  CurrentTextAttributes.style = 0;
  CurrentTextAttributes.size = 12;
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_EQ(LoadFromFile("C:\\FUTURE.DSD", LOAD_OPEN_DIAGRAM), FILE_OK);
  EXPECT_EQ(CurrentTextAttributes.style, 2);
  EXPECT_EQ(CurrentTextAttributes.size, 20);
}

// Use Screen Fonts switched: every text stays in its face where the other device
// has it (at another index), classic faces keep their indices, and every page is
// cleaned up.
TEST_F(FontsTest, SwitchingScreenFontsKeepsFacesAndCleansUpEveryPage) {
  // Faces the pinned test fonts realise as themselves.
  SetTestDeviceFaces("PDF", {Vector("DejaVu Serif"), Vector("DejaVu Sans")});
  SetTestDeviceFaces("display",
                     {Vector("DejaVu Serif"), Vector("DejaVu Sans Mono"), Vector("DejaVu Sans")});
  ProfileChanged();
  const BlockNum classic = TextBox("classic");
  const BlockNum serif = TextBox("serif");
  TextOff();
  RunDialog({ChooseFont("DejaVu Serif"), Click(kOk)});
  ASSERT_EQ(FontOf(serif), 8);
  ASSERT_EQ(FontOf(classic), 1);
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  const std::vector<BlockNum> pages = PageListOrder();
  ASSERT_EQ(pages.size(), 2u);

  for (bool screen : {true, false}) {
    SCOPED_TRACE(screen);
    for (BlockNum p : pages)
      SetBlockField(p, SEL_PAGE_CLEANED, 0);
    SetPrintSettingsWord(PRINT_USE_SCREEN_FONTS, screen ? 1 : 0);
    ApplyPrintSettings();
    ASSERT_TRUE(Run());
    EXPECT_EQ(useScreenFonts, screen);
    EXPECT_EQ(FontOf(serif), screen ? 9 : 8);
    EXPECT_EQ(FaceOf(FontOf(serif)), "DejaVu Serif");
    EXPECT_EQ(FontOf(classic), 1);
    for (BlockNum p : pages)
      EXPECT_EQ(GetBlockField(p, SEL_PAGE_CLEANED), 1);
  }
}

// A diagram whose text holds a font index beyond this machine's table opens, draws
// in the default face and is saved with the same index.
TEST_F(FontsTest, AFontIndexBeyondTheTableDrawsInTheDefaultFaceAndIsKept) {
  const BlockNum box = TextBox("From elsewhere");
  TextOff();
  SetCurrentObject(0, 0);
  const PixelBuffer inDefault = Repainted();
  RecordOf(box)->font = 300;
  CurrentTextAttributes.font = 301;
  Save("C:\\AWAY.DSD");
  const std::string saved = FileBytes(drive_ / "AWAY.DSD");
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_EQ(LoadFromFile("C:\\AWAY.DSD", LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  ASSERT_EQ(currentPage, page_);
  const BlockNum opened = FirstChild(PageStub(page_, NODE_STUB));
  ASSERT_NE(opened, 0);
  EXPECT_EQ(FontOf(opened), 300);
  EXPECT_EQ(CurrentTextAttributes.font, 301);
  EXPECT_EQ(Repainted().pixels, inDefault.pixels);
  // The dialog shows the default face for it.
  int selection = -1;
  SetCurrentObject(opened, 0);
  RunDialog({[&](DialogHandle) { selection = Shown(kFontList).selection; }});
  EXPECT_EQ(selection, fontTable.defaultEntry);
  SetCurrentObject(0, 0);
  Save("C:\\AGAIN.DSD");
  // The text's entry (its header, font index included, and its bytes) as first saved.
  const auto entry = [](const std::string& bytes) {
    const size_t at = bytes.find("From elsewhere");
    return at == std::string::npos || at < 16 ? std::string() : bytes.substr(at - 16, 30);
  };
  const std::string again = FileBytes(drive_ / "AGAIN.DSD");
  ASSERT_FALSE(entry(saved).empty());
  EXPECT_TRUE(entry(again) == entry(saved));
  EXPECT_NE(entry(saved).find(std::string("\x2C\x01", 2)), std::string::npos);  // 300
}

}  // namespace
