// Window messages becoming input events: MakeEvent over its message table, and the
// page window procedure fed through the real input path.
#include <vector>

#include "platform/keyboard.h"
#include "platform/queue.h"
#include "platform/scoped_change.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "tests/shell/shell_fixture.h"

namespace {

std::vector<InputEvent> g_events;
// What the window procedure told the dispatcher beside each event.
struct Beside {
  uint16_t message;
  bool titleBarFlag;
  bool closeFlag;
};
std::vector<Beside> g_beside;

// Records every event the dispatcher receives. Update events are answered here
// with a validation, as a redraw would, so that the queue runs dry.
void RecordEvent(const InputEvent& event) {
  g_events.push_back(event);
  g_beside.push_back({currentMessage.message, titleBarFlag, closeFlag});
  if (event.type != EV_UPDATE) return;
  if (WindowRecord* r = WindowRecordFromId(event.detail); r && r->window)
    ValidateRect(r->window, nullptr);
}

void ClearRecorded() {
  g_events.clear();
  g_beside.clear();
}

std::vector<InputEvent> EventsOfType(int16_t type) {
  std::vector<InputEvent> found;
  for (const InputEvent& e : g_events)
    if (e.type == type) found.push_back(e);
  return found;
}

// The characters of the key-down events recorded.
std::vector<int> KeyCharacters() {
  std::vector<int> chars;
  for (const InputEvent& e : EventsOfType(EV_KEY_DOWN))
    chars.push_back(static_cast<int>(e.detail & 0xFF));
  return chars;
}

uint32_t HostMods(bool shift, bool control) {
  return (shift ? uint32_t{HOST_SHIFT} : 0u) | (control ? uint32_t{HOST_CONTROL} : 0u);
}

// X11 key codes of the keys pressed here.
constexpr uint32_t kNativeShift = 50;
constexpr uint32_t kNativeControl = 37;
constexpr uint32_t kNativeComma = 59;
constexpr uint32_t kNativeEscape = 9;

class EventsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ClearRecorded();
    SetEventObserver(RecordEvent);
  }
  void TearDown() override {
    SetEventObserver(nullptr);
    ShellTest::TearDown();
  }

  // A page window in slot 0 at (40, 40), 500 x 400, with its paint answered.
  WindowRecord* OpenPage() {
    WindowRecord* record = OpenPageWindow(0, NewPage(), "One");
    EXPECT_NE(record, nullptr);
    EXPECT_TRUE(Run());
    ClearRecorded();
    return record;
  }

  // Shift and Control held or let go, as the host reports the keys.
  void HostModifiers(bool shift, bool control, bool down) {
    uint32_t mods = down ? HostMods(shift, control) : 0u;
    if (shift) TestHostKey(HOST_KEY_SHIFT, mods, kNativeShift, nullptr, down);
    if (control) TestHostKey(HOST_KEY_CONTROL, mods, kNativeControl, nullptr, down);
    ASSERT_TRUE(Run());
  }

  static Point Global(WindowHandle window, int16_t x, int16_t y) {
    WinPoint p = ClientToParent(window, {x, y});  // the frame's client area is global
    return {p.y, p.x};
  }
};

TEST_F(EventsTest, CharacterMessagesBecomeKeyEvents) {
  constexpr uint32_t kScanA = 0x1E << KEY_SCAN_CODE_SHIFT;
  struct Case {
    bool shiftControl;  // both held
    uint16_t c;
    uint32_t lParam;
    int16_t type;
    uint32_t detail;
    uint16_t mods;
  } cases[] = {
      {false, 27, 0, EV_KEY_DOWN, '.', MOD_ALT},
      {false, 'a', kScanA | 1, EV_KEY_DOWN, 0x1E00 | 'a', 0},
      {false, 'a', kScanA | KEY_BIT_RELEASE, EV_KEY_UP, 0x1E00 | 'a', 0},
      {false, 'a', KEY_BIT_ALT_CONTEXT, EV_KEY_DOWN, 'a', MOD_ALT},
      {false, '<', 0, EV_KEY_DOWN, '<', 0},
      {false, '>', 0, EV_KEY_DOWN, '>', 0},
      // From here on Shift and Control are held.
      {true, '<', 0, EV_KEY_DOWN, 171, MOD_SHIFT | MOD_CONTROL},
      {true, '>', 0x33 << KEY_SCAN_CODE_SHIFT, EV_KEY_DOWN, 0x3300 | 187, MOD_SHIFT | MOD_CONTROL},
      {true, ',', 0, EV_KEY_DOWN, ',', MOD_SHIFT | MOD_CONTROL},
      {true, 27, KEY_BIT_RELEASE, EV_KEY_UP, '.', MOD_ALT | MOD_SHIFT | MOD_CONTROL},
  };
  bool held = false;
  for (const Case& c : cases) {
    if (c.shiftControl && !held) {
      HostModifiers(true, true, true);
      held = true;
    }
    inputEvent.detail = 0xDEAD0000;
    MakeEvent(frameWindow, MSG_CHAR, c.c, static_cast<int32_t>(c.lParam));
    EXPECT_EQ(inputEvent.type, c.type) << c.c;
    EXPECT_EQ(inputEvent.detail, c.detail) << c.c;
    EXPECT_EQ(inputEvent.mods, c.mods) << c.c;
  }
}

TEST_F(EventsTest, MouseAndWindowMessagesFillTheRecord) {
  WindowRecord* record = OpenPage();
  WindowHandle w = record->window;
  const Point kLeftAsItWas = {-7, -9};
  const Point click = Global(w, 10, 20);
  WinPoint cursor = ClientToScreen(frameWindow, {300, 200});
  SetCursorPos(cursor);
  struct Case {
    uint16_t message;
    uint16_t wParam;
    int32_t lParam;
    int16_t type;
    Point pos;
  } cases[] = {
      {MSG_LBUTTON_DOWN, 0, MakeLong(10, 20), EV_MOUSE_DOWN, click},
      {MSG_LBUTTON_DOUBLE, 0, MakeLong(10, 20), EV_MOUSE_DOWN, click},
      {MSG_LBUTTON_UP, 0, MakeLong(10, 20), EV_MOUSE_UP, click},
      {MSG_MOUSE_MOVE, 0, MakeLong(10, 20), EV_NULL, click},
      {MSG_NC_LBUTTON_DOUBLE, HIT_SYSMENU, 0, EV_MOUSE_DOWN, Global(w, 1, 1)},
      {MSG_NC_LBUTTON_DOWN, HIT_CAPTION, 0, EV_MOUSE_DOWN, kLeftAsItWas},
      {MSG_VSCROLL, SCROLL_LINE_DOWN, 0, EV_MOUSE_DOWN, {200, 300}},
      {MSG_CLOSE, 0, 0, EV_MOUSE_DOWN, kLeftAsItWas},
      {MSG_PAINT, 0, 0, EV_UPDATE, kLeftAsItWas},
      {MSG_TIMER, 1, 0, EV_NULL, kLeftAsItWas},
  };
  for (const Case& c : cases) {
    inputEvent.pos = kLeftAsItWas;
    MakeEvent(w, c.message, c.wParam, c.lParam);
    EXPECT_EQ(inputEvent.type, c.type) << c.message;
    EXPECT_EQ(inputEvent.pos.v, c.pos.v) << c.message;
    EXPECT_EQ(inputEvent.pos.h, c.pos.h) << c.message;
    EXPECT_EQ(currentMessage.window, w);
    EXPECT_EQ(currentMessage.message, c.message);
    EXPECT_EQ(currentMessage.lParam, c.lParam);
  }
  MakeEvent(w, MSG_PAINT, 0, 0);
  EXPECT_EQ(WindowRecordFromId(inputEvent.detail), record);
  MakeEvent(w, MSG_ACTIVATE, 1, 0);
  EXPECT_EQ(inputEvent.type, EV_ACTIVATE);
  EXPECT_EQ(inputEvent.mods, 1);
  EXPECT_EQ(WindowRecordFromId(inputEvent.detail), record);

  // The handle is remembered in the record of the window's kind.
  WindowHandle spare = spareRecord.window;
  spareRecord.window = 0;
  MakeEvent(spare, MSG_ACTIVATE, 0, 0);
  EXPECT_EQ(spareRecord.window, spare);
  EXPECT_EQ(WindowRecordFromId(inputEvent.detail), &spareRecord);
  EXPECT_EQ(inputEvent.mods, 0);
}

TEST_F(EventsTest, ModifiersComeFromTheKeyboard) {
  HostModifiers(true, true, true);
  SetKeyToggled(KEY_CAPS_LOCK, true);
  MakeEvent(frameWindow, MSG_LBUTTON_DOWN, 0, 0);
  EXPECT_EQ(inputEvent.mods, MOD_SHIFT | MOD_CONTROL | MOD_CAPS_LOCK);
  HostModifiers(true, true, false);
  MakeEvent(frameWindow, MSG_LBUTTON_UP, 0, 0);
  EXPECT_EQ(inputEvent.mods, MOD_CAPS_LOCK);
}

TEST_F(EventsTest, MessagesForOtherWindowsAreNullEventsAtFourFour) {
  WindowRecord* record = OpenPage();
  // A live window that is not a child of the frame, and handles of no window.
  WindowHandle grandchild = CreateWindowIn("Page", "", STYLE_CHILD, 0, 0, 10, 10, record->window);
  ASSERT_NE(grandchild, 0);
  for (WindowHandle w : {grandchild, WindowHandle{0}, WindowHandle{0x7777}}) {
    inputEvent.type = EV_KEY_DOWN;
    MakeEvent(w, MSG_LBUTTON_DOWN, 0, MakeLong(100, 100));
    EXPECT_EQ(inputEvent.type, EV_NULL) << w;
    EXPECT_EQ(inputEvent.pos.v, 4) << w;
    EXPECT_EQ(inputEvent.pos.h, 4) << w;
  }
  EXPECT_TRUE(IsWindow(grandchild));
}

TEST_F(EventsTest, MenuCommandIsPendingWithTheChosenPoint) {
  currentMessage.time = 1234;
  currentMessage.point = {77, 88};
  MakeEvent(frameWindow, MSG_COMMAND, CMD_ABOUT, 0);
  EXPECT_EQ(inputEvent.type, EV_MOUSE_DOWN);
  EXPECT_EQ(inputEvent.pos.v, 1);
  EXPECT_EQ(inputEvent.pos.h, 1);
  EXPECT_TRUE(menuCommandPending);
  EXPECT_EQ(pendingCommand, CMD_ABOUT);
  EXPECT_EQ(currentMessage.message, MSG_COMMAND);
  EXPECT_EQ(currentMessage.wParam, CMD_ABOUT);
  EXPECT_EQ(currentMessage.time, 1234u);
  EXPECT_EQ(currentMessage.point.x, 77);
  EXPECT_EQ(currentMessage.point.y, 88);
}

// --- The page window procedure, through real input ------------------------------

TEST_F(EventsTest, EscapeTypedInAPageWindowIsTheCancel) {
  OpenPage();
  TestHostKey(HOST_KEY_ESCAPE, 0, kNativeEscape, "\x1b", true);
  TestHostKey(HOST_KEY_ESCAPE, 0, kNativeEscape, "\x1b", false);
  ASSERT_TRUE(Run());
  std::vector<InputEvent> keys = EventsOfType(EV_KEY_DOWN);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].detail, 0x0100u | '.');  // Escape's scan code, 1
  EXPECT_TRUE(keys[0].mods & MOD_ALT);
  EXPECT_TRUE(EventsOfType(EV_KEY_UP).empty());
  // Not editing text: a null event follows the character.
  ASSERT_FALSE(g_events.empty());
  EXPECT_EQ(g_events.back().type, EV_NULL);
}

TEST_F(EventsTest, CommaKeyGivesTheOpeningMarkOnlyWhileEditingWithShiftAndControl) {
  OpenPage();
  struct Case {
    bool editing, shift, control;
    std::vector<int> chars;
  } cases[] = {
      {true, true, true, {171}},    {true, true, false, {'<'}},  // only what Shift and the key type
      {true, false, true, {}},      {false, true, true, {}},     // the default handling: nothing
      {false, false, false, {','}},
  };
  for (const Case& c : cases) {
    const ScopedChange editing(textEditing, static_cast<Handle>(c.editing ? 1 : 0));
    HostModifiers(c.shift, c.control, true);
    ClearRecorded();
    uint32_t mods = HostMods(c.shift, c.control);
    int qtKey = c.shift ? '<' : ',';
    const char* text = c.shift ? "<" : ",";
    TestHostKey(qtKey, mods, kNativeComma, text, true);
    TestHostKey(qtKey, mods, kNativeComma, text, false);
    ASSERT_TRUE(Run());
    EXPECT_EQ(KeyCharacters(), c.chars) << c.editing << c.shift << c.control;
    HostModifiers(c.shift, c.control, false);
  }
}

TEST_F(EventsTest, NavigationKeysBecomeCharacters) {
  OpenPage();
  struct Case {
    uint8_t key;
    bool control, editing;
    int c;
    bool nullFollows;
  } cases[] = {
      {KEY_PAGE_UP, false, false, 25, false}, {KEY_PAGE_DOWN, false, true, 26, true},
      {KEY_END, false, false, 24, false},     {KEY_END, true, false, 24, false},
      {KEY_END, true, true, 5, true},         {KEY_HOME, false, true, 23, true},
      {KEY_HOME, true, true, 1, true},        {KEY_LEFT, false, false, 28, false},
      {KEY_LEFT, false, true, 2, true},       {KEY_UP, false, false, 30, false},
      {KEY_UP, false, true, 16, true},        {KEY_RIGHT, false, false, 29, false},
      {KEY_RIGHT, false, true, 6, true},      {KEY_DOWN, false, false, 31, false},
      {KEY_DOWN, false, true, 14, true},
  };
  for (const Case& c : cases) {
    const ScopedChange editing(textEditing, static_cast<Handle>(c.editing ? 1 : 0));
    if (c.control) InjectKey(KEY_CONTROL, 0, true, nullptr);
    ASSERT_TRUE(Run());
    ClearRecorded();
    InjectKey(c.key, 0, true, nullptr);
    InjectKey(c.key, 0, false, nullptr);
    ASSERT_TRUE(Run());
    ASSERT_EQ(KeyCharacters(), std::vector<int>{c.c}) << int(c.key) << c.control << c.editing;
    EXPECT_EQ(g_events.back().type == EV_NULL, c.nullFollows) << int(c.key) << c.editing;
    if (c.control) InjectKey(KEY_CONTROL, 0, false, nullptr);
  }
}

TEST_F(EventsTest, ReleaseIsFollowedByANullEventAtTheReleasePoint) {
  OpenPage();
  // A press on an empty place would frame nodes, taking the release itself; the
  // drag tool with nothing selected leaves the release to the main loop.
  SetMode(TOOL_DRAG);
  TestMouse(MOUSE_PRESS, 200, 150);
  TestMouse(MOUSE_RELEASE, 210, 160);
  ASSERT_TRUE(Run());
  size_t up = 0;
  while (up < g_events.size() && g_events[up].type != EV_MOUSE_UP)
    ++up;
  ASSERT_LT(up + 1, g_events.size());
  ASSERT_EQ(EventsOfType(EV_MOUSE_DOWN).size(), 1u);
  EXPECT_EQ(EventsOfType(EV_MOUSE_DOWN)[0].pos.h, 200);
  EXPECT_EQ(EventsOfType(EV_MOUSE_DOWN)[0].pos.v, 150);
  for (size_t i : {up, up + 1}) {
    EXPECT_EQ(g_events[i].pos.h, 210) << i;
    EXPECT_EQ(g_events[i].pos.v, 160) << i;
  }
  EXPECT_EQ(g_events[up + 1].type, EV_NULL);
  EXPECT_FALSE(buttonDown);
  EXPECT_EQ(GetCapture(), 0);
}

TEST_F(EventsTest, MovesAreNullEventsOnlyWhileTheFrameIsActive) {
  OpenPage();
  TestMouse(MOUSE_MOVE, 220, 170);
  ASSERT_TRUE(Run());
  ASSERT_EQ(g_events.size(), 1u);
  EXPECT_EQ(g_events[0].type, EV_NULL);
  EXPECT_EQ(g_events[0].pos.h, 220);
  EXPECT_EQ(g_events[0].pos.v, 170);

  SetActiveWindow(0);
  ClearRecorded();
  SetCursorShape(CURSOR_CROSS_HAIR);
  TestMouse(MOUSE_MOVE, 230, 170);
  ASSERT_TRUE(Run());
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(CurrentCursorShape(), CURSOR_ARROW);
}

TEST_F(EventsTest, FocusPassingBetweenPageWindowsDeactivatesThenActivates) {
  WindowRecord* first = OpenPage();
  WindowRecord* second = OpenPageWindow(1, NewPage(2), "Two");
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(Run());
  std::vector<InputEvent> activations = EventsOfType(EV_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_EQ(WindowRecordFromId(activations[0].detail), first);
  EXPECT_EQ(activations[0].mods, 0);
  EXPECT_EQ(WindowRecordFromId(activations[1].detail), second);
  EXPECT_EQ(activations[1].mods, 1);
}

TEST_F(EventsTest, PressesAreIgnoredWhilePageClicksAreBlocked) {
  WindowRecord* record = OpenPage();
  WinRect before = GetWindowRectInParent(record->window);
  WindowLayout layout = GetWindowLayout(record->window);
  pageClicksBlocked = true;
  struct {
    int x, y;
  } points[] = {
      {200, 150},                                                                     // the content
      {before.left + layout.caption.left + 30, before.top + layout.caption.top + 3},  // caption
  };
  for (auto p : points) {
    TestMouse(MOUSE_PRESS, p.x, p.y);
    TestMouse(MOUSE_MOVE, p.x + 50, p.y + 40);
    TestMouse(MOUSE_RELEASE, p.x + 50, p.y + 40);
    ASSERT_TRUE(Run());
  }
  EXPECT_TRUE(EventsOfType(EV_MOUSE_DOWN).empty());
  EXPECT_FALSE(buttonDown);
  for (const Beside& b : g_beside)
    EXPECT_FALSE(b.titleBarFlag);
  WinRect after = GetWindowRectInParent(record->window);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
}

TEST_F(EventsTest, CaptionDragDispatchesAPressAndTheRecordFollowsTheWindow) {
  WindowRecord* record = OpenPage();
  WinRect before = GetWindowRectInParent(record->window);
  WindowLayout layout = GetWindowLayout(record->window);
  int x = before.left + layout.caption.left + 30, y = before.top + layout.caption.top + 3;
  TestMouse(MOUSE_PRESS, x, y);
  TestMouse(MOUSE_MOVE, x + 50, y + 40);
  TestMouse(MOUSE_RELEASE, x + 50, y + 40);
  ASSERT_TRUE(Run());
  ASSERT_GE(g_events.size(), 2u);
  EXPECT_EQ(g_events[0].type, EV_MOUSE_DOWN);
  EXPECT_EQ(g_events[1].type, EV_ACTIVATE);
  EXPECT_EQ(g_events[1].mods, 1);
  EXPECT_EQ(g_beside[0].message, MSG_NC_LBUTTON_DOWN);
  EXPECT_TRUE(g_beside[0].titleBarFlag);  // for the dispatcher's FindWindowPart
  WinRect after = GetWindowRectInParent(record->window);
  EXPECT_EQ(after.left, before.left + 50);
  EXPECT_EQ(after.top, before.top + 40);
  EXPECT_EQ(record->frameRect.left, after.left);
  EXPECT_EQ(record->frameRect.top, after.top);
  EXPECT_EQ(record->frameRect.right, after.right);
  EXPECT_EQ(record->frameRect.bottom, after.bottom);
}

TEST_F(EventsTest, SizingKeepsThePortOriginAndTakesTheNewClientSize) {
  WindowRecord* record = OpenPage();
  SelectPort(&record->port);
  SetPortOrigin(100, 50);
  WinRect outer = GetWindowRectInParent(record->window);
  // The bottom-right corner of the sizing border.
  TestMouse(MOUSE_PRESS, outer.right - 1, outer.bottom - 1);
  TestMouse(MOUSE_MOVE, outer.right - 61, outer.bottom - 31);
  TestMouse(MOUSE_RELEASE, outer.right - 61, outer.bottom - 31);
  ASSERT_TRUE(Run());
  EXPECT_EQ(GetWindowRectInParent(record->window).right, outer.right - 60);
  WinRect client = GetClientRect(record->window);
  const Rect& area = record->port.portArea;
  EXPECT_EQ(area.left, 100);
  EXPECT_EQ(area.top, 50);
  EXPECT_EQ(area.right, 100 + client.right);
  EXPECT_EQ(area.bottom, 50 + client.bottom);
  EXPECT_EQ(record->frameRect.bottom, outer.bottom - 30);
}

TEST_F(EventsTest, SystemCloseIsAPressForTheDispatcherInsteadOfClosing) {
  WindowRecord* record = OpenPage();
  EXPECT_EQ(SendMessage(record->window, MSG_SYS_COMMAND, SYSCMD_CLOSE | 2, 0), 1);
  ASSERT_EQ(EventsOfType(EV_MOUSE_DOWN).size(), 1u);
  EXPECT_EQ(g_beside[0].message, MSG_CLOSE);
  EXPECT_TRUE(g_beside[0].closeFlag);
}

}  // namespace
