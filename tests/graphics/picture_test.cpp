// Pictures recorded through the port and drawn back at the same place, moved,
// scaled, and into another recording.
#include <algorithm>
#include <vector>

#include "tests/graphics/port_fixture.h"

namespace {

// One metafile record copied out of an enumeration. The parameters are kept as signed words, so
// coordinates left of or above the origin compare as negative numbers.
struct Collected {
  uint16_t function;
  std::vector<int16_t> params;
};

// The record size counts 16-bit words and includes the three header words, two for the size and
// one for the function. Parameters therefore start at byte 6 and number size - 3: a rectangle with
// four coordinates has size 7. Returning true lets the enumeration go on to the next record.
bool Collect(DcHandle, MetaObjectTable*, MetaRecord* record, void* context) {
  auto* out = static_cast<std::vector<Collected>*>(context);
  const auto* p = reinterpret_cast<const int16_t*>(reinterpret_cast<const uint8_t*>(record) + 6);
  out->push_back({record->function, std::vector<int16_t>(p, p + (record->size - 3))});
  return true;
}

class PictureTest : public PortTest {
 protected:
  // Tests put each handle they open into pictures_, so a picture is killed here even when an
  // ASSERT leaves the test body early.
  void TearDown() override {
    for (Handle p : pictures_)
      PictureKill(p);
    PortTest::TearDown();
  }

  // A black square (10, 10)-(20, 20) painted in a picture framed by `frame`.
  Handle RecordSquare(Rect frame, Rect square = {10, 10, 20, 20}) {
    Handle picture = PictureOpen(frame);
    EXPECT_NE(picture, 0u);
    // The pattern is chosen between open and close, while the port draws into the recording, and
    // not before it.
    UseFillPattern(1);
    PaintRectShape(square);
    PictureClose();
    pictures_.push_back(picture);
    return picture;
  }

  static PictureRecord* Record(Handle picture) {
    return static_cast<PictureRecord*>(HandleAddress(picture));
  }

  std::vector<Collected> Records(Metafile metafile) {
    std::vector<Collected> out;
    // Collect ignores the device context it is handed, so listing the records paints nothing on
    // dc_.
    EnumMetafile(dc_, metafile, Collect, &out);
    return out;
  }

  std::vector<Handle> pictures_;
};

TEST_F(PictureTest, RecordingGoesToTheMetafileAndCloseRestoresTheDc) {
  Handle picture = PictureOpen({10, 10, 30, 40});
  ASSERT_NE(picture, 0u);
  pictures_.push_back(picture);
  // While a picture is open the port draws into the recording's context, and savedDc keeps the
  // window's context for PictureClose to put back.
  EXPECT_NE(CurrentPort()->dc, dc_);
  EXPECT_EQ(CurrentPort()->savedDc, dc_);
  EXPECT_EQ(PictureOpen({0, 0, 5, 5}), 0u);  // one recording at a time
  UseFillPattern(1);
  PaintRectShape({10, 10, 20, 20});
  EXPECT_EQ(InkCount(), 0);
  PictureClose();
  EXPECT_EQ(CurrentPort()->dc, dc_);
  EXPECT_EQ(CurrentPort()->savedDc, 0);
  const PictureRecord* r = Record(picture);
  ASSERT_NE(r->metafile, 0);
  // The size covers the metafile's bytes plus 18 more. Rect is top, left, bottom, right, so the
  // frame {10, 10, 30, 40} is 40 - 10 = 30 wide and 30 - 10 = 20 high.
  EXPECT_EQ(r->size, MetafileByteSize(r->metafile) + 18);
  EXPECT_EQ(r->width, 30);
  EXPECT_EQ(r->height, 20);
}

TEST_F(PictureTest, OpenFailsCleanlyWithoutMemory) {
  MemFailNextAllocs(1);
  EXPECT_EQ(PictureOpen({0, 0, 10, 10}), 0u);
  // Any failure still pending is cancelled, so that it cannot hit an allocation made later.
  MemFailNextAllocs(0);
  EXPECT_EQ(CurrentPort()->dc, dc_);
  EXPECT_EQ(CurrentPort()->savedDc, 0);
}

TEST_F(PictureTest, AtItsFrameItPlaysAsIs) {
  Handle picture = RecordSquare({10, 10, 30, 30});
  PictureDraw(picture, {10, 10, 30, 30});
  EXPECT_TRUE(Ink(10, 10));
  // The filled rectangle loses its last row and column, so 10 to 20 inks pixels 10 to 18, which is
  // 9 x 9 = 81.
  EXPECT_TRUE(Ink(18, 18));
  EXPECT_FALSE(Ink(19, 19));
  EXPECT_EQ(InkCount(), 81);
}

TEST_F(PictureTest, AtTheSameSizeElsewhereTheStoredRecordsMove) {
  Handle picture = RecordSquare({10, 10, 30, 30});
  // The destination is 20 x 20 like the frame, but 20 lower and 25 further right. The square's
  // corner (10, 10) lands on x = 35, y = 30.
  PictureDraw(picture, {30, 35, 50, 55});
  EXPECT_TRUE(Ink(35, 30));
  EXPECT_TRUE(Ink(43, 38));
  EXPECT_FALSE(Ink(10, 10));
  EXPECT_EQ(InkCount(), 81);
  // This path rewrites the picture itself. The frame has to move together with the records,
  // because the next draw measures its offset from the frame.
  const PictureRecord* r = Record(picture);
  EXPECT_EQ(r->frame.top, 30);
  EXPECT_EQ(r->frame.left, 35);
  EXPECT_EQ(r->frame.bottom, 50);
  bool found = false;
  for (const Collected& c : Records(r->metafile)) {
    if (c.function != META_RECTANGLE) continue;
    found = true;
    // Bottom, right, top, left were 20, 20, 10, 10; adding 20 down and 25 right gives 40, 45, 30,
    // 35.
    EXPECT_EQ(c.params, (std::vector<int16_t>{40, 45, 30, 35}));
  }
  EXPECT_TRUE(found);
  // Drawn again at its new place it plays unchanged.
  Clear();
  // With a frame left at its old place, this draw would shift the records a second time.
  PictureDraw(picture, {30, 35, 50, 55});
  EXPECT_TRUE(Ink(35, 30));
  EXPECT_EQ(InkCount(), 81);
}

TEST_F(PictureTest, AtAnotherSizeRecordsAreScaledAndTheStoredOnesKept) {
  Handle picture = RecordSquare({10, 10, 30, 30});
  PictureDraw(picture, {10, 10, 50, 50});  // double size
  EXPECT_TRUE(Ink(10, 10));
  EXPECT_TRUE(Ink(28, 28));
  EXPECT_FALSE(Ink(29, 29));
  // The square's far edge becomes 10 + (20 - 10) * 40 / 20 = 30, and without the last row and
  // column that leaves pixels 10 to 28.
  EXPECT_EQ(InkCount(), 19 * 19);
  Clear();
  // The original size coming out right shows that scaling worked on copies of the records and did
  // not change the stored ones.
  PictureDraw(picture, {10, 10, 30, 30});
  EXPECT_EQ(InkCount(), 81);
}

TEST_F(PictureTest, MovedAndScaledAtOnce) {
  Handle picture = RecordSquare({10, 10, 30, 30});
  // The destination is 10 x 10 with its corner at x = 20, y = 0. The square shrinks to 5 units,
  // which ink 4 x 4 = 16 pixels.
  PictureDraw(picture, {0, 20, 10, 30});  // half size, moved up and right
  EXPECT_TRUE(Ink(20, 0));
  EXPECT_TRUE(Ink(23, 3));
  EXPECT_FALSE(Ink(24, 4));
  EXPECT_EQ(InkCount(), 16);
}

TEST_F(PictureTest, DrawingIsClippedToTheDestination) {
  // The square reaches past its frame on all sides and alone would ink 5 to 24. The clip leaves
  // exactly the 10 x 10 destination.
  Handle picture = RecordSquare({10, 10, 20, 20}, {5, 5, 26, 26});
  PictureDraw(picture, {10, 10, 20, 20});
  EXPECT_FALSE(Ink(6, 6));
  EXPECT_TRUE(Ink(12, 12));
  EXPECT_FALSE(Ink(22, 22));
  EXPECT_EQ(InkCount(), 100);
}

TEST_F(PictureTest, IntoAnotherRecordingAtHalfSizePensAndFontsHalve) {
  Handle inner = PictureOpen({0, 0, 40, 40});
  pictures_.push_back(inner);
  SetPenSize(4, 4);
  FrameRectShape({0, 0, 40, 40});
  SetTextSize(20);
  PenMoveTo(4, 4);
  DrawTextAtPen("A", 0, 1);
  PictureClose();

  std::vector<int16_t> innerPens, innerFonts;
  for (const Collected& c : Records(Record(inner)->metafile)) {
    // Parameter 1 of a pen record is its width, after the style; parameter 0 of a font record is
    // its height.
    if (c.function == META_CREATEPENINDIRECT) innerPens.push_back(c.params[1]);
    if (c.function == META_CREATEFONTINDIRECT) innerFonts.push_back(c.params[0]);
  }
  // Without a font record the loop over innerFonts below would pass without checking anything.
  ASSERT_FALSE(innerFonts.empty());

  Handle outer = PictureOpen({0, 0, 20, 20});
  pictures_.push_back(outer);
  PictureDraw(inner, {0, 0, 20, 20});
  PictureClose();
  EXPECT_EQ(InkCount(), 0);

  std::vector<int16_t> pens, fonts;
  for (const Collected& c : Records(Record(outer)->metafile)) {
    if (c.function == META_CREATEPENINDIRECT) pens.push_back(c.params[1]);
    if (c.function == META_CREATEFONTINDIRECT) fonts.push_back(c.params[0]);
  }
  EXPECT_NE(std::find(pens.begin(), pens.end(), 2), pens.end());
  // The old width must be absent as well, or a pen copied unscaled beside the halved one would go
  // unnoticed.
  EXPECT_EQ(std::find(pens.begin(), pens.end(), 4), pens.end());
  for (int16_t h : innerFonts) {
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), h / 2), fonts.end()) << h;
    EXPECT_EQ(std::find(fonts.begin(), fonts.end(), h), fonts.end()) << h;
  }
  // The inner picture itself is unchanged.
  EXPECT_EQ(Record(inner)->width, 40);
  for (const Collected& c : Records(Record(inner)->metafile)) {
    // Pens of width 0 are let through; a stored pen that had been halved would show up here as 2.
    if (c.function == META_CREATEPENINDIRECT && c.params[1] != 0) {
      EXPECT_EQ(c.params[1], 4);
    }
  }
}

TEST_F(PictureTest, IntoAnotherRecordingElsewhereTheCopyMoves) {
  Handle inner = RecordSquare({10, 10, 30, 30});
  Handle outer = PictureOpen({0, 0, 64, 64});
  pictures_.push_back(outer);
  PictureDraw(inner, {30, 35, 50, 55});
  PictureClose();
  // A same-size draw on the window moves the stored records and frame, but into another recording
  // only the copied records move.
  EXPECT_EQ(Record(inner)->frame.left, 10);  // the source is not moved
  PictureDraw(outer, {0, 0, 64, 64});
  EXPECT_TRUE(Ink(35, 30));
  EXPECT_TRUE(Ink(43, 38));
  EXPECT_EQ(InkCount(), 81);
}

TEST_F(PictureTest, ExtTextOutWidthsAreSpreadWithoutGoingNegative) {
  struct Case {
    std::vector<int16_t> widths, expected;
  } cases[] = {
      {{5, 5, 5}, {2, 3, 3}},   // 15 becomes 8: -2 each, one more off the first
      {{1, 0, 10}, {0, 0, 6}},  // shortfalls are taken from the following widths
  };
  // Origin (0, 0) and 10 over 20 on both axes, so coordinates and widths are halved.
  PictureTransform half = {0, 0, 10, 20, 10, 20};
  for (const Case& c : cases) {
    DcHandle source = CreateMetafileDc();
    ExtTextOut(source, 10, 10, "abc", 3, c.widths.data());
    Metafile in = CloseMetafileDc(source);
    DcHandle target = CreateMetafileDc();
    // The captureless lambda converts to a plain callback, so the transform has to travel through
    // the context pointer.
    EnumMetafile(
        target, in,
        [](DcHandle dc, MetaObjectTable* table, MetaRecord* record, void* t) {
          ScalePictureRecords(dc, table, record, *static_cast<PictureTransform*>(t));
          return true;
        },
        &half);
    Metafile out = CloseMetafileDc(target);
    bool found = false;
    for (const Collected& r : Records(out)) {
      if (r.function != META_EXTTEXTOUT) continue;
      found = true;
      EXPECT_EQ(r.params[0], 5);  // y
      EXPECT_EQ(r.params[1], 5);  // x
      // The three character widths are the last parameters, behind the text, so they are taken
      // from the end.
      std::vector<int16_t> widths(r.params.end() - 3, r.params.end());
      // In the second case 11 becomes 6, so 5 must go: 2, 2 and 1. The first width is short by 1,
      // which makes the second short by 3, and the third ends at 10 - 1 - 3 = 6.
      EXPECT_EQ(widths, c.expected);
    }
    EXPECT_TRUE(found);
    DeleteMetafile(in);
    DeleteMetafile(out);
  }
}

TEST_F(PictureTest, MappingRecordsAreDroppedWhenScaled) {
  DcHandle source = CreateMetafileDc();
  SetWindowOrg(source, 5, 5);
  SetMapMode(source, MAP_ANISOTROPIC);
  DrawRectangle(source, 0, 0, 10, 10);
  Metafile in = CloseMetafileDc(source);
  DcHandle target = CreateMetafileDc();
  // Equal sizes and a zero origin leave coordinates alone, so what differs in the output comes
  // from dropping records.
  PictureTransform same = {0, 0, 10, 10, 10, 10};
  EnumMetafile(
      target, in,
      [](DcHandle dc, MetaObjectTable* table, MetaRecord* record, void* t) {
        ScalePictureRecords(dc, table, record, *static_cast<PictureTransform*>(t));
        return true;
      },
      &same);
  Metafile out = CloseMetafileDc(target);
  std::vector<uint16_t> functions;
  for (const Collected& r : Records(out))
    functions.push_back(r.function);
  auto has = [&](uint16_t f) {
    return std::find(functions.begin(), functions.end(), f) != functions.end();
  };
  // The rectangle must get through, otherwise an empty output would satisfy the two checks after
  // it.
  EXPECT_TRUE(has(META_RECTANGLE));
  EXPECT_FALSE(has(META_SETWINDOWORG));
  EXPECT_FALSE(has(META_SETMAPMODE));
  DeleteMetafile(in);
  DeleteMetafile(out);
}

}  // namespace
