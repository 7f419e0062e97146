// Dialogs from templates on the offscreen platform, answered through their widgets:
// what the procedure is told and when, the item services, directory lists, and the
// windows behind a modal dialog still repainting.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// One message as the procedure got it. A command has the control in wParam and the notification
// code in the high word of lParam; a scroll message has the scroll code in wParam, the control in
// the high word and the position in the low word.
struct Call {
  uint16_t message;
  uint16_t wParam;
  int32_t lParam;
};

// What the procedure shall do and what it was told, kept together. Proc is a plain function that
// can capture nothing, so the tests steer it and read it through this object.
struct ProcState {
  std::vector<Call> calls;
  std::vector<uint16_t> endOn = {1, 3};  // commands that end the dialog, with their number
  std::function<int16_t(DialogHandle, const Call&)> extra;  // runs first; non-zero: handled
  int16_t initAnswer = 1;
};
ProcState& P() {
  static ProcState p;
  return p;
}

// Each message is recorded before anything else, so one that "extra" handles still shows in the
// calls. A non-zero answer from "extra" skips the rest: neither initAnswer nor the list of ending
// commands is looked at.
int16_t Proc(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t lParam) {
  Call c{message, wParam, lParam};
  P().calls.push_back(c);
  if (P().extra && P().extra(dialog, c)) return 1;
  if (message == MSG_INIT_DIALOG) return P().initAnswer;
  if (message == MSG_COMMAND && HighWord(lParam) == NOTIFY_CLICKED) {
    // With the default list, 1 and 3 end the dialog with their own number, while 2 is recorded and
    // the dialog stays up.
    for (uint16_t id : P().endOn) {
      if (id == wParam) EndDialog(dialog, static_cast<int16_t>(wParam));
    }
  }
  return 1;
}

// Gives the controls that sent one kind of notification, in the order of arrival, which lets a
// test compare a whole sequence at once.
std::vector<uint16_t> Commands(int16_t code = NOTIFY_CLICKED) {
  std::vector<uint16_t> out;
  for (const Call& c : P().calls) {
    if (c.message == MSG_COMMAND && HighWord(c.lParam) == code) out.push_back(c.wParam);
  }
  return out;
}

// Holds nearly each kind of control under a fixed number that the tests use directly. DITEM_GROUP
// starts a radio group: 10 to 12 form one and 13 and 14 the next, so a choice in one must leave
// the other alone. Control 1 comes first and is the one that takes the focus.
const DialogTemplate kDialog = {
    "Attributes",
    {10, 10, 240, 170},
    0,
    {
        {1, DITEM_DEFAULT_PUSH_BUTTON, "OK", {180, 6, 230, 20}, 0},
        {2, DITEM_PUSH_BUTTON, "Cancel", {180, 24, 230, 38}, 0},
        {3, DITEM_PUSH_BUTTON, "&Apply", {180, 42, 230, 56}, 0},
        {4, DITEM_STATIC_LEFT, "&Name:", {6, 6, 40, 16}, 0},
        {5, DITEM_EDIT, "", {42, 6, 170, 18}, 0},
        {6, DITEM_AUTO_CHECK_BOX, "Auto", {6, 22, 80, 32}, 0},
        {7, DITEM_AUTO_THREE_STATE, "Three", {6, 34, 80, 44}, 0},
        {8, DITEM_CHECK_BOX, "Manual", {6, 46, 80, 56}, 0},
        {9, DITEM_GROUP_BOX, "Align", {88, 20, 170, 90}, 0},
        {10, DITEM_AUTO_RADIO_BUTTON, "Left", {92, 30, 160, 40}, DITEM_GROUP},
        {11, DITEM_AUTO_RADIO_BUTTON, "Centre", {92, 42, 160, 52}, 0},
        {12, DITEM_AUTO_RADIO_BUTTON, "Right", {92, 54, 160, 64}, 0},
        {13, DITEM_RADIO_BUTTON, "Top", {6, 60, 80, 70}, DITEM_GROUP},
        {14, DITEM_RADIO_BUTTON, "Bottom", {6, 72, 80, 82}, 0},
        {15, DITEM_LIST_BOX, nullptr, {6, 94, 120, 150}, 0},
        {16, DITEM_HORZ_SCROLL_BAR, nullptr, {126, 100, 230, 110}, 0},
        {17, DITEM_ICON, "WARNING", {200, 120, 220, 140}, 0},
        {18, DITEM_STATIC_LEFT, "", {6, 154, 230, 164}, 0},
    },
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also drops an "extra" left by the previous test, whose references to that test's local
    // variables would be dangling.
    P() = ProcState{};
    frame = StartTestFrame(nullptr, 600, 400);
    ASSERT_NE(frame, 0);
    // Works off what starting the frame has queued, so that later counts of messages and paints
    // begin from a quiet state.
    RunUntilIdle();
  }
  void TearDown() override {
    // A script that no dialog used up, as when a dialog ends during its init, must not answer a
    // dialog of the next test.
    ClearDialogScripts();
    StopTestFrame();
  }

  // The script has to be set first, because DialogBox returns only after the dialog has ended. The
  // steps run inside that call, so they may refer to local variables of the test.
  int16_t Run(std::vector<DialogStep> steps, int32_t param = 0) {
    AnswerNextDialog(std::move(steps));
    return DialogBox(kDialog, frame, Proc, param);
  }
  static std::string Text(DialogHandle d, uint16_t control) {
    char buffer[256];
    GetDialogItemText(d, control, buffer, sizeof buffer);
    return buffer;
  }
  // Reads what the widget displays, while calls such as IsDialogButtonChecked ask the program's
  // side; several tests compare the two. It finds the control in the dialog that is up, so it is
  // called from within a step.
  static TestDialogItem Shown(uint16_t control) {
    TestDialogItem item;
    EXPECT_TRUE(ReadTestDialogItem(control, &item));
    return item;
  }

  WindowHandle frame = 0;
};

TEST_F(DialogTest, InitDialogComesFirstWithTheParameterAndTheFocusControl) {
  std::string caption;
  EXPECT_EQ(Run({[&](DialogHandle) {
                  // Read within the step, as the dialog is gone once Run returns.
                  caption = TestDialogCaption();
                  TestClickDialogItem(1);
                }},
                0x12345),
            1);
  EXPECT_EQ(caption, "Attributes");
  ASSERT_FALSE(P().calls.empty());
  EXPECT_EQ(P().calls[0].message, MSG_INIT_DIALOG);
  EXPECT_EQ(P().calls[0].wParam, 1);  // the first control taking the focus
  EXPECT_EQ(P().calls[0].lParam, 0x12345);
}

// Escape, the close box and the Cancel button all arrive as command 2. The procedure does not end
// the dialog on it, so these cases need a second step that clicks 1, and the commands read 2, 1
// with the result 1.
TEST_F(DialogTest, ButtonsKeysAndCloseBoxSendCommandsOnlyTheProcedureEnds) {
  struct Case {
    const char* name;
    std::vector<DialogStep> steps;
    std::vector<uint16_t> commands;
    int16_t result;
  };
  auto click1 = [](DialogHandle) { TestClickDialogItem(1); };
  std::vector<Case> cases = {
      {"button 1", {click1}, {1}, 1},
      {"button by text", {[](DialogHandle) { TestClickDialogButtonText("Apply"); }}, {3}, 3},
      {"Enter", {[](DialogHandle) { TestDialogKey(HOST_KEY_RETURN); }}, {1}, 1},
      {"Enter in a field",
       {[](DialogHandle) { TestTypeDialogText(5, "x"); },
        [](DialogHandle) { TestDialogKey(HOST_KEY_RETURN); }},
       {1},
       1},
      {"Escape", {[](DialogHandle) { TestDialogKey(HOST_KEY_ESCAPE); }, click1}, {2, 1}, 1},
      {"close box", {[](DialogHandle) { TestCloseDialog(); }, click1}, {2, 1}, 1},
      {"Cancel button", {[](DialogHandle) { TestClickDialogItem(2); }, click1}, {2, 1}, 1},
  };
  // Not const, because the steps are moved out of the case.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the record alone; the ending commands stay as the fixture set them.
    P().calls.clear();
    EXPECT_EQ(Run(std::move(c.steps)), c.result);
    EXPECT_EQ(Commands(), c.commands);
  }
}

TEST_F(DialogTest, ProcedureRunsFromTheLoopNotFromInsideQt) {
  size_t before = 0, afterClick = 0;
  EXPECT_EQ(Run({[&](DialogHandle) {
              before = P().calls.size();
              TestClickDialogItem(1);  // Qt emits the click while this returns
              afterClick = P().calls.size();
            }}),
            1);
  // The click has been made but only queued: the procedure gets its command later, from the
  // dialog's loop, once the step has returned. Running it at once would put program code inside
  // Qt's signal.
  EXPECT_EQ(afterClick, before);
  EXPECT_EQ(Commands(), std::vector<uint16_t>{1});
}

TEST_F(DialogTest, AnUnansweredDialogEndsOffscreen) {
  // With no script there is nobody to press a button offscreen, so the dialog gives up with -1 and
  // the test does not hang.
  EXPECT_EQ(DialogBox(kDialog, frame, Proc, 0), -1);
  EXPECT_EQ(P().calls.size(), 1u);  // only the init
}

TEST_F(DialogTest, EditFieldKeepsItsLimitAndReportsChanges) {
  std::string typed, bounded, accented;
  int16_t boundedCount = 0;
  P().extra = [](DialogHandle d, const Call& c) {
    // The limit of 4 is set before any typing, so "abcdefg" stops at "abcd". The 0 returned
    // afterwards lets Proc go on to its usual init answer.
    if (c.message == MSG_INIT_DIALOG) LimitDialogItemText(d, 5, 4);
    return int16_t{0};
  };
  Run({[](DialogHandle) { TestTypeDialogText(5, "abcdefg"); },
       [&](DialogHandle d) {
         typed = Text(d, 5);
         // Room for three bytes holds two characters and the terminator, and the count returned
         // leaves the terminator out.
         char small[3];
         boundedCount = GetDialogItemText(d, 5, small, sizeof small);
         bounded = small;
         // The program's text has one byte for each character; the widget's text is read back as
         // UTF-8, where E9 becomes C3 A9.
         SetDialogItemText(d, 5, "caf\xE9");
         accented = Shown(5).text;
         TestClickDialogItem(1);
       }});
  EXPECT_EQ(typed, "abcd");
  EXPECT_EQ(bounded, "ab");
  EXPECT_EQ(boundedCount, 2);
  EXPECT_EQ(accented, "caf\xC3\xA9");
  // One change for each typed character kept, then the program's own change.
  EXPECT_EQ(Commands(NOTIFY_EDIT_CHANGE), (std::vector<uint16_t>{5, 5, 5, 5, 5}));
}

// The limits are those of 16 bits: 40000 is too large when signed but fine when unsigned, and -45
// is the reverse. Blanks around a number are allowed, other characters are not. A failure also
// gives 0, so only the flag tells it from a real zero.
TEST_F(DialogTest, ItemIntegersAndTheTranslatedFlag) {
  struct Case {
    const char* text;
    bool isSigned;
    int32_t value;
    bool translated;
  };
  const Case cases[] = {
      {"123", true, 123, true},       {"-45", true, -45, true},      {"-45", false, 0, false},
      {"", true, 0, false},           {"12a", true, 0, false},       {" 7 ", true, 7, true},
      {"40000", true, 0, false},      {"40000", false, 40000, true}, {"+", true, 0, false},
      {"-32768", true, -32768, true},
  };
  std::vector<std::string> written;
  Run({[&](DialogHandle d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.text);
      SetDialogItemText(d, 5, c.text);
      // Starts as the opposite of what is expected, so a call that leaves the flag untouched fails
      // the test.
      bool translated = !c.translated;
      EXPECT_EQ(GetDialogItemInt(d, 5, &translated, c.isSigned), c.value);
      EXPECT_EQ(translated, c.translated);
    }
    // Written as unsigned, the 16 bits of -1 read 65535.
    SetDialogItemInt(d, 5, -1, false);
    written.push_back(Text(d, 5));
    SetDialogItemInt(d, 5, -1, true);
    written.push_back(Text(d, 5));
    TestClickDialogItem(1);
  }});
  EXPECT_EQ(written, (std::vector<std::string>{"65535", "-1"}));
}

TEST_F(DialogTest, CheckBoxesAndRadioButtons) {
  std::vector<int> three, shownThree;
  std::vector<int16_t> states;
  // Stores the program's state and the displayed one after each click; three clicks must go
  // through 1, 2 and back to 0 in both.
  auto record = [&](DialogHandle d) {
    three.push_back(IsDialogButtonChecked(d, 7));
    shownThree.push_back(Shown(7).check);
  };
  // Turns a control number into a step, so the sequence below reads as a list of clicks.
  auto click = [](uint16_t id) { return [id](DialogHandle) { TestClickDialogItem(id); }; };
  Run({click(7), record, click(7), record, click(7), record, click(6), click(8), click(11),
       click(13),
       [&](DialogHandle d) {
         // Of the clicked controls only the automatic ones changed by themselves: 6 and 11 are on,
         // while the manual box 8 and the manual radio button 13 stay off.
         for (uint16_t id : {6, 8, 10, 11, 12, 13, 14})
           states.push_back(IsDialogButtonChecked(d, id));
         EXPECT_EQ(Shown(8).check, 0);  // a manual box waits for the program
         CheckDialogButton(d, 8, 2);
         EXPECT_EQ(Shown(8).check, 2);
         // Checks 14 and clears the rest of the range 13 to 14; the two displays below confirm
         // both halves.
         CheckRadioButton(d, 13, 14, 14);
         EXPECT_EQ(Shown(13).check, 0);
         EXPECT_EQ(Shown(14).check, 1);
       },
       click(12),
       [&](DialogHandle d) {
         // Clicking the automatic button 12 has cleared 11, its neighbour in the same group.
         EXPECT_EQ(IsDialogButtonChecked(d, 11), 0);
         EXPECT_EQ(IsDialogButtonChecked(d, 12), 1);
         EXPECT_EQ(Shown(11).check, 0);
         TestClickDialogItem(1);
       }});
  EXPECT_EQ(three, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(shownThree, (std::vector<int>{1, 2, 0}));
  EXPECT_EQ(states, (std::vector<int16_t>{1, 0, 0, 1, 0, 0, 0}));
  // Each click sent one command, for the manual controls too. CheckDialogButton and
  // CheckRadioButton sent none, as changes made by the program are not reported.
  EXPECT_EQ(Commands(), (std::vector<uint16_t>{7, 7, 7, 6, 8, 11, 13, 12, 1}));
}

TEST_F(DialogTest, InitAnswerKeepsTheDefaultFocusOrTheProcedures) {
  // A non-zero answer to the init message lets the dialog put the focus on its first control, 1;
  // with 0 the focus stays on 5, where the procedure put it.
  for (int16_t answer : {1, 0}) {
    SCOPED_TRACE(answer);
    // Set up afresh for each answer, so the commands of the first round do not appear in the
    // second.
    P() = ProcState{};
    P().initAnswer = answer;
    P().extra = [](DialogHandle d, const Call& c) {
      if (c.message == MSG_INIT_DIALOG) {
        EnableDialogItem(d, 3, false);
        SetDialogFocus(d, 5);
      }
      // Returning 0 leaves the answer to initAnswer; a non-zero value here would hide the case
      // under test.
      return int16_t{0};
    };
    uint16_t focus = 0;
    bool enabled = true;
    Run({[&](DialogHandle d) {
           focus = GetDialogFocus(d);
           enabled = IsDialogItemEnabled(d, 3);
           // Command 3 would end the dialog if it were sent, so the second step is reached only
           // because the disabled button stays silent.
           TestClickDialogItem(3);  // disabled: nothing happens
         },
         [](DialogHandle) { TestClickDialogItem(1); }});
    EXPECT_EQ(focus, answer ? 1 : 5);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Commands(), std::vector<uint16_t>{1});
  }
}

TEST_F(DialogTest, EndDialogDuringInitNeverShowsIt) {
  bool stepRan = false;
  P().extra = [](DialogHandle d, const Call& c) {
    // The result 9 must come through although the dialog was ended before its loop had anything to
    // show, and the waiting step must not run.
    if (c.message == MSG_INIT_DIALOG) EndDialog(d, 9);
    return int16_t{0};
  };
  EXPECT_EQ(Run({[&](DialogHandle) { stepRan = true; }}), 9);
  EXPECT_FALSE(stepRan);
}

TEST_F(DialogTest, NestedDialogRunsItsOwnLoopAndReturnsToTheOuter) {
  const DialogTemplate inner = {"Group Domain",
                                {20, 20, 120, 60},
                                0,
                                {{1, DITEM_DEFAULT_PUSH_BUTTON, "OK", {10, 30, 50, 44}, 0},
                                 {2, DITEM_PUSH_BUTTON, "Cancel", {60, 30, 100, 44}, 0}}};
  int16_t innerResult = 0;
  std::string innerCaption;
  // Command 3 is taken off the list, so the button that opens the inner dialog does not also end
  // the outer one.
  P().endOn = {1};
  P().extra = [&](DialogHandle, const Call& c) {
    if (c.message == MSG_COMMAND && c.wParam == 3) {
      // Set immediately before the inner DialogBox, while the outer dialog is still working
      // through its own steps; each dialog must keep to its own script.
      AnswerNextDialog({[&](DialogHandle) {
        innerCaption = TestDialogCaption();
        TestClickDialogItem(2);
      }});
      innerResult = DialogBox(
          inner, 0,
          [](DialogHandle d, uint16_t m, uint16_t w, int32_t) {
            // Adds 40 so the result cannot be mistaken for one of the outer dialog: Cancel is 2,
            // which gives 42.
            if (m == MSG_COMMAND) EndDialog(d, static_cast<int16_t>(w + 40));
            return int16_t{1};
          },
          0);
      return int16_t{1};
    }
    return int16_t{0};
  };
  EXPECT_EQ(Run({[](DialogHandle) { TestClickDialogItem(3); },
                 [](DialogHandle) { TestClickDialogItem(1); }}),
            1);
  EXPECT_EQ(innerCaption, "Group Domain");
  EXPECT_EQ(innerResult, 42);
  // The inner dialog has a procedure of its own that records nothing, so its Cancel must not show
  // up here.
  EXPECT_EQ(Commands(), (std::vector<uint16_t>{3, 1}));
}

TEST_F(DialogTest, ListBoxSelectionAndDoubleClick) {
  // No valid answer, so a step that did not run would be noticed.
  int16_t selection = -2;
  size_t notesAfterProgramSet = 0;
  std::vector<std::string> entries;
  P().extra = [](DialogHandle d, const Call& c) {
    if (c.message == MSG_INIT_DIALOG) {
      for (const char* s : {"ONE", "TWO", "THREE"})
        AddDialogListString(d, 15, s);
    }
    return int16_t{0};
  };
  Run({[](DialogHandle) { TestChooseDialogListEntry(15, 1, false); },
       [&](DialogHandle d) {
         selection = GetDialogListSelection(d, 15);
         SetDialogListSelection(d, 15, 0);  // tells nobody
         entries = Shown(15).entries;
       },
       [&](DialogHandle) {
         // Counted after the program has set entry 0. The count must still be 1, from the choice
         // made in the first step.
         notesAfterProgramSet = Commands(NOTIFY_LIST_SELECTION).size();
         TestChooseDialogListEntry(15, 2, true);
       },
       [&](DialogHandle d) {
         char text[8];
         // The length leaves out the terminator: "THREE" gives 5 and needs six of the eight bytes.
         EXPECT_EQ(GetDialogListText(d, 15, GetDialogListSelection(d, 15), text, sizeof text), 5);
         EXPECT_STREQ(text, "THREE");
         // Three entries have the indexes 0 to 2, so 3 is the first one refused.
         EXPECT_EQ(GetDialogListText(d, 15, 3, text, sizeof text), -1);
         TestClickDialogItem(1);
       }});
  EXPECT_EQ(selection, 1);
  EXPECT_EQ(notesAfterProgramSet, 1u);
  EXPECT_EQ(entries, (std::vector<std::string>{"ONE", "TWO", "THREE"}));
  // A double click also selects, so it adds a second selection note before its own.
  EXPECT_EQ(Commands(NOTIFY_LIST_SELECTION), (std::vector<uint16_t>{15, 15}));
  EXPECT_EQ(Commands(NOTIFY_LIST_DOUBLE_CLICK), std::vector<uint16_t>{15});
}

// The control reports what the user does but does not move itself; the position changes only when
// the procedure sets it. So the first arrow click leaves 3, the second, with "follow" on, gives 4,
// and the drag falls back to 4 because nothing answers its messages.
TEST_F(DialogTest, ScrollBarControlReportsAndKeepsTheProgramsPosition) {
  bool follow = false;
  std::vector<int> shown;
  P().extra = [&](DialogHandle d, const Call& c) {
    if (c.message == MSG_INIT_DIALOG) {
      SetDialogScrollRange(d, 16, 0, 10);
      SetDialogScrollPos(d, 16, 3);
    }
    if (follow && c.message == MSG_HSCROLL && c.wParam == SCROLL_LINE_DOWN) {
      SetDialogScrollPos(d, 16, static_cast<int16_t>(GetDialogScrollPos(d, 16) + 1));
    }
    return int16_t{0};
  };
  auto look = [&](DialogHandle d) {
    // The displayed position first, then the stored one: each call adds a pair that must agree.
    shown.push_back(Shown(16).scrollValue);
    shown.push_back(GetDialogScrollPos(d, 16));
  };
  Run({[](DialogHandle) { TestClickDialogScrollArrow(16, true); }, look,
       [&](DialogHandle) {
         follow = true;
         TestClickDialogScrollArrow(16, true);
       },
       look, [](DialogHandle) { TestDragDialogScrollThumb(16, 30); }, look,
       [](DialogHandle) { TestClickDialogItem(1); }});
  EXPECT_EQ(shown, (std::vector<int>{3, 3, 4, 4, 4, 4}));
  std::vector<std::pair<uint16_t, int16_t>> scrolls;
  for (const Call& c : P().calls) {
    if (c.message == MSG_HSCROLL) {
      EXPECT_EQ(HighWord(c.lParam), 16);
      scrolls.push_back({c.wParam, LowWord(c.lParam)});
    }
  }
  // Guards the fixed indexes below. A drag may send a varying number of tracking messages, so its
  // last two are counted from the end.
  ASSERT_GE(scrolls.size(), 6u);
  // Each arrow click sends a line message and an end. Both carry the position as it was at the
  // click, so the second pair still says 3 although the procedure then moves to 4.
  EXPECT_EQ(scrolls[0], (std::pair<uint16_t, int16_t>{SCROLL_LINE_DOWN, 3}));
  EXPECT_EQ(scrolls[1], (std::pair<uint16_t, int16_t>{SCROLL_END, 3}));
  EXPECT_EQ(scrolls[2], (std::pair<uint16_t, int16_t>{SCROLL_LINE_DOWN, 3}));
  EXPECT_EQ(scrolls[3], (std::pair<uint16_t, int16_t>{SCROLL_END, 3}));  // released before
  // The drag: tracking positions beyond 4, then the final one, then the end.
  EXPECT_EQ(scrolls[4].first, SCROLL_THUMB_TRACK);
  EXPECT_GT(scrolls[4].second, 4);
  EXPECT_EQ(scrolls[scrolls.size() - 2].first, SCROLL_THUMB_POSITION);
  EXPECT_GT(scrolls[scrolls.size() - 2].second, 4);
  EXPECT_EQ(scrolls.back().first, SCROLL_END);
}

// Kept outside the test because a window procedure is a plain function and cannot capture a
// counter.
int g_paints = 0;
int32_t CountingProc(WindowHandle w, uint16_t message, uint16_t wParam, int32_t lParam) {
  if (message == MSG_PAINT) ++g_paints;
  // The paint is counted but not swallowed; the default handling still follows.
  return DefWindowProc(w, message, wParam, lParam);
}

TEST_F(DialogTest, WindowsBehindRepaintWhileItIsUp) {
  // The class outlives the test, so when the tests are repeated in one process the registration
  // may fail because it is already there.
  ASSERT_TRUE(RegisterWindowClass({"Counting", CountingProc, 0, 0}) || IsWindowClass("Counting"));
  WindowHandle child =
      CreateWindowIn("Counting", "", STYLE_CHILD | STYLE_VISIBLE, 10, 10, 100, 80, frame);
  RunUntilIdle();
  // Set to zero after the child's first paint, so that only the repaint asked for under the dialog
  // counts.
  g_paints = 0;
  int seen = -1;
  bool frameBlocked = false;
  PostMessage(frame, MSG_USER, 0, 0);  // stays queued until the dialog is gone
  Run({[&](DialogHandle) {
         InvalidateRect(child, nullptr, true);
         TestClick(50, 50);  // the frame takes no input while the dialog is up
       },
       [&](DialogHandle) {
         seen = g_paints;
         // The user message posted above is the one that remains. A click that got through to the
         // frame would have added mouse messages to it.
         frameBlocked = QueuedMessageCount() == 1;
         TestClickDialogItem(1);
       }});
  EXPECT_EQ(seen, 1);
  EXPECT_TRUE(frameBlocked);
}

TEST_F(DialogTest, AQuitPostedWhileItIsUpWaitsForTheMainLoop) {
  EXPECT_EQ(
      Run({[](DialogHandle) { PostQuitMessage(5); }, [](DialogHandle) { TestClickDialogItem(1); }}),
      1);
  // The dialog still ends through its own button with 1; the quit has stayed in the queue with its
  // code 5 for the loop that follows.
  QueuedMessage m;
  ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PEEK_REMOVE));
  EXPECT_EQ(m.message, MSG_QUIT);
  EXPECT_EQ(m.wParam, 5);
}

// Gives the directory lists a small tree of their own: A: is an empty directory, C: holds files
// and two directories, and Z: is mapped to nothing, so it must not appear among the drives.
class DirectoryListTest : public DialogTest {
 protected:
  void SetUp() override {
    // The process number keeps test programs that run side by side out of each other's files.
    root = std::filesystem::temp_directory_path() / ("dialog_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "a");
    std::filesystem::create_directories(root / "c" / "Sub");
    std::filesystem::create_directories(root / "c" / "older");
    for (const char* f : {"c/Alpha.dsd", "c/beta.DSD", "c/gamma.txt", "c/Sub/inner.dsd"})
      std::ofstream(root / f) << "x";
    const char* old = getenv("ZOZADI_DRIVES");
    // Copied at once, since setenv below may invalidate the pointer. The separate flag tells an
    // unset variable from an empty one, so it can be unset again afterwards.
    oldDrives = old ? old : "";
    hadDrives = old != nullptr;
    std::string map = "A=" + (root / "a").string() + ";C=" + (root / "c").string() + ";Z=";
    setenv("ZOZADI_DRIVES", map.c_str(), 1);
    // Saved before the change to C:, because the current directory is shared by the process and
    // has to be put back in TearDown.
    oldCurrent = DialogCurrentDirectory();
    ASSERT_TRUE(SetDialogCurrentDirectory("C:\\"));
    DialogTest::SetUp();
  }
  void TearDown() override {
    DialogTest::TearDown();
    if (hadDrives) {
      setenv("ZOZADI_DRIVES", oldDrives.c_str(), 1);
    } else {
      unsetenv("ZOZADI_DRIVES");
    }
    // Put back after the drive map, since the old directory belongs to the old drives.
    SetDialogCurrentDirectory(oldCurrent);
    std::filesystem::remove_all(root);
  }
  std::filesystem::path root;
  std::string oldDrives, oldCurrent;
  bool hadDrives = false;
};

TEST_F(DirectoryListTest, ListsFilesDirectoriesAndDrivesAndReadsTheSelectionBack) {
  const uint16_t all = DIRLIST_DIRECTORIES | DIRLIST_DRIVES;
  Run({[&](DialogHandle d) {
    // A writable buffer, because the call takes the directory part off the pattern and writes back
    // what is left.
    char pattern[64] = "*.dsd";
    ASSERT_TRUE(DialogDirectoryList(d, 15, 18, pattern, all));
    // Files that match come first, then directories in brackets, then drives, with names in
    // capitals and each part sorted. The pattern filters files only: gamma.txt is gone, the
    // directories are not. The root has no "[..]".
    EXPECT_EQ(Shown(15).entries, (std::vector<std::string>{"ALPHA.DSD", "BETA.DSD", "[OLDER]",
                                                           "[SUB]", "[-A-]", "[-C-]"}));
    EXPECT_EQ(Text(d, 18), "C:\\");

    std::strcpy(pattern, "sub\\*.DSD");
    ASSERT_TRUE(DialogDirectoryList(d, 15, 18, pattern, all));
    EXPECT_STREQ(pattern, "*.DSD");
    // The directory part of the pattern has become the current directory, so the calls that follow
    // start from there.
    EXPECT_EQ(DialogCurrentDirectory(), "C:\\SUB");
    EXPECT_EQ(Text(d, 18), "C:\\SUB");
    EXPECT_EQ(Shown(15).entries, (std::vector<std::string>{"INNER.DSD", "[..]", "[-A-]", "[-C-]"}));

    struct Pick {
      int16_t index;
      const char* names;
      bool directory;
    };
    // Reading the selection takes the decoration off: "[..]" gives ".." and "[-A-]" gives "A:".
    // The result is true for directories and drives, false for a file.
    for (const Pick& p : {Pick{0, "INNER.DSD", false}, Pick{1, "..", true}, Pick{2, "A:", true}}) {
      SetDialogListSelection(d, 15, p.index);
      char out[32];
      EXPECT_EQ(DialogDirectorySelection(d, 15, out, sizeof out), p.directory);
      EXPECT_STREQ(out, p.names);
    }

    std::strcpy(pattern, "..");  // a directory name
    // Leads from C:\SUB back to the root, and a bare directory name leaves "*.*" as the pattern.
    // The exclusive flag drops the files, and 0 means there is no control to show the path.
    ASSERT_TRUE(DialogDirectoryList(d, 15, 0, pattern, DIRLIST_DIRECTORIES | DIRLIST_EXCLUSIVE));
    EXPECT_STREQ(pattern, "*.*");
    EXPECT_EQ(Shown(15).entries, (std::vector<std::string>{"[OLDER]", "[SUB]"}));

    std::strcpy(pattern, "NOPE\\*.*");
    // A failure must change nothing: the pattern, the current directory and the two entries
    // already listed stay as they were.
    EXPECT_FALSE(DialogDirectoryList(d, 15, 18, pattern, all));
    EXPECT_STREQ(pattern, "NOPE\\*.*");
    EXPECT_EQ(DialogCurrentDirectory(), "C:\\");
    EXPECT_EQ(Shown(15).entries.size(), 2u);

    std::strcpy(pattern, "a:*.*");
    // A drive with no path switches to that drive. A: is empty and no flags ask for directories or
    // drives, so the list is empty.
    ASSERT_TRUE(DialogDirectoryList(d, 15, 18, pattern, 0));
    EXPECT_EQ(Text(d, 18), "A:\\");
    EXPECT_TRUE(Shown(15).entries.empty());
    TestClickDialogItem(1);
  }});
}

TEST_F(DialogTest, ModelessDialogDeliversThroughTheMainLoop) {
  DialogHandle d = CreateModelessDialog(kDialog, frame, Proc, 7);
  ASSERT_NE(d, 0);
  EXPECT_EQ(CreateModelessDialog(kDialog, frame, Proc, 0), 0);  // one at a time
  // The init message is delivered during the creation itself, before any loop runs.
  ASSERT_EQ(P().calls.size(), 1u);
  EXPECT_EQ(P().calls[0].lParam, 7);
  // Command 3 should only be recorded here; the dialog is taken down below by
  // DestroyModelessDialog.
  P().endOn.clear();
  TestClickDialogItem(3);
  EXPECT_EQ(P().calls.size(), 1u);  // not from inside Qt
  QueuedMessage m;
  int skipped = 0;
  // Works as a program's main loop does: the dialog is offered each message first, and one it
  // claims must not be dispatched as well, or it would be handled twice.
  while (PeekMessage(&m, 0, 0, 0, PEEK_REMOVE)) {
    if (IsDialogMessage(m)) {
      ++skipped;
      continue;
    }
    DispatchMessage(m);
  }
  // The click queued a single message for the dialog, and it led to a single command.
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(Commands(), std::vector<uint16_t>{3});
  DestroyModelessDialog(d);
  EXPECT_FALSE(IsDialog(d));
}

// Icon buttons and filled rectangles, as the line and fill choices use them.
const DialogTemplate kIconDialog = {
    "Icons",
    {10, 10, 200, 100},
    0,
    {
        {1, DITEM_DEFAULT_PUSH_BUTTON, "OK", {140, 6, 190, 20}, 0},
        {20, DITEM_ICON_BUTTON, "RED_ICO", {6, 6, 30, 30}, 0},
        {21, DITEM_ICON_BUTTON, "RED_ICO", {36, 6, 60, 30}, 0},
        {22, DITEM_BLACK_RECT, nullptr, {6, 40, 30, 50}, 0},
        {23, DITEM_WHITE_RECT, nullptr, {36, 40, 60, 50}, 0},
        {24, DITEM_ICON, "RED_ICO", {70, 6, 94, 30}, 0},
        {25, DITEM_ICON, "WARNING", {100, 6, 124, 30}, 0},
    },
};

// A copy of a control's picture, row after row from the top left, with each pixel as 0xAARRGGBB.
// At does not check its arguments: x must be below the width and y below the height.
struct Grab {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t Centre() const { return At(width / 2, height / 2); }
  long Count(uint32_t colour) const { return std::count(pixels.begin(), pixels.end(), colour); }
};
Grab GrabItem(uint16_t control) {
  Grab g;
  EXPECT_TRUE(GrabTestDialogItem(control, &g.width, &g.height, &g.pixels));
  return g;
}

TEST_F(DialogTest, IconButtonsNotifyTheProgramChecksAndTheCheckedOneIsFramed) {
  constexpr uint32_t kRed = 0xFFFF0000, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;
  // One solid colour, so that stretching, greying or a frame can be told from single pixels.
  std::vector<uint32_t> red(8 * 8, kRed);
  ASSERT_TRUE(RegisterDialogIcon("RED_ICO", 8, 8, red.data()));
  EXPECT_FALSE(RegisterDialogIcon("", 8, 8, red.data()));
  std::vector<int16_t> afterClick;
  TestDialogItem before, checked, unchecked, disabled;
  Grab checkedImage, uncheckedImage, greyed, black, white, icon, warning;
  // Set directly and not through Run, which opens the other template.
  AnswerNextDialog({[&](DialogHandle) {
                      before = Shown(20);
                      TestClickDialogItem(20);
                    },
                    [&](DialogHandle d) {
                      afterClick = {IsDialogButtonChecked(d, 20), IsDialogButtonChecked(d, 21)};
                      CheckRadioButton(d, 20, 21, 21);
                      checked = Shown(21);
                      unchecked = Shown(20);
                      // Both pictures are taken before button 20 is disabled, so they differ only
                      // by the check.
                      checkedImage = GrabItem(21);
                      uncheckedImage = GrabItem(20);
                      EnableDialogItem(d, 20, false);
                      disabled = Shown(20);
                      greyed = GrabItem(20);
                      black = GrabItem(22);
                      white = GrabItem(23);
                      icon = GrabItem(24);
                      warning = GrabItem(25);
                      TestClickDialogItem(20);  // disabled: nothing
                    },
                    [](DialogHandle) { TestClickDialogItem(1); }});
  EXPECT_EQ(DialogBox(kIconDialog, frame, Proc, 0), 1);
  // The click on the disabled button left no trace; 20 stands for the first click alone.
  EXPECT_EQ(Commands(), (std::vector<uint16_t>{20, 1}));

  EXPECT_EQ(before.text, "RED_ICO");
  EXPECT_EQ(before.check, 0);
  EXPECT_TRUE(before.enabled);
  EXPECT_EQ(afterClick, (std::vector<int16_t>{0, 0}));  // a click does not check it
  EXPECT_EQ(checked.check, 1);
  EXPECT_EQ(unchecked.check, 0);
  EXPECT_FALSE(disabled.enabled);

  // The icon at its own size in the middle; the frame marks the checked button.
  ASSERT_GT(checkedImage.width, 12);
  EXPECT_EQ(checkedImage.Centre(), kRed);
  EXPECT_EQ(checkedImage.At(0, 0), kBlack);
  // One pixel in from the left edge, at half height, belongs to the frame of the checked button;
  // the unchecked one has another colour there.
  EXPECT_EQ(checkedImage.At(1, checkedImage.height / 2), kBlack);
  EXPECT_NE(uncheckedImage.At(1, uncheckedImage.height / 2), kBlack);
  EXPECT_EQ(uncheckedImage.Centre(), kRed);
  // In row 3 the pixel in the middle must be the same background as near the corner. An icon
  // stretched over the whole button would have made it red.
  EXPECT_EQ(uncheckedImage.At(checkedImage.width / 2, 3),
            uncheckedImage.At(3, 3));  // not scaled up
  EXPECT_NE(greyed.Centre(), kRed);

  for (const Grab* g : {&black, &white}) {
    uint32_t expected = g == &black ? kBlack : kWhite;
    ASSERT_FALSE(g->pixels.empty());
    // Each pixel must have the colour, so a border or a margin of another colour would fail.
    EXPECT_EQ(g->Count(expected), static_cast<long>(g->pixels.size()));
  }
  // Exactly 64 red pixels mean the icon was drawn once, at its own size and without blended edges.
  EXPECT_EQ(icon.Count(kRed), 8 * 8);       // a registered name
  EXPECT_GT(warning.Count(0xFFFFCC00), 0);  // the built-in yellow triangle
}

}  // namespace
