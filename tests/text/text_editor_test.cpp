// Texts in the running editor, typed and clicked as a user does: text display on
// with a box current, typing, the caret keys, Backspace and Control+D, a double
// click, the text box scroll bar, labels that grow and vanish, and a texted
// diagram saved and opened again.
#include <string>
#include <vector>

#include "editor/status.h"
#include "files/files.h"
#include "objects/objects.h"
#include "platform/app.h"
#include "platform/caret.h"
#include "platform/testing.h"
#include "store/store_state.h"
#include "tests/pages/pages_fixture.h"
#include "tests/shell/scripted_user.h"
#include "text/text.h"
#include "text/text_internal.h"

namespace {

constexpr int kQtF2 = 0x01000031;
constexpr int kQtF6 = 0x01000035;
constexpr int kQtBackspace = 0x01000003;
constexpr int kQtHome = 0x01000010;
constexpr int kQtLeft = 0x01000012;
constexpr int kQtUp = 0x01000013;
constexpr int kQtRight = 0x01000014;
constexpr int kQtDown = 0x01000015;
constexpr int16_t kCreateMenu = 2;

class TextEditorTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    InitDefaultAttributes();
    page_ = MakePages(1)[0];
    ASSERT_NE(page_, 0);
  }

  WindowRecord* Window() const {
    return &PageWindowTable[GetBlockField(page_, SEL_PAGE_WINDOW) - 1];
  }

  void Key(int qtKey, uint32_t mods = 0, const char* text = nullptr) {
    TestHostKey(qtKey, mods, 0, text, true);
    TestHostKey(qtKey, mods, 0, text, false);
    ASSERT_TRUE(Run());
  }
  void Control(bool down) {
    TestHostKey(HOST_KEY_CONTROL, down ? uint32_t{HOST_CONTROL} : 0u, 0, nullptr, down);
    ASSERT_TRUE(Run());
  }
  void ControlKey(char letter) {
    Control(true);
    const char text[2] = {static_cast<char>(letter - 'A' + 1), 0};
    Key(letter, HOST_CONTROL, text);
    Control(false);
  }
  // Each character as its key, a return as the Return key.
  void Type(const std::string& s) {
    for (char c : s) {
      if (c == '\r') {
        Key(HOST_KEY_RETURN, 0, "\r");
        continue;
      }
      const char text[2] = {c, 0};
      const int qt = c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
      Key(qt, 0, text);
    }
  }

  // A box made as Ctrl+F6 makes it, of the page defaults' size (points).
  BlockNum NewBox(const char* width = "120", const char* height = "60") {
    SetBoxDefaults(width, height);
    Control(true);
    Key(kQtF6, HOST_CONTROL);
    Control(false);
    return currentObject;
  }

  std::string Text() const {
    if (!textEditing) return "<none>";
    return std::string(reinterpret_cast<const char*>(TextBytes(textEditing)),
                       TextLength(textEditing));
  }
  int Sel(int which) const {
    const TextRecord* r = text_internal::Record(textEditing);
    return which == 0 ? r->selStart : r->selEnd;
  }
  static Rect TextView(BlockNum object) {
    auto h = static_cast<Handle>(GetBlockField(object, SEL_TEXT));
    return text_internal::Record(h)->view;
  }

  // Pixels that are not white inside a page rectangle of the window.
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
  PixelBuffer Grab() const { return GrabWindowClient(Window()->window); }
  // The window painted anew from the tree.
  PixelBuffer Repainted() {
    InvalidateRect(Window()->window, nullptr, true);
    EXPECT_TRUE(Run());
    return Grab();
  }

  // The window a record draws into (a packed field, read by value).
  static uint32_t WindowOf(Handle record) {
    const uint32_t window = text_internal::Record(record)->window;
    return window;
  }
  // The width of a line of the record's font, as the engine measures it.
  static int TextWidth(const TextRecord*, const std::string& line) {
    const text_internal::WidthTable* table = text_internal::WidthsOf(textEditing);
    Fixed sum = 0;
    for (char c : line)
      sum += table->widths[static_cast<uint8_t>(c)];
    return sum >> 16;
  }

  std::vector<BlockNum> Nodes() const {
    std::vector<BlockNum> nodes;
    for (BlockNum n = FirstChild(PageStub(page_, NODE_STUB)); n; n = NextSibling(n))
      nodes.push_back(n);
    return nodes;
  }

  // A label made with the Label tool by a click at page point (h, v).
  BlockNum ClickLabel(int h, int v) {
    EXPECT_TRUE(ChooseMenuItem(kCreateMenu, "Label"));
    EXPECT_TRUE(Run());
    ScriptedUser user;
    user.Attach(Window());
    user.Click(h, v);
    EXPECT_TRUE(user.Play());
    return currentObject;
  }

  BlockNum page_ = 0;
};

TEST_F(TextEditorTest, TurningTextOnWithABoxCurrentAndTypingShowsTheTextInTheBox) {
  const BlockNum box = NewBox();
  ASSERT_NE(box, 0);
  Rect inside;
  GetBlockRect(box, &inside);
  RectInset(&inside, 3, 3);
  EXPECT_EQ(DarkPixels(Repainted(), inside), 0);

  Key(kQtF2);
  EXPECT_TRUE(textMode);
  ASSERT_NE(textEditing, 0u);
  const Rect view = TextView(box);
  Type("Hello world");
  EXPECT_EQ(Text(), "Hello world");
  EXPECT_EQ(Sel(0), 11);
  EXPECT_TRUE(DiagramChanged);
  const PixelBuffer typed = Grab();
  EXPECT_GT(DarkPixels(typed, view), 40);
  // What typing drew is what drawing the page anew gives.
  EXPECT_EQ(typed.pixels, Repainted().pixels);

  Key(kQtF2);
  EXPECT_FALSE(textMode);
  EXPECT_EQ(textEditing, 0u);
  // The text stays, drawn with the box when editing is off.
  EXPECT_GT(DarkPixels(Repainted(), view), 40);
}

TEST_F(TextEditorTest, CaretKeysBackspaceControlDAndADoubleClickEditAsTheUserExpects) {
  const BlockNum box = NewBox("200", "60");
  Key(kQtF2);
  Type("Hello world");
  Key(kQtLeft);
  Key(kQtLeft);
  EXPECT_EQ(Sel(1), 9);
  Key(kQtBackspace);  // the byte before the caret
  EXPECT_EQ(Text(), "Hello wold");
  ControlKey('D');  // the byte after it
  EXPECT_EQ(Text(), "Hello wod");
  EXPECT_EQ(Sel(0), 8);
  Key(kQtRight);
  EXPECT_EQ(Sel(1), 9);
  Key(kQtRight);  // not beyond the end
  EXPECT_EQ(Sel(1), 9);
  Key(kQtHome, HOST_CONTROL);
  ControlKey('A');
  EXPECT_EQ(Sel(1), 0);
  Key(kQtBackspace);  // at offset 0: nothing
  EXPECT_EQ(Text(), "Hello wod");

  // A double click on the first word selects it; typing replaces it.
  const Point first = TextCaretPoint(2, textEditing);
  ScriptedUser user;
  user.Attach(Window());
  // Two clicks in quick succession, each released before the next press.
  user.Click(first.h, first.v + 4);
  user.Click(first.h, first.v + 4);
  ASSERT_TRUE(user.Play());
  EXPECT_EQ(Sel(0), 0);
  EXPECT_EQ(Sel(1), 5);
  Type("X");
  EXPECT_EQ(Text(), "X wod");

  // Up and Down keep the distance from the line start.
  ControlKey('E');
  Type("\rabc");
  EXPECT_EQ(Sel(1), 9);
  Key(kQtUp);
  EXPECT_EQ(Sel(1), 3);
  Key(kQtDown);
  EXPECT_EQ(Sel(1), 9);
  EXPECT_EQ(GetBlockField(box, SEL_TEXT), static_cast<int32_t>(textEditing));
}

// A fast double click: both clicks are waiting together when the editor looks, so
// the first click's tracking must stop at its release and leave the second press to
// be seen as the double click.
TEST_F(TextEditorTest, ADoubleClickQueuedAtOnceSelectsTheWord) {
  NewBox("200", "60");
  Key(kQtF2);
  Type("Hello world");
  const Point inWorld = TextCaretPoint(8, textEditing);
  ScriptedUser user;
  user.Attach(Window());
  user.DoubleClick(inWorld.h, inWorld.v + 4);
  ASSERT_TRUE(user.Play());
  EXPECT_EQ(Sel(0), 6);
  EXPECT_EQ(Sel(1), 11);
  Type("X");
  EXPECT_EQ(Text(), "Hello X");
}

// Whatever ends the editing of a text lets its block be swapped out again, and a
// record freed while it is edited leaves the engine holding nothing of it.
TEST_F(TextEditorTest, EditingEndsCleanlyWhenTheEditedObjectOrItsPageGoes) {
  // Deleting the edited node.
  const BlockNum box = NewBox("200", "60");
  Key(kQtF2);
  Type("Hi");
  ASSERT_EQ(g_store.pinned, box);
  ASSERT_TRUE(DeleteNode(box, DELETE_NO_ASK));
  EXPECT_EQ(textEditing, 0u);
  EXPECT_EQ(g_store.pinned, 0);
  EXPECT_EQ(text_internal::State().active, 0u);

  // Deleting the page whose node's text is edited, then typing on.
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "New Page"));
  ASSERT_TRUE(Run());
  const BlockNum page = currentPage;
  ASSERT_TRUE(textMode);  // still on: the new box's text opens at once
  NewBox("200", "60");
  Type("Doomed");
  ASSERT_NE(textEditing, 0u);
  AnswerNextMessageBox("Yes");
  DeletePage(page);
  ASSERT_TRUE(Run());
  EXPECT_FALSE(IsListedPage(page));
  EXPECT_EQ(textEditing, 0u);
  EXPECT_EQ(g_store.pinned, 0);
  EXPECT_EQ(text_internal::State().active, 0u);
  Type("x");
  Key(kQtLeft);
}

// Typing over a reference: bytes are ignored and Backspace beeps while the caret or
// selection is on it, and Backspace right after it is ignored.
TEST_F(TextEditorTest, TypingDoesNotBreakAReference) {
  NewBox("200", "60");
  Key(kQtF2);
  Type("see ");
  const uint8_t reference[] = {0xAB, 0xAB, '1', '2', 0xBB, 0xBB};
  ASSERT_TRUE(TextInsert(reference, 6, textEditing));
  Type(" end");
  const std::string text = Text();
  const struct {
    int start, end;  // the selection
    const char* keys;
    bool beeps;
    const char* result;
  } cases[] = {
      {7, 7, "x", false, nullptr},     // the caret inside the reference
      {7, 7, "\b", true, nullptr},     // Backspace there beeps
      {2, 8, "x", false, nullptr},     // a range over the reference
      {10, 10, "\b", false, nullptr},  // just after its markers: ignored
      {14, 14, "!", false,
       "see \xAB\xAB"
       "12\xBB\xBB end!"},
      {3, 3, "\b", false,
       "se \xAB\xAB"
       "12\xBB\xBB end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + c.keys);
    SetTextSelection(0, TextLength(textEditing), textEditing);
    TextInsert(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int16_t>(text.size()),
               textEditing);
    SetTextSelection(static_cast<int16_t>(c.start), static_cast<int16_t>(c.end), textEditing);
    const int beeps = BeepCount();
    if (c.keys[0] == '\b')
      Key(kQtBackspace);
    else
      Type(c.keys);
    EXPECT_EQ(BeepCount() - beeps, c.beeps ? 1 : 0);
    EXPECT_EQ(Text(), c.result ? c.result : text);
  }
}

// The Drag command while a text is edited moves the text inside its box, not the box.
TEST_F(TextEditorTest, DraggingWhileATextIsEditedMovesTheTextInsideItsBox) {
  const BlockNum box = NewBox("200", "80");
  Key(kQtF2);
  Type("Hello");
  const Rect view = TextView(box);
  const Rect destination = text_internal::Record(textEditing)->destination;
  const Coord cx = GetBlockField(box, SEL_CENTER_X), cy = GetBlockField(box, SEL_CENTER_Y);
  ASSERT_TRUE(ChooseMenuItem(3, "Drag"));
  ASSERT_TRUE(Run());
  const int h = (view.left + view.right) / 2, v = (view.top + view.bottom) / 2;
  ScriptedUser user;
  user.Attach(Window());
  user.Press(h, v).Move(h + 12, v + 6).Move(h + 10, v + 5).Release(h + 10, v + 5);
  ASSERT_TRUE(user.Play());
  EXPECT_EQ(GetBlockField(box, SEL_TEXT_DX), CoordFromInt(10));
  EXPECT_EQ(GetBlockField(box, SEL_TEXT_DY), CoordFromInt(5));
  EXPECT_EQ(GetBlockField(box, SEL_CENTER_X), cx);
  EXPECT_EQ(GetBlockField(box, SEL_CENTER_Y), cy);
  ASSERT_NE(textEditing, 0u);
  const TextRecord* r = text_internal::Record(textEditing);
  EXPECT_TRUE(RectEqual(r->view, view));
  EXPECT_EQ(r->destination.left, destination.left + 10);
  EXPECT_EQ(r->destination.top, destination.top + 5);
  EXPECT_EQ(Text(), "Hello");
  // What is on the screen is what drawing the page anew gives: no outline is left.
  const PixelBuffer shown = Grab();
  EXPECT_EQ(shown.pixels, Repainted().pixels);
}

// The caret and the text box scroll bar stay with their text when the page window
// scrolls under it.
TEST_F(TextEditorTest, TheCaretAndTheScrollBarFollowTheTextWhenThePageWindowScrolls) {
  textScrollBars = true;
  const BlockNum box = NewBox("200", "60");
  Key(kQtF2);
  Type("one\rtwo\rthree\rfour\rfive\rsix\rseven");
  ControlKey('A');  // the caret on the first line, in view
  ASSERT_TRUE(TextScrollBarShown());
  // Where the caret and the bar belong, in the window's client coordinates.
  const auto caretAt = [this] {
    const Point p = TextCaretPoint(Sel(1), textEditing);
    const Rect& area = Window()->port.portArea;
    return WinPoint{static_cast<int16_t>(p.h - area.left), static_cast<int16_t>(p.v - area.top)};
  };
  const auto barAt = [this, box] {
    const Rect view = TextView(box);
    const Rect& area = Window()->port.portArea;
    return WinPoint{static_cast<int16_t>(view.right - 18 - area.left),
                    static_cast<int16_t>(view.top + 3 - area.top)};
  };
  const auto expectInPlace = [&] {
    const CaretInfo caret = GetCaretInfo(Window()->window);
    EXPECT_TRUE(caret.shown);
    EXPECT_EQ(caret.rect.left, caretAt().x);
    EXPECT_EQ(caret.rect.top, caretAt().y);
    const WinRect bar = GetWindowRectInParent(text_internal::State().scrollBar);
    EXPECT_EQ(bar.left, barAt().x);
    EXPECT_EQ(bar.top, barAt().y);
  };
  expectInPlace();
  ScrollPageWindow(Window(), -15, -25);
  ASSERT_TRUE(Run());
  expectInPlace();
  JumpScroll(20, 10);
  ASSERT_TRUE(Run());
  expectInPlace();
}

// Next and Previous Object move from text to text while text display is on; Cleanup
// lays a text out again in the box its object's size now gives.
TEST_F(TextEditorTest, NextObjectOpensTheNextTextAndCleanupLaysTextsOutAgain) {
  const BlockNum first = NewBox();
  const BlockNum second = NewBox();
  ASSERT_TRUE(ChooseMenuItem(3, "Previous Object"));
  ASSERT_TRUE(Run());
  ASSERT_EQ(currentObject, first);
  Key(kQtF2);
  Type("first");
  ASSERT_TRUE(ChooseMenuItem(3, "Next Object"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, second);
  ASSERT_NE(textEditing, 0u);
  EXPECT_EQ(GetBlockField(second, SEL_TEXT), static_cast<int32_t>(textEditing));
  Type("second");
  ASSERT_TRUE(ChooseMenuItem(3, "Previous Object"));
  ASSERT_TRUE(Run());
  EXPECT_EQ(currentObject, first);
  EXPECT_EQ(Text(), "first");
  Key(kQtF2);

  // The second box twice as wide by its slots alone; Cleanup gives its text the room.
  const Rect before = TextView(second);
  SetBlockField(second, SEL_WIDTH, 2 * GetBlockField(second, SEL_WIDTH));
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Cleanup"));
  ASSERT_TRUE(Run());
  const Rect after = TextView(second);
  EXPECT_GT(after.right - after.left, before.right - before.left + 100);
  const auto record = static_cast<Handle>(GetBlockField(second, SEL_TEXT));
  EXPECT_TRUE(RectEqual(text_internal::Record(record)->view, after));
  EXPECT_EQ(text_internal::Record(record)->destination.left, after.left);
}

// Fit Box to Text: the box takes the text's width and height with its margins about
// its centre.
TEST_F(TextEditorTest, FitBoxToTextSizesTheBoxToItsTextAboutItsCentre) {
  const BlockNum box = NewBox("200", "80");
  Key(kQtF2);
  Type("Hello\rworld wide");
  const Coord cx = GetBlockField(box, SEL_CENTER_X), cy = GetBlockField(box, SEL_CENTER_Y);
  const TextRecord* r = text_internal::Record(textEditing);
  const int lineHeight = r->lineHeight;
  const int widest = TextWidth(r, "world wide");
  ASSERT_TRUE(ChooseMenuItem(6, "Fit Box to Text"));
  ASSERT_TRUE(Run());
  const int t = CoordToInt(GetBlockField(box, SEL_LINE_THICKNESS));
  EXPECT_EQ(GetBlockField(box, SEL_WIDTH), CoordFromInt(2 * t + widest + 5));
  EXPECT_EQ(GetBlockField(box, SEL_HEIGHT), CoordFromInt(2 * t + 2 * lineHeight + 4));
  EXPECT_EQ(GetBlockField(box, SEL_CENTER_X), cx);
  EXPECT_EQ(GetBlockField(box, SEL_CENTER_Y), cy);
  // Both lines still fit: the text is laid out in the new box as it was.
  EXPECT_EQ(text_internal::LineCount(textEditing), 2);
  EXPECT_EQ(Text(), "Hello\rworld wide");
}

// In group mode Fit Box to Text fits every member that has a text.
TEST_F(TextEditorTest, FitBoxToTextInGroupModeFitsEveryMemberWithAText) {
  const BlockNum a = NewBox("200", "80");
  Key(kQtF2);
  Type("one");
  const BlockNum b = NewBox("200", "80");
  Type("two words");
  const BlockNum bare = NewBox("200", "80");
  Key(kQtF2);
  const BlockNum members[] = {a, b, bare};
  SetGroup(members, 3);
  SetGroupMode(true);
  ASSERT_TRUE(Run());
  ASSERT_TRUE(ChooseMenuItem(6, "Fit Box to Text"));
  ASSERT_TRUE(Run());
  EXPECT_LT(GetBlockField(a, SEL_WIDTH), GetBlockField(b, SEL_WIDTH));
  EXPECT_LT(GetBlockField(b, SEL_WIDTH), CoordFromInt(100));
  EXPECT_LT(GetBlockField(a, SEL_HEIGHT), CoordFromInt(40));
  EXPECT_EQ(GetBlockField(bare, SEL_WIDTH), CoordFromInt(200));  // no text: left as it is
}

// A duplicate's text is its own, with the reference markers of the original left out;
// the texts follow their page's window as it closes and opens.
TEST_F(TextEditorTest, ADuplicatesTextIsItsOwnAndTextsFollowTheirPagesWindow) {
  const BlockNum box = NewBox();
  Key(kQtF2);
  Type("see ");
  const uint8_t reference[] = {0xAB, 0xAB, '1', '2', 0xBB, 0xBB};
  TextInsert(reference, 6, textEditing);
  Key(kQtF2);
  ASSERT_TRUE(ChooseMenuItem(5, "Duplicate"));
  ASSERT_TRUE(Run());
  const BlockNum copy = currentObject;
  ASSERT_NE(copy, box);
  const auto original = static_cast<Handle>(GetBlockField(box, SEL_TEXT));
  const auto copied = static_cast<Handle>(GetBlockField(copy, SEL_TEXT));
  ASSERT_NE(copied, 0u);
  ASSERT_NE(copied, original);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBytes(original)), TextLength(original)),
            "see \xAB\xAB"
            "12\xBB\xBB");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBytes(copied)), TextLength(copied)),
            "see 12");

  WindowRecord* shown = Window();
  const uint32_t window = WindowRecordId(shown);
  EXPECT_EQ(WindowOf(original), window);
  StorePageWindowState(page_, 0);  // as a reclaimed slot does
  EXPECT_EQ(WindowOf(original), 0u);
  EXPECT_EQ(WindowOf(copied), 0u);
  SetBlockField(page_, SEL_PAGE_WINDOW, PageWindowSlot(shown) + 1);
  SetPageTextWindows(page_, window);
  EXPECT_EQ(WindowOf(copied), window);
}

TEST_F(TextEditorTest, TheTextBoxScrollBarShowsOnlyForTallerBoxesWhoseTextOverflows) {
  textScrollBars = true;
  const struct {
    const char* height;
    bool bar;
  } cases[] = {{"27", false}, {"60", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    NewBox("100", c.height);
    Key(kQtF2);
    ASSERT_NE(textEditing, 0u);
    Type("one\rtwo\rthree\rfour\rfive\rsix");
    EXPECT_GT(
        text_internal::LineCount(textEditing) * text_internal::Record(textEditing)->lineHeight,
        TextView(currentObject).bottom - TextView(currentObject).top);
    EXPECT_EQ(TextScrollBarShown(), c.bar);
    if (c.bar) {
      // The bar's down arrow scrolls the text up by a line.
      const WindowHandle bar = text_internal::State().scrollBar;
      ScrollBarLayout layout;
      ASSERT_TRUE(GetScrollBarLayout(bar, BAR_VERT, &layout));
      const TextRecord* r = text_internal::Record(textEditing);
      const int before = r->view.top - r->destination.top;
      const WinPoint inBar = {
          static_cast<int16_t>((layout.downArrow.left + layout.downArrow.right) / 2),
          static_cast<int16_t>((layout.downArrow.top + layout.downArrow.bottom) / 2)};
      const WinPoint p = ClientToParent(Window()->window, ClientToParent(bar, inBar));
      TestClick(p.x, p.y);
      ASSERT_TRUE(Run());
      r = text_internal::Record(textEditing);
      EXPECT_EQ(r->view.top - r->destination.top, before + r->lineHeight);
      EXPECT_EQ(GetScrollPos(bar, BAR_VERT), before + r->lineHeight);
    }
    Key(kQtF2);
    EXPECT_FALSE(TextScrollBarShown());
  }
}

TEST_F(TextEditorTest, ALabelGrowsAsItIsTypedIntoKeepingItsTopLeftAndGoesWhenLeftEmpty) {
  const BlockNum label = ClickLabel(-100, -100);
  ASSERT_NE(label, 0);
  EXPECT_TRUE(textMode);
  ASSERT_NE(textEditing, 0u);
  EXPECT_EQ(GetBlockField(label, SEL_TEXT), static_cast<int32_t>(textEditing));
  Rect before;
  GetBlockRect(label, &before);
  EXPECT_EQ(before.left, -100);
  EXPECT_EQ(before.top, -100);
  Type("Hi");
  Rect small;
  GetBlockRect(label, &small);
  Type(" there");
  Rect wide;
  GetBlockRect(label, &wide);
  EXPECT_GT(wide.right, small.right);
  Type("\rsecond line");
  Rect tall;
  GetBlockRect(label, &tall);
  EXPECT_GT(tall.bottom, wide.bottom);
  for (const Rect& r : {small, wide, tall}) {
    EXPECT_EQ(r.left, -100);
    EXPECT_EQ(r.top, -100);
  }
  const Rect view = TextView(label);
  EXPECT_GT(DarkPixels(Grab(), view), 40);

  // Emptied and left: the label is deleted.
  for (int i = 0; i < 20; ++i)
    Key(kQtBackspace);
  EXPECT_EQ(Text(), "");
  Key(kQtF2);
  EXPECT_TRUE(Nodes().empty());
  EXPECT_EQ(currentObject, 0);

  // Never typed into: deleted as well; a box whose text was emptied only loses it.
  ClickLabel(0, 0);
  ASSERT_EQ(Nodes().size(), 1u);
  Key(kQtF2);
  if (textMode) Key(kQtF2);
  EXPECT_TRUE(Nodes().empty());
  const BlockNum box = NewBox();
  Key(kQtF2);
  Type("x");
  Key(kQtBackspace);
  Key(kQtF2);
  EXPECT_EQ(Nodes(), std::vector<BlockNum>{box});
  EXPECT_EQ(GetBlockField(box, SEL_TEXT), 0);
}

// Escape with the Label tool leaves it and turns text display off, the empty label
// going with the editing; the next label keeps text display as it then was.
TEST_F(TextEditorTest, EscapeWithTheLabelToolTurnsTextDisplayOff) {
  ASSERT_NE(ClickLabel(0, 0), 0);
  ASSERT_TRUE(textMode);
  Key(HOST_KEY_ESCAPE, 0, "\x1b");
  EXPECT_EQ(GetMode(), 0);
  EXPECT_FALSE(textMode);
  EXPECT_EQ(textEditing, 0u);
  EXPECT_TRUE(Nodes().empty());

  // With text display on before the tool, leaving the tool keeps it on.
  const BlockNum box = NewBox();
  Key(kQtF2);
  Type("kept");
  ClickLabel(0, 100);
  Type("label");
  ASSERT_TRUE(ChooseMenuItem(kPageMenu, "Cleanup"));  // another menu command leaves the tool
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetMode(), 0);
  EXPECT_TRUE(textMode);
  EXPECT_EQ(Nodes().size(), 2u);
  const auto kept = static_cast<Handle>(GetBlockField(box, SEL_TEXT));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBytes(kept)), TextLength(kept)), "kept");
}

// An empty label goes with the connectors attached to it.
TEST_F(TextEditorTest, AnEmptyLabelIsDeletedWithItsConnectors) {
  const BlockNum box = NewBox();
  const BlockNum label = ClickLabel(100, 100);
  ASSERT_NE(label, 0);
  Key(kQtF2);
  ASSERT_EQ(Nodes().size(), 1u);  // left empty once already
  const BlockNum again = ClickLabel(100, 100);
  ASSERT_NE(CreateConnector(&pageDefaults, page_, again, box), 0);
  ASSERT_TRUE(Run());
  ASSERT_EQ(currentObject, again);
  ASSERT_EQ(GetBlockField(again, SEL_TEXT), static_cast<int32_t>(textEditing));
  Key(kQtF2);
  EXPECT_EQ(Nodes(), std::vector<BlockNum>{box});
  EXPECT_EQ(FirstChild(PageStub(page_, CONNECTOR_STUB)), 0);
  EXPECT_EQ(currentObject, 0);
}

TEST_F(TextEditorTest, ATextedDiagramSavedAndOpenedDrawsTheSame) {
  NewBox("120", "60");
  Key(kQtF2);
  Type("Hello world");
  NewBox("100", "40");  // the next box: the text goes with the current object
  Type("second\rbox");
  const BlockNum label = ClickLabel(100, -200);
  ASSERT_NE(label, 0);
  Type("A label");
  Key(kQtF2);
  ASSERT_FALSE(textMode);
  SetCurrentObject(0, 0);  // no selection marks: an opened diagram has no current object
  const PixelBuffer before = Repainted();

  {
    int16_t file = 0;
    ASSERT_EQ(FileCreate("C:\\TEXTS.DSD"), FILE_OK);
    ASSERT_EQ(FileOpen("C:\\TEXTS.DSD", &file), FILE_OK);
    ASSERT_EQ(WriteDiagram(file), 1);
    FileClose(file);
  }
  CloseDiagram();
  ASSERT_TRUE(Run());
  ASSERT_EQ(FirstChild(RootStub(PAGE_LIST)), 0);
  ASSERT_EQ(LoadFromFile("C:\\TEXTS.DSD", LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  ASSERT_EQ(currentPage, page_);
  const PixelBuffer after = Repainted();
  ASSERT_EQ(after.width, before.width);
  EXPECT_EQ(after.pixels, before.pixels);
  if (after.pixels != before.pixels) {
    SavePng(before, "/tmp/text_before.png");
    SavePng(after, "/tmp/text_after.png");
  }
  EXPECT_GT(DarkPixels(after, TextView(label)), 40);
}

}  // namespace
