// Font realisation and text at the pen.
#include <cstdlib>
#include <string>

#include "tests/graphics/port_fixture.h"

namespace {

// These tests set a font, size or style on the port and then ask the device context which face and
// height it really holds. Face and Height read that result, and the hooks and switches that steer
// the choice of font are globals. TearDown therefore restores them before the base class releases
// the context, or one test's page scale or font table would reach the next.
class TextTest : public PortTest {
 protected:
  void TearDown() override {
    pageScalesHook = [](int16_t*, int16_t*) { return false; };
    objectTextSize = 0;
    useScreenFonts = false;
    previewUnscaledFont = false;
    fontRealizeSuspended = false;
    // Needed because one test changes the table's default entry and another frees the table.
    InstallClassicFontTable();
    PortTest::TearDown();
  }

  std::string Face(DcHandle dc) const {
    char face[32] = {};
    GetTextFace(dc, face, sizeof face);
    return face;
  }
  std::string Face() const { return Face(dc_); }

  static int16_t Height(DcHandle dc) {
    TextMetrics tm = {};
    return GetTextMetrics(dc, &tm) ? tm.height : -1;
  }

  // Font numbers in the classic table.
  static constexpr int16_t kHelv = 1, kTmsRmn = 2, kScript = 5;
};

TEST_F(TextTest, FontComesFromTheTableEntry) {
  SetTextSize(20);
  SetTextFont(kTmsRmn);
  EXPECT_EQ(Face(), "Tms Rmn");
  SetTextFace(3);  // bold italic
  TextMetrics tm = {};
  ASSERT_TRUE(GetTextMetrics(dc_, &tm));
  EXPECT_EQ(tm.weight, 700);
  EXPECT_TRUE(tm.italic);
  // The font may come out smaller than the size asked for, but not higher.
  EXPECT_LE(tm.height, 20);
}

TEST_F(TextTest, FontNumbersOutsideTheTableTakeTheDefaultEntry) {
  fontTable.defaultEntry = kTmsRmn;
  SetTextSize(20);
  for (int16_t n : {int16_t{7}, int16_t{1000}, int16_t{-1}, int16_t{-32768}}) {
    // Going back to Helv makes each number prove itself; otherwise the face left by the previous
    // pass would satisfy the check.
    SetTextFont(kHelv);
    SetTextFont(n);
    EXPECT_EQ(Face(), "Tms Rmn") << n;
  }
}

TEST_F(TextTest, TextBelowTheSmallestSizeEndsInModernOrStaysScript) {
  // The device makes every size, so the screen font comes out larger than asked
  // the other way: an object whose own size at 50 % gives a font twice too high.
  pageScalesHook = [](int16_t* sx, int16_t* sy) {
    *sx = *sy = 128;
    return true;
  };
  // At 50 % the object's size of 40 gives 20 on the screen, twice the 10 asked for below, so Helv
  // gives way to Modern.
  objectTextSize = 40;
  SetTextFont(kHelv);
  SetTextSize(10);
  EXPECT_EQ(Face(), "Modern");
  EXPECT_LE(Height(dc_), 10);
  SetTextFont(kScript);
  EXPECT_EQ(Face(), "Script");
  // With no object size the font follows the requested 10 again, and Helv fits.
  objectTextSize = 0;
  SetTextFont(kHelv);
  EXPECT_EQ(Face(), "Helv");
}

TEST_F(TextTest, SuspendedRealisationOnlyStores) {
  SetTextSize(20);
  SetTextFont(kHelv);
  fontRealizeSuspended = true;
  SetTextFont(kTmsRmn);
  SetTextFace(1);
  // The port already holds the new number while the context still has the old font selected.
  EXPECT_EQ(CurrentPort()->textFont, kTmsRmn);
  EXPECT_EQ(Face(), "Helv");
  fontRealizeSuspended = false;
  // Setting the same size again is enough to realise the stored font.
  SetTextSize(20);
  EXPECT_EQ(Face(), "Tms Rmn");
}

TEST_F(TextTest, WithoutAFontTableTheFontStays) {
  SetTextSize(20);
  SetTextFont(kTmsRmn);
  FreeFontTable();
  SetTextFont(kHelv);
  EXPECT_EQ(Face(), "Tms Rmn");
}

TEST_F(TextTest, TheReferenceFontFollowsThePageScaleOrTheObjectSize) {
  pageScalesHook = [](int16_t* sx, int16_t* sy) {
    *sx = *sy = 512;
    return true;
  };
  SetTextFont(kHelv);
  SetTextSize(40);
  int16_t reference = Height(referenceDcHook());
  EXPECT_GT(reference, 10);
  EXPECT_LE(reference, 20);
  // The screen shows the reference font at 200 %.
  EXPECT_GT(Height(dc_), 2 * reference - 4);
  // The margins allow for rounding in the font heights: a reference of 20 accepts screen heights
  // from 37 to 42.
  EXPECT_LE(Height(dc_), 2 * reference + 2);
  objectTextSize = 30;
  SetTextSize(40);
  // The object's own size of 30 now decides; the page scale alone would have kept the reference at
  // 20 or less.
  EXPECT_GT(Height(referenceDcHook()), 20);
  EXPECT_LE(Height(referenceDcHook()), 30);
}

TEST_F(TextTest, KeptMeasuringFonts) {
  previewUnscaledFont = true;
  useScreenFonts = true;
  SetTextSize(20);
  EXPECT_TRUE(IsGdiObject(unscaledFont));
  EXPECT_TRUE(IsGdiObject(screenMeasureFont));
  SetTextSize(22);
  // After a change of size both globals must still name live fonts.
  EXPECT_TRUE(IsGdiObject(unscaledFont));
  EXPECT_TRUE(IsGdiObject(screenMeasureFont));
}

TEST_F(TextTest, DrawTextAtPenDrawsAndAdvancesThePen) {
  SetTextFont(kHelv);
  SetTextSize(16);
  PenMoveTo(5, 5);
  // Starts at offset 1 and takes five characters, so the x is neither measured nor drawn.
  int16_t width = MeasureText("xHello", 1, 5);
  EXPECT_GT(width, 10);
  DrawTextAtPen("xHello", 1, 5);
  EXPECT_GT(InkIn(5, 5, 5 + width, 5 + 16), 10);
  // No ink above row 5: the pen marks the top of the text, not its baseline.
  EXPECT_EQ(InkIn(0, 0, kSize, 5), 0);
  EXPECT_EQ(CurrentPosition(dc_).x, 5 + width);
  EXPECT_EQ(CurrentPosition(dc_).y, 5);
  // The first byte is the length, 2; the octal escape ends before the a, which is no octal digit.
  DrawCountedString("\2ab");
  EXPECT_EQ(CurrentPosition(dc_).x, 5 + width + MeasureText("ab", 0, 2));
}

TEST_F(TextTest, CharacterWidths) {
  SetTextFont(kHelv);
  SetTextSize(16);
  EXPECT_EQ(MeasureChar('\r'), 0);
  EXPECT_EQ(ScaledCharWidth('\r'), 0);
  int16_t m = MeasureChar('m');
  EXPECT_GT(m, 0);
  // The width is the font's own, unrounded: within a unit of the rounded one.
  const Fixed exact = ScaledCharWidth('m');
  EXPECT_LT(std::abs(exact - m * FIXED_ONE), FIXED_ONE);
  pageScalesHook = [](int16_t* sx, int16_t* sy) {
    *sx = 128;
    *sy = 256;
    return true;
  };
  // Only the horizontal scale counts: 128 of 256 halves the width, give or take one unit of
  // rounding.
  EXPECT_LE(std::abs(ScaledCharWidth('m') - exact / 2), 1);
  EXPECT_GT(DefaultCharWidth(), 0);
  DrawPort none = {};
  SelectPort(&none);
  // A port without a context has no font to measure, and the width falls back to 5.
  EXPECT_EQ(DefaultCharWidth(), 5);
}

}  // namespace
