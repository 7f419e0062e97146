// Key messages: their long-parameter bits, translation into characters, and the key
// state as of the message taken.
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard.h"
#include "platform/queue.h"
#include "platform/window.h"
#include "platform/window_input.h"

namespace {

// The tests inject host input, take the resulting messages from the queue and check them. The
// fixture gives each test a fresh window system with a focused child page inside a frame, so key
// messages have a known receiver. Injecting leaves the key state alone; it moves on as messages
// are removed, one at a time with Take or all together with TakeCharacters, which also translates
// them. Translation puts its characters back into the same queue. The order of injecting, taking
// and checking therefore matters in every test.
constexpr uint8_t KEY_B = 'B', KEY_E = 'E', KEY_F = 'F', KEY_Q = 'Q';

int32_t Proc(WindowHandle w, uint16_t message, uint16_t wParam, int32_t lParam) {
  return DefWindowProc(w, message, wParam, lParam);
}

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWindowSystem();
    ASSERT_TRUE(RegisterWindowClass({"Page", Proc, 0, 1}));
    frame = CreateWindowIn("Page", "F", STYLE_VISIBLE, 0, 0, 640, 480, 0);
    page = CreateWindowIn("Page", "P", STYLE_CHILD | STYLE_VISIBLE, 0, 0, 100, 100, frame);
    // Validating both windows leaves no paint pending, so the first message Take returns is an
    // injected one and not MSG_PAINT.
    ValidateRect(frame, nullptr);
    ValidateRect(page, nullptr);
    SetFocus(page);
  }
  void TearDown() override { ResetWindowSystem(); }

  QueuedMessage Take() {
    // An empty queue records a failure but does not end the test, so the message starts zeroed and
    // later checks do not compare against garbage.
    QueuedMessage m{};
    EXPECT_TRUE(PeekMessage(&m, 0, 0, 0, PEEK_REMOVE));
    return m;
  }
  // Takes every waiting message, translating key presses, and gives the characters.
  std::vector<QueuedMessage> TakeCharacters() {
    std::vector<QueuedMessage> chars;
    QueuedMessage m;
    // A character made by the translation arrives in a later pass of this loop, as a message of
    // its own. Releases and the characters themselves are translated too; tests expecting exactly
    // one character rely on those giving nothing.
    while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
      TranslateKeyMessage(m);
      if (m.message == MSG_CHAR || m.message == MSG_SYS_CHAR) chars.push_back(m);
    }
    return chars;
  }

  WindowHandle frame = 0, page = 0;
};

// The long parameter is signed. As an unsigned value it can be shifted and masked without sign
// extension when the top bit is set.
uint32_t Bits(const QueuedMessage& m) {
  return static_cast<uint32_t>(m.lParam);
}

TEST_F(KeyboardTest, KeyMessagesCarryScanCodeContextAndTransitionBits) {
  InjectKey(KEY_A, 0x1E, true, "a");
  InjectKey(KEY_A, 0x1E, true, "a");  // auto-repeat
  InjectKey(KEY_A, 0x1E, false, nullptr);
  // A scan code of 0 makes the platform fill in the key's own: below, Alt comes out as 56 and F as
  // 33.
  InjectKey(KEY_ALT, 0, true, nullptr);
  InjectKey(KEY_F, 0, true, "f");
  InjectKey(KEY_F, 0, false, nullptr);
  InjectKey(KEY_ALT, 0, false, nullptr);

  QueuedMessage m = Take();
  EXPECT_EQ(m.window, page);
  EXPECT_EQ(m.message, MSG_KEY_DOWN);
  EXPECT_EQ(m.wParam, KEY_A);
  // The scan code sits in bits 16 to 23 above a repeat count of 1, so the low three bytes of this
  // press are 0x1E0001.
  EXPECT_EQ((Bits(m) >> 16) & 0xFF, 0x1Eu);
  EXPECT_EQ(Bits(m) & 0xFFFF, 1u);
  EXPECT_EQ(Bits(m) & (KEY_BIT_ALT_CONTEXT | KEY_BIT_PREVIOUS_DOWN | KEY_BIT_RELEASE), 0u);
  EXPECT_TRUE(Bits(Take()) & KEY_BIT_PREVIOUS_DOWN);
  m = Take();
  EXPECT_EQ(m.message, MSG_KEY_UP);
  EXPECT_TRUE(Bits(m) & KEY_BIT_RELEASE);

  struct Case {
    uint16_t message;
    uint8_t key;
    uint8_t scan;
    bool release;
  } withAlt[] = {
      {MSG_SYS_KEY_DOWN, KEY_ALT, 56, false},
      {MSG_SYS_KEY_DOWN, KEY_F, 33, false},
      {MSG_SYS_KEY_UP, KEY_F, 33, true},
      {MSG_SYS_KEY_UP, KEY_ALT, 56, true},
  };
  // Alt's own press and release are system keys, like F while Alt is held. The context bit is
  // still set on the final Alt release.
  for (const Case& c : withAlt) {
    m = Take();
    EXPECT_EQ(m.message, c.message);
    EXPECT_EQ(m.wParam, c.key);
    EXPECT_EQ((Bits(m) >> 16) & 0xFF, c.scan);
    EXPECT_TRUE(Bits(m) & KEY_BIT_ALT_CONTEXT);
    EXPECT_EQ((Bits(m) & KEY_BIT_RELEASE) != 0, c.release);
  }
}

TEST_F(KeyboardTest, TranslationIntoCharacters) {
  struct Case {
    uint8_t modifier;  // 0: none
    uint8_t key;
    // The text the host reports with the press. With null the character has to come from key and
    // modifier: Control with Z, the 26th letter, gives 26.
    const char* text;
    uint16_t message;  // 0: no character
    uint8_t ch;
  } cases[] = {
      {0, KEY_A, "a", MSG_CHAR, 'a'},
      {KEY_SHIFT, KEY_A, "A", MSG_CHAR, 'A'},
      {KEY_SHIFT, KEY_A, nullptr, MSG_CHAR, 'A'},
      {0, KEY_E, "\xE9", MSG_CHAR, 0xE9},  // the typed byte, ANSI
      {KEY_CONTROL, KEY_A, "\x01", MSG_CHAR, 1},
      {KEY_CONTROL, KEY_Z, nullptr, MSG_CHAR, 26},
      {KEY_CONTROL, KEY_COMMA, ",", 0, 0},
      {KEY_CONTROL, KEY_PERIOD, nullptr, 0, 0},
      {0, KEY_ESCAPE, "\x1B", MSG_CHAR, 27},
      {0, KEY_BACKSPACE, nullptr, MSG_CHAR, 8},
      {0, KEY_TAB, nullptr, MSG_CHAR, 9},
      {0, KEY_RETURN, nullptr, MSG_CHAR, 13},
      {0, KEY_SPACE, " ", MSG_CHAR, 32},
      {KEY_ALT, KEY_F, "f", MSG_SYS_CHAR, 'f'},
      {KEY_ALT, KEY_F, nullptr, MSG_SYS_CHAR, 'f'},
      {0, KEY_LEFT, nullptr, 0, 0},
      {0, KEY_F5, nullptr, 0, 0},
  };
  for (const Case& c : cases) {
    if (c.modifier) InjectKey(c.modifier, 0, true, nullptr);
    InjectKey(c.key, 0, true, c.text);
    InjectKey(c.key, 0, false, nullptr);
    if (c.modifier) InjectKey(c.modifier, 0, false, nullptr);
    // The modifier's release is already queued here. Shift still counts for its key because the
    // state moves with each message taken, and draining the queue leaves no modifier held for the
    // next case.
    std::vector<QueuedMessage> chars = TakeCharacters();
    if (c.message == 0) {
      EXPECT_TRUE(chars.empty()) << int(c.key);
      continue;
    }
    ASSERT_EQ(chars.size(), 1u) << int(c.key);
    EXPECT_EQ(chars[0].message, c.message) << int(c.key);
    EXPECT_EQ(chars[0].wParam, c.ch) << int(c.key);
    EXPECT_EQ(chars[0].window, page);
    EXPECT_EQ((Bits(chars[0]) & KEY_BIT_ALT_CONTEXT) != 0, c.modifier == KEY_ALT);
  }
}

// The release of B is already waiting when the press is translated, yet 'b' is taken before it. A
// character added at the end of the queue would fall behind later keys.
TEST_F(KeyboardTest, CharacterComesRightAfterItsKey) {
  InjectKey(KEY_B, 0, true, "b");
  InjectKey(KEY_B, 0, false, nullptr);
  QueuedMessage down = Take();
  EXPECT_TRUE(TranslateKeyMessage(down));
  QueuedMessage ch = Take();
  EXPECT_EQ(ch.message, MSG_CHAR);
  EXPECT_EQ(ch.wParam, 'b');
  EXPECT_EQ((Bits(ch) >> 16) & 0xFF, DefaultScanCode(KEY_B));
  EXPECT_EQ(Take().message, MSG_KEY_UP);
}

// Control and Alt held together stand for AltGr. Alt alone would turn the text into MSG_SYS_CHAR
// with the context bit set.
TEST_F(KeyboardTest, AltGrTypesItsTextAsPlainCharacters) {
  InjectKey(KEY_CONTROL, 0, true, nullptr);
  InjectKey(KEY_ALT, 0, true, nullptr);
  InjectKey(KEY_Q, 0, true, "@");
  std::vector<QueuedMessage> chars = TakeCharacters();
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].message, MSG_CHAR);
  EXPECT_EQ(chars[0].wParam, '@');
  EXPECT_EQ(Bits(chars[0]) & KEY_BIT_ALT_CONTEXT, 0u);
}

TEST_F(KeyboardTest, KeyStateFollowsTheMessagesTaken) {
  InjectKey(KEY_SHIFT, 0, true, nullptr);
  InjectKey(KEY_A, 0, true, "A");
  InjectKey(KEY_SHIFT, 0, false, nullptr);
  EXPECT_EQ(GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN, 0);  // injected, not yet taken
  Take();
  EXPECT_NE(GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN, 0);
  QueuedMessage a = Take();
  EXPECT_EQ(a.wParam, KEY_A);
  EXPECT_NE(GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN, 0);  // still held for this key
  EXPECT_NE(GetKeyState(KEY_A) & KEY_STATE_DOWN, 0);
  Take();
  EXPECT_EQ(GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN, 0);

  // Mouse buttons follow the same rule as keys.
  InjectMouse(frame, MOUSE_PRESS, 5, 5);
  EXPECT_EQ(GetKeyState(KEY_LBUTTON) & KEY_STATE_DOWN, 0);
  Take();
  EXPECT_NE(GetKeyState(KEY_LBUTTON) & KEY_STATE_DOWN, 0);
}

TEST_F(KeyboardTest, CapsLockToggleSurvivesReposting) {
  EXPECT_EQ(GetKeyState(KEY_CAPS_LOCK), 0);
  InjectKey(KEY_CAPS_LOCK, 0, true, nullptr);
  InjectKey(KEY_CAPS_LOCK, 0, false, nullptr);
  QueuedMessage down = Take();
  // The press flips the toggle and the release leaves it: down and toggled now, toggled alone
  // after the next Take.
  EXPECT_EQ(GetKeyState(KEY_CAPS_LOCK), KEY_STATE_DOWN | KEY_STATE_TOGGLED);
  Take();
  EXPECT_EQ(GetKeyState(KEY_CAPS_LOCK), KEY_STATE_TOGGLED);
  RepostMessage(down);  // taking it again must not toggle back
  Take();
  EXPECT_NE(GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED, 0);

  InjectKey(KEY_Q, 0, true, nullptr);  // Caps Lock turns letters without text upper case
  std::vector<QueuedMessage> chars = TakeCharacters();
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].wParam, 'Q');

  // The toggle can also be set directly, with no message to take.
  SetKeyToggled(KEY_CAPS_LOCK, false);
  EXPECT_EQ(GetKeyState(KEY_CAPS_LOCK) & KEY_STATE_TOGGLED, 0);
}

TEST_F(KeyboardTest, KeysGoToTheFocusElseTheActiveWindow) {
  // Without a focus window the press is dropped at injection, not kept for a window that gets the
  // focus later.
  SetFocus(0);
  InjectKey(KEY_A, 0, true, "a");
  EXPECT_EQ(QueuedMessageCount(), 0);  // nobody to take it
  SetActiveWindow(frame);              // activation focuses the window
  EXPECT_EQ(GetFocus(), frame);
  InjectKey(KEY_A, 0, false, nullptr);
  EXPECT_EQ(Take().window, frame);
}

}  // namespace
