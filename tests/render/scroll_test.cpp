// Scrolling page windows in the running editor: keys move the pixels and the
// origin, amounts are limited to the page, a jump repaints the whole window, and
// areas are brought into view centred or by the smallest move.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/preferences.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "print/print.h"
#include "render/render.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"

namespace {

constexpr int kQtKeyHome = 0x01000010;
constexpr int kQtKeyEnd = 0x01000011;
constexpr int kQtKeyUp = 0x01000013;
constexpr int kQtKeyRight = 0x01000014;
constexpr int kQtKeyDown = 0x01000015;
constexpr int kQtKeyPageUp = 0x01000016;
constexpr int kQtKeyPageDown = 0x01000017;

// A 576 x 756 page (the printable page too) whose window's origin is the border's
// top-left corner (-288, -378).
class ScrollTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT, 0);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 2, 0);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, 756);
    SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, 576);
    SetPrinterPageSize(CoordFromInt(576), CoordFromInt(756));
    page_ = ShowNewPage(&record_);
    ASSERT_NE(page_, 0);
    ASSERT_EQ(Area().left, -288);
    ASSERT_EQ(Area().top, -378);
  }

  const Rect& Area() const { return record_->port.portArea; }
  int Width() const { return Area().right - Area().left; }
  int Height() const { return Area().bottom - Area().top; }

  void MoveOrigin(int16_t h, int16_t v) {
    SelectPort(&record_->port);
    SetPortOrigin(h, v);
    PlacePortBounds(record_);
  }

  // A black box centred at (x, y), w x h page units.
  BlockNum AddBlackBox(int x, int y, int w, int h) {
    return MakeTestNode(page_, TEMPLATE_BOX, x, y, w, h, FILL_BLACK);
  }

  void PressKey(int qtKey) {
    TestHostKey(qtKey, 0, 0, nullptr, true);
    TestHostKey(qtKey, 0, 0, nullptr, false);
    ASSERT_TRUE(Run());
  }

  PixelBuffer Pixels() const { return GrabWindowClient(record_->window); }
  // Client pixel of a page point.
  int X(int h) const { return h - Area().left; }
  int Y(int v) const { return v - Area().top; }
  static bool Black(const PixelBuffer& b, int x, int y) { return (b.At(x, y) & 0xFFFFFF) == 0; }

  BlockNum page_ = 0;
  WindowRecord* record_ = nullptr;
};

TEST_F(ScrollTest, KeysMoveOriginAndPixels) {
  ASSERT_NE(AddBlackBox(-200, -300, 40, 40), 0);
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
  const int w = Width(), h = Height();
  struct Case {
    int qtKey;
    int dh, dv;  // of the origin
  };
  // Arrows by the scroll rate, the others by 7/8 of the view.
  const Case cases[] = {
      {HOST_KEY_LEFT, -24, 0},
      {kQtKeyUp, 0, -24},
      {kQtKeyRight, 24, 0},
      {kQtKeyDown, 0, 24},
      {kQtKeyEnd, (w * 7) >> 3, 0},
      {kQtKeyHome, -((w * 7) >> 3), 0},
      {kQtKeyPageDown, 0, (h * 7) >> 3},
      {kQtKeyPageUp, 0, -((h * 7) >> 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.qtKey);
    const Rect before = Area();
    PressKey(c.qtKey);
    EXPECT_EQ(Area().left - before.left, c.dh);
    EXPECT_EQ(Area().top - before.top, c.dv);
    EXPECT_EQ(Area().right - Area().left, w);
    // The scroll bars follow.
    EXPECT_EQ(GetScrollPos(record_->window, BAR_HORZ), (Area().left + Area().right) / 2 + 2304);
    EXPECT_EQ(GetScrollPos(record_->window, BAR_VERT), (Area().top + Area().bottom) / 2 + 3024);
    // The box and the border's top-left corner are where the new origin puts
    // them; what lay there before the strip was uncovered is gone.
    const PixelBuffer b = Pixels();
    if (X(-200) >= 0 && Y(-300) >= 0) {
      EXPECT_TRUE(Black(b, X(-200), Y(-300)));
    }
    if (X(-288) >= 0 && Y(-250) >= 0) {
      EXPECT_TRUE(Black(b, X(-288), Y(-250)));
    }
    if (X(-288) > 0) {
      EXPECT_FALSE(Black(b, 0, 50));
    }
    if (Y(-378) > 0) {
      EXPECT_FALSE(Black(b, 50, 0));
    }
  }
}

TEST_F(ScrollTest, AmountsAreLimitedToFourPagesAroundTheOrigin) {
  // The view's centre stays within 4 x 576 and 4 x 756 of the origin (times the
  // scale), an amount only ever shrinks, and never turns round.
  struct Case {
    int16_t centreH;  // of a 100 x 100 view
    int32_t scale;
    int16_t dh, limited;
  };
  const Case cases[] = {
      {0, 256, 100, 100},       {0, 256, 5000, 2304},   {0, 256, -5000, -2304},
      {-2304, 256, 10, 0},      {-2304, 256, -10, -10}, {-3000, 256, 10, 0},
      {3000, 256, -10, 0},      {0, 512, 5000, 4608},   {0, 128, -5000, -1152},
      {1000, 256, 32767, 3304},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.centreH << " " << c.scale << " " << c.dh);
    SetBlockField(page_, SEL_SCALE_X, c.scale);
    const Rect view = {-50, static_cast<int16_t>(c.centreH - 50), 50,
                       static_cast<int16_t>(c.centreH + 50)};
    int16_t dh = c.dh;
    int16_t dv = static_cast<int16_t>(-c.dh);
    LimitScrollAmounts(view, &dh, &dv);
    EXPECT_EQ(dh, c.limited);
    // Vertically: the same page height rule, the view's centre at 0.
    const int reachV = 4 * (756 * c.scale / 256);
    EXPECT_EQ(dv, std::clamp<int>(-c.dh, -reachV, reachV));
  }
}

TEST_F(ScrollTest, KeysStopAtTheLimit) {
  for (int i = 0; i < 10; ++i)
    PressKey(kQtKeyEnd);
  EXPECT_EQ((Area().left + Area().right) / 2, 2304);
  EXPECT_EQ(GetScrollPos(record_->window, BAR_HORZ), 4608);
  const Rect there = Area();
  PressKey(kQtKeyEnd);
  EXPECT_TRUE(RectEqual(Area(), there));
}

TEST_F(ScrollTest, JumpRepaintsTheWholeWindow) {
  InvalidateRect(record_->window, nullptr, true);
  ASSERT_TRUE(Run());
  // Pixels that no drawing rule puts there: a jump leaves none of them.
  SelectPort(&record_->port);
  InvertRectShape(Area());
  ASSERT_TRUE(Black(Pixels(), 100, 100));
  JumpScroll(0, 40);
  EXPECT_EQ(Area().top, -338);
  EXPECT_EQ(Area().left, -288);
  const PixelBuffer b = Pixels();
  for (int y : {5, 100, 300, 500})
    for (int x : {5, 100, 300, 500})
      EXPECT_FALSE(Black(b, x, y)) << x << "," << y;
  EXPECT_TRUE(Black(b, 0, 300));  // the border's left edge, drawn anew
  EXPECT_EQ(GetScrollPos(record_->window, BAR_VERT), (Area().top + Area().bottom) / 2 + 3024);
  // A jump past the page is limited like any scroll.
  JumpScroll(0, 30000);
  EXPECT_EQ((Area().top + Area().bottom) / 2, 3024);
}

TEST_F(ScrollTest, RectIntoViewCentresOrMovesAsLittleAsItCan) {
  const int w = Width(), h = Height();
  const int16_t left = -288, top = -378;
  struct Case {
    const char* what;
    Rect area;  // relative to the view's top-left
    bool centre;
    int dh, dv;  // of the origin
  };
  const int16_t W = static_cast<int16_t>(w), H = static_cast<int16_t>(h);
  const Case cases[] = {
      {"inside", {10, 10, 50, 50}, false, 0, 0},
      {"inside, centring", {10, 10, 50, 50}, true, 0, 0},
      {"left of the view", {10, -50, 50, -10}, false, -50, 0},
      {"below the view",
       {static_cast<int16_t>(H - 10), 10, static_cast<int16_t>(H + 30), 50},
       false,
       0,
       30},
      {"above and right",
       {-20, static_cast<int16_t>(W - 5), 5, static_cast<int16_t>(W + 15)},
       false,
       15,
       -20},
      {"wider than the view", {10, 100, 50, static_cast<int16_t>(W + 300)}, false, 100, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveOrigin(left, top);
    Rect area = c.area;
    RectOffset(&area, left, top);
    ScrollRectIntoView(record_, area, c.centre);
    EXPECT_EQ(Area().left - left, c.dh);
    EXPECT_EQ(Area().top - top, c.dv);
  }
  // Centring an area off the view: the two centres meet.
  MoveOrigin(left, top);
  const Rect off = {static_cast<int16_t>(top + H + 100), static_cast<int16_t>(left + W + 100),
                    static_cast<int16_t>(top + H + 140), static_cast<int16_t>(left + W + 180)};
  ScrollRectIntoView(record_, off, true);
  EXPECT_EQ((Area().left + Area().right) / 2, left + W + 140);
  EXPECT_EQ((Area().top + Area().bottom) / 2, top + H + 120);
  // Far off the page: as far as the limit lets the view go.
  MoveOrigin(left, top);
  const Rect far = {0, 20000, 10, 20010};
  ScrollRectIntoView(record_, far, true);
  EXPECT_EQ((Area().left + Area().right) / 2, 2304);
}

class AutoScrollTest : public ScrollTest {};

TEST_F(AutoScrollTest, PointerOutsideTheViewScrollsTowardsItByTheRate) {
  const int16_t left = -288, top = -378;
  const int16_t right = static_cast<int16_t>(left + Width());
  const int16_t bottom = static_cast<int16_t>(top + Height());
  struct Case {
    const char* what;
    Point local;  // v, h
    int16_t rate;
    int dh, dv;  // of the origin
  };
  const Case cases[] = {
      {"inside", {0, 0}, 24, 0, 0},
      {"on the first column and row", {top, left}, 24, 0, 0},
      {"left of the view", {0, static_cast<int16_t>(left - 1)}, 24, -24, 0},
      {"on the right edge (past the last column)", {0, right}, 24, 24, 0},
      {"above", {static_cast<int16_t>(top - 300), 0}, 24, 0, -24},
      {"below", {bottom, 0}, 24, 0, 24},
      {"outside both",
       {static_cast<int16_t>(bottom + 5), static_cast<int16_t>(left - 5)},
       24,
       -24,
       24},
      {"another rate", {0, static_cast<int16_t>(right + 40)}, 7, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MoveOrigin(left, top);
    SetPreference(Preference::ScrollRate, c.rate);
    EXPECT_EQ(AutoScroll(record_, c.local), c.dh != 0 || c.dv != 0);
    EXPECT_EQ(Area().left - left, c.dh);
    EXPECT_EQ(Area().top - top, c.dv);
    EXPECT_EQ(Area().right - Area().left, Width());
  }
}

TEST_F(AutoScrollTest, NothingAtThePageLimit) {
  // The view's centre as far right as the page lets it go.
  for (int i = 0; i < 10; ++i)
    PressKey(kQtKeyEnd);
  const Rect there = Area();
  EXPECT_FALSE(AutoScroll(record_, {0, static_cast<int16_t>(there.right + 10)}));
  EXPECT_TRUE(RectEqual(Area(), there));
  // The other way is still open.
  EXPECT_TRUE(AutoScroll(record_, {0, static_cast<int16_t>(there.left - 10)}));
  EXPECT_EQ(Area().left, there.left - scrollRate);
  EXPECT_FALSE(AutoScroll(nullptr, {0, 0}));
}

}  // namespace
