// A scripted user for the running editor: named steps of mouse and key input, given
// through the frame's Qt window as a user's would be, each one once the editor is
// idle. At the top level idle means the main loop has emptied the queue; inside a
// loop that follows the mouse (a drag, a tracker, a pick) it means that loop has
// looked a few times at a queue that did not change (empty, or holding only what the
// loop leaves for the main loop), so it has seen where the last step left the
// pointer. The steps inside such loops are given from the queue's clock, which the
// loops consult at every look.
//
// Time is the user's own: the clock moves on one millisecond at every look and by
// Pause, never with the machine's speed. A step whose moment never comes fails the
// test after a fixed number of idle looks (and Escape ends the loop that waits).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "editor/windows.h"
#include "platform/queue.h"
#include "platform/testing.h"
#include "shell/startup.h"

class ScriptedUser {
 public:
  using Condition = std::function<bool()>;

  ScriptedUser() = default;
  ScriptedUser(const ScriptedUser&) = delete;
  ScriptedUser& operator=(const ScriptedUser&) = delete;
  ~ScriptedUser() { Detach(); }

  // Acts in the page window of `record` (page points for At) and keeps the queue's
  // time from now on; Detach gives the time back to the monotonic clock.
  void Attach(const WindowRecord* record) {
    record_ = record;
    active_ = this;
    SetQueueClock(Clock);
  }
  void Detach() {
    if (active_ != this) return;
    SetQueueClock(nullptr);
    active_ = nullptr;
  }

  // The frame client point of the page point (h, v) of the window.
  WinPoint At(int h, int v) const {
    const Rect& area = record_->port.portArea;
    return ClientToParent(
        record_->window, {static_cast<int16_t>(h - area.left), static_cast<int16_t>(v - area.top)});
  }

  // --- Steps, taken in order by Play ---------------------------------------------------
  // The steps after this one are each given only while `condition` holds (nullptr:
  // at any idle moment); `name` says in a failure what the editor did not do.
  ScriptedUser& During(const char* name, Condition condition) {
    duringName_ = name ? name : "";
    during_ = std::move(condition);
    return *this;
  }
  ScriptedUser& AnyMoment() { return During("", nullptr); }

  // Mouse steps act at a point of the frame's client area, or at a page point (h, v)
  // of the window, found when the step is given (the page may have scrolled since).
  ScriptedUser& Press(WinPoint p, uint32_t mods = 0) {
    return Mouse(Gesture::kPress, Fixed(p), mods);
  }
  ScriptedUser& Press(int h, int v, uint32_t mods = 0) {
    return Mouse(Gesture::kPress, OnPage(h, v), mods);
  }
  ScriptedUser& Move(WinPoint p, uint32_t mods = 0) {
    return Mouse(Gesture::kMove, Fixed(p), mods);
  }
  ScriptedUser& Move(int h, int v, uint32_t mods = 0) {
    return Mouse(Gesture::kMove, OnPage(h, v), mods);
  }
  ScriptedUser& Release(WinPoint p, uint32_t mods = 0) {
    return Mouse(Gesture::kRelease, Fixed(p), mods);
  }
  ScriptedUser& Release(int h, int v, uint32_t mods = 0) {
    return Mouse(Gesture::kRelease, OnPage(h, v), mods);
  }
  // Press and release in one step; a double click is two given at once, so that no
  // time passes between them.
  ScriptedUser& Click(int h, int v, uint32_t mods = 0) {
    return Mouse(Gesture::kClick, OnPage(h, v), mods);
  }
  ScriptedUser& DoubleClick(int h, int v, uint32_t mods = 0) {
    return Mouse(Gesture::kDoubleClick, OnPage(h, v), mods);
  }
  // A quick drag: press, move and release given at once, the modifiers held
  // throughout; the editor finds them all waiting.
  ScriptedUser& Drag(int fromH, int fromV, int toH, int toV, uint32_t mods = 0) {
    return Do("drag from " + Name(fromH, fromV) + " to " + Name(toH, toV), [=, this] {
      Send(MOUSE_PRESS, At(fromH, fromV), mods);
      Send(MOUSE_MOVE, At(toH, toV), mods);
      Send(MOUSE_RELEASE, At(toH, toV), mods);
    });
  }
  // A key (Qt's number, HOST_KEY_ in platform/testing.h) going down, up, or both,
  // with the text it types.
  ScriptedUser& KeyDown(int qtKey, uint32_t mods = 0, const char* text = nullptr) {
    return Do("key down " + std::to_string(qtKey),
              [=] { TestHostKey(qtKey, mods, 0, text, true); });
  }
  ScriptedUser& KeyUp(int qtKey, uint32_t mods = 0, const char* text = nullptr) {
    return Do("key up " + std::to_string(qtKey), [=] { TestHostKey(qtKey, mods, 0, text, false); });
  }
  ScriptedUser& Key(int qtKey, uint32_t mods = 0, const char* text = nullptr) {
    return Do("key " + std::to_string(qtKey), [=] {
      TestHostKey(qtKey, mods, 0, text, true);
      TestHostKey(qtKey, mods, 0, text, false);
    });
  }
  ScriptedUser& Escape() { return Key(HOST_KEY_ESCAPE, 0, "\x1b"); }
  // The user waits: the clock moves on by so much, so that the next press is a new
  // click and not the second of a double click.
  ScriptedUser& Pause(uint32_t ms = 2000) {
    return Do("pause", [this, ms] { now_ += ms; });
  }
  // Anything else done at that moment (looking at the screen, say).
  ScriptedUser& Do(std::string name, std::function<void()> act) {
    steps_.push_back({std::move(name), duringName_, during_, std::move(act)});
    return *this;
  }

  // Gives the steps not yet given, running the editor until idle after each, and
  // forgets them. False when the program quit or a step was never taken.
  bool Play() {
    playing_ = true;
    bool ok = true;
    for (;;) {
      int code = 0;
      idleLooks_ = 0;
      if (!RunEditorUntilIdle(&code)) {
        ok = false;
        break;
      }
      if (failed_ || next_ == steps_.size()) break;
      // Idle at the top level: nothing changes until the next step is given.
      if (!Ready()) {
        Fail("the editor went idle");
        break;
      }
      GiveNext();
    }
    playing_ = false;
    ok = ok && !failed_ && next_ == steps_.size();
    steps_.clear();
    next_ = 0;
    failed_ = false;
    AnyMoment();
    return ok;
  }
  // Waits until the editor is idle, with no step to give.
  bool Idle() { return Play(); }

 private:
  using Spot = std::pair<std::string, std::function<WinPoint()>>;
  static Spot Fixed(WinPoint p) {
    return {"(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") in the frame",
            [p] { return p; }};
  }
  Spot OnPage(int h, int v) const {
    return {Name(h, v), [this, h, v] { return At(h, v); }};
  }
  static std::string Name(int h, int v) {
    return "page (" + std::to_string(h) + ", " + std::to_string(v) + ")";
  }
  static void Send(MouseAction action, WinPoint p, uint32_t mods) {
    TestMouse(action, p.x, p.y, mods);
  }
  enum class Gesture { kPress, kMove, kRelease, kClick, kDoubleClick };
  ScriptedUser& Mouse(Gesture gesture, Spot spot, uint32_t mods) {
    static const char* const kNames[] = {"press", "move", "release", "click", "double click"};
    const std::function<WinPoint()> where = std::move(spot.second);
    return Do(std::string(kNames[static_cast<int>(gesture)]) + " at " + spot.first, [=] {
      const WinPoint p = where();
      switch (gesture) {
        case Gesture::kPress:
          Send(MOUSE_PRESS, p, mods);
          break;
        case Gesture::kMove:
          Send(MOUSE_MOVE, p, mods);
          break;
        case Gesture::kRelease:
          Send(MOUSE_RELEASE, p, mods);
          break;
        case Gesture::kClick:
        case Gesture::kDoubleClick:
          for (int i = gesture == Gesture::kClick ? 1 : 2; i > 0; --i) {
            Send(MOUSE_PRESS, p, mods);
            Send(MOUSE_RELEASE, p, mods);
          }
          break;
      }
    });
  }

  struct Step {
    std::string name;
    std::string duringName;
    Condition during;
    std::function<void()> act;
  };

  // Looks at an unchanged queue before a step is given inside a loop: more than the
  // editor's own short waits take (telling a held press from a click, flashing an
  // outline), so that a step never comes in the middle of one. And the looks before
  // a loop that waits for what the script does not give is given up.
  static constexpr int kLooksBeforeStep = 200;
  static constexpr int kLooksBeforeGivingUp = 2000;

  bool Ready() const {
    const Step& s = steps_[next_];
    return !s.during || s.during();
  }

  void GiveNext() {
    acting_ = true;
    const std::function<void()> act = steps_[next_++].act;
    act();
    acting_ = false;
    idleLooks_ = 0;
  }

  void Fail(const char* what) {
    failed_ = true;
    if (next_ < steps_.size()) {
      const Step& s = steps_[next_];
      ADD_FAILURE() << what << " before step " << next_ + 1 << " (" << s.name << ")"
                    << (s.duringName.empty() ? "" : " while ") << s.duringName;
    } else {
      ADD_FAILURE() << what << " after the script's last step";
    }
  }

  // The queue's clock: one millisecond a look, and the moment for steps inside loops.
  static uint32_t Clock() {
    ScriptedUser* u = active_;
    if (!u) return 0;
    const uint32_t now = ++u->now_;
    if (!u->playing_ || u->acting_) return now;
    // A loop is idle when what waits has not changed since its last look: nothing,
    // or only what it leaves for the main loop (the timers, another window's
    // messages, such as the release of the click that chose a page).
    const uint64_t waiting = QueueContentsKey();
    if (waiting != u->lastWaiting_) {
      u->lastWaiting_ = waiting;
      u->idleLooks_ = 0;
      return now;
    }
    ++u->idleLooks_;
    const bool stepsLeft = !u->failed_ && u->next_ < u->steps_.size();
    if (stepsLeft && u->idleLooks_ >= kLooksBeforeStep && u->Ready()) {
      u->GiveNext();
    } else if (u->idleLooks_ >= kLooksBeforeGivingUp) {
      // A loop waits for input the script does not give: end it as a user would.
      if (!u->failed_) u->Fail("a loop in the editor waited for input");
      u->acting_ = true;
      TestHostKey(HOST_KEY_ESCAPE, 0, 0, "\x1b", true);
      TestHostKey(HOST_KEY_ESCAPE, 0, 0, "\x1b", false);
      u->acting_ = false;
      u->idleLooks_ = 0;
    }
    return now;
  }

  static inline ScriptedUser* active_ = nullptr;
  const WindowRecord* record_ = nullptr;
  std::vector<Step> steps_;
  size_t next_ = 0;
  std::string duringName_;
  Condition during_;
  uint32_t now_ = 0;
  int idleLooks_ = 0;
  uint64_t lastWaiting_ = 0;
  bool playing_ = false;
  bool acting_ = false;
  bool failed_ = false;
};
