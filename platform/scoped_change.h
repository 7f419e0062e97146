// Temporary changes that undo themselves: the old value comes back when the guard
// goes out of scope, on every way out (early returns and exceptions included).
#pragma once

#include <utility>

// Sets a variable for the length of a scope:
//   ScopedChange busy(drawingSuppressed, true);
template <typename T>
class [[nodiscard]] ScopedChange {
 public:
  ScopedChange(T& variable, T value) : variable_(variable), saved_(variable) {
    variable_ = std::move(value);
  }
  ~ScopedChange() { variable_ = std::move(saved_); }
  ScopedChange(const ScopedChange&) = delete;
  ScopedChange& operator=(const ScopedChange&) = delete;

 private:
  T& variable_;
  T saved_;
};

// Gives a setting made through a setter its earlier value back on the way out: the
// guard keeps `previous` and calls set(previous) when it ends.
//   ScopedSetting cursor(SetCursorShape(CURSOR_BUSY), SetCursorShape);
//   ScopedSetting port(CurrentPort(), SelectPort);  // then SelectPort(other)
template <typename T, typename Set>
class [[nodiscard]] ScopedSetting {
 public:
  ScopedSetting(T previous, Set set) : previous_(std::move(previous)), set_(set) {}
  ~ScopedSetting() { set_(previous_); }
  ScopedSetting(const ScopedSetting&) = delete;
  ScopedSetting& operator=(const ScopedSetting&) = delete;

 private:
  T previous_;
  Set set_;
};
