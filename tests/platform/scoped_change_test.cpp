// The guards that undo a temporary change on every way out of a scope.
#include "platform/scoped_change.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

int g_value = 1;
int g_setCalls = 0;

// A setter in the style the editor's own have: it gives the value it replaces.
int SetValue(int value) {
  ++g_setCalls;
  const int previous = g_value;
  g_value = value;
  return previous;
}

// Changes the value for its scope, leaving early or throwing as asked.
int ChangeVariable(bool leaveEarly, bool fail) {
  ScopedChange change(g_value, 5);
  if (leaveEarly) return g_value;
  if (fail) throw std::runtime_error("failed");
  return g_value * 2;
}

int ChangeThroughSetter(bool leaveEarly, bool fail) {
  ScopedSetting setting(SetValue(7), SetValue);
  if (leaveEarly) return g_value;
  if (fail) throw std::runtime_error("failed");
  return g_value * 2;
}

TEST(ScopedChangeTest, RestoresOnEveryWayOut) {
  struct Case {
    bool leaveEarly;
    bool fail;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
    SCOPED_TRACE(testing::Message() << "early " << c.leaveEarly << " fail " << c.fail);
    g_value = 1;
    if (c.fail) {
      EXPECT_THROW(ChangeVariable(c.leaveEarly, c.fail), std::runtime_error);
    } else {
      EXPECT_EQ(ChangeVariable(c.leaveEarly, c.fail), c.leaveEarly ? 5 : 10);
    }
    EXPECT_EQ(g_value, 1);

    g_setCalls = 0;
    if (c.fail) {
      EXPECT_THROW(ChangeThroughSetter(c.leaveEarly, c.fail), std::runtime_error);
    } else {
      EXPECT_EQ(ChangeThroughSetter(c.leaveEarly, c.fail), c.leaveEarly ? 7 : 14);
    }
    EXPECT_EQ(g_value, 1);
    EXPECT_EQ(g_setCalls, 2);  // the change, then one restore
  }
}

TEST(ScopedChangeTest, NestedChangesUnwindInOrder) {
  g_value = 1;
  {
    ScopedChange outer(g_value, 2);
    {
      ScopedChange inner(g_value, 3);
      EXPECT_EQ(g_value, 3);
    }
    EXPECT_EQ(g_value, 2);
  }
  EXPECT_EQ(g_value, 1);
}

}  // namespace
