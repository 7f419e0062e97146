// A store holding one page at a given scale, with the page defaults at their start
// values and the default attributes unset.
#pragma once

#include "objects/objects.h"
#include "tests/store/store_fixture.h"

// Points as a Coord.
inline Coord Pt(double points) {
  return static_cast<Coord>(points * 32768);
}

class NodesTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Open("");
    ResetPagesState();
    ResetObjectsState();
    page_ = MakePage(256, 256);
  }

  // A page under the page list with its four stubs.
  static BlockNum MakePage(int32_t scaleX, int32_t scaleY) {
    BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page, SEL_KIND, KIND_PAGE);
    SetBlockField(page, SEL_SCALE_X, scaleX);
    SetBlockField(page, SEL_SCALE_Y, scaleY);
    for (int i = 0; i < 4; ++i)
      NewBlock(page, POS_LAST);
    return page;
  }

  static Rect RectOf(BlockNum b) {
    Rect r;
    GetBlockRect(b, &r);
    return r;
  }

  BlockNum page_ = 0;
};

inline bool operator==(const Rect& a, const Rect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
