// Byte-coded pictures translated into metafiles: the records each opcode makes,
// operands that do not fit, the corner size per picture, and quarter arcs as drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/picture_io.h"
#include "store/records.h"
#include "tests/render/metafile_dump.h"
#include "tests/render/picture_samples.h"

namespace {

using Lines = std::vector<std::string>;

// Runs hand-built byte-coded pictures through TranslatePicture and compares a text dump of the
// resulting metafile with the expected records, or checks that bad data is refused. Most tests go
// through Translate; those that need the record itself or expect a failure call NewPicture and
// TranslatePicture directly. Either way the handle lands in pictures_, and TearDown releases it
// with its metafile. The arc test goes a step further and plays the metafile into a bitmap to
// count pixels. Points go in vertical first but the dump prints x first, so Point(10, 20) is
// expected as "20 10".
class TranslateTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (Handle h : pictures_) {
      auto* record = static_cast<PictureRecord*>(HandleAddress(h));
      // The metafile goes first, because its handle is stored in the record that FreeHandle
      // releases. A refused picture has 0 here.
      if (record->metafile) DeleteMetafile(record->metafile);
      FreeHandle(h);
    }
  }

  // A picture record with the frame (0, 0, 100, 100) and no metafile yet.
  Handle NewPicture() {
    Handle h = AllocHandle(sizeof(PictureRecord));
    auto* record = static_cast<PictureRecord*>(HandleAddress(h));
    record->frame = {0, 0, 100, 100};
    record->width = record->height = 100;
    // Registered before any translation, so a test that stops at a failed ASSERT still has its
    // record released.
    pictures_.push_back(h);
    return h;
  }

  static PictureRecord* Record(Handle h) { return static_cast<PictureRecord*>(HandleAddress(h)); }

  // Translates and gives the metafile; 0 when the translation fails.
  Metafile Translate(const std::vector<uint8_t>& data) {
    // The fixture keeps ownership of the record and the metafile in it, so tests must not delete
    // what they get back.
    Handle h = NewPicture();
    if (!TranslatePicture(h, data.data(), static_cast<uint32_t>(data.size()))) return 0;
    return Record(h)->metafile;
  }

  std::vector<Handle> pictures_;
};

TEST_F(TranslateTest, LinesAndTextFollowTheCurrentPoint) {
  Metafile mf = Translate(LinesAndTextPicture());
  ASSERT_NE(mf, 0);
  // Opcodes 34 and 35 take signed byte offsets, horizontal first: 3 and 0xFE (-2) lead from 5,5 to
  // 8,3, then 0xFF (-1) and 4 lead to 7,7. The text opcodes keep their own position: 42 adds 12 to
  // the line at 50 and gives 62.
  EXPECT_EQ(dump::Drawn(mf),
            (Lines{"moveto 20 10", "lineto 40 30", "lineto 60 50", "moveto 5 5", "lineto 8 3",
                   "moveto 8 3", "lineto 7 7", "align 24", "text 100 50 AB", "text 108 50 C",
                   "text 108 62 D", "text 109 63 E"}));
}

TEST_F(TranslateTest, EveryShapeFamilyDrawsByVariant) {
  Metafile mf = Translate(ShapesPicture());
  ASSERT_NE(mf, 0);
  // Each rectangle's top is its opcode number, so a line tells which opcode drew it. Opcodes 56 to
  // 60 carry no operands and repeat the rectangle of 52; three of those five draw, as with 48 to
  // 52.
  EXPECT_EQ(dump::Drawn(mf), (Lines{
                                 "rect 1 48 11 58",          "rect 1 49 11 59",
                                 "rect 1 52 11 62",  // 50 and 51 draw nothing
                                 "rect 1 52 11 62",          "rect 1 52 11 62",
                                 "rect 1 52 11 62",          "roundrect 2 64 12 74 8 6",
                                 "roundrect 2 65 12 75 8 6", "roundrect 2 68 12 78 8 6",
                                 "roundrect 2 68 12 78 8 6", "ellipse 3 80 13 90",
                                 "ellipse 3 81 13 91",       "ellipse 3 84 13 94",
                                 "ellipse 3 84 13 94",
                                 "arc 0 0 40 20 0 10 20 20",  // 180: 6 to 9 o'clock
                                 "arc 0 0 40 20 40 10 20 0",  // 90 - 90: 12 to 3 o'clock
                                 "arc 0 0 40 20 40 10 20 0",  // the last arc again
                                 "polygon 2,1 4,3 6,5",       // start 45 drew nothing
                                 "rect 71 70 73 72",         "rect 1 1 2 2",
                             }));
}

TEST_F(TranslateTest, OutlinesLeaveABlackBrushAndWhiteBrushComesFromOpcode10) {
  Metafile mf = Translate(
      Pict().Op(48).Rect(0, 0, 5, 5).Op(56).Op(10).Fill(8).Op(49).Rect(1, 1, 2, 2).End().bytes);
  ASSERT_NE(mf, 0);
  Lines records = dump::Records(mf);
  // Past the font, pen and empty brush the picture starts with.
  ASSERT_GE(records.size(), 6u);
  // The outline selects the empty brush in slot 2, draws, then makes a black brush in slot 3.
  // Opcode 56 does the same again, deleting the old slot 3 once slot 2 is selected. The white
  // brush lands in slot 4 because 3 is still taken until the new brush has been selected.
  EXPECT_EQ(Lines(records.begin() + 6, records.end()),
            (Lines{"select 2", "rect 0 0 5 5", "brush style 0 color 000000", "select 3", "select 2",
                   "delete 3", "rect 0 0 5 5", "brush style 0 color 000000", "select 3",
                   "brush style 0 color ffffff", "select 4", "delete 3", "rect 1 1 2 2"}));
}

TEST_F(TranslateTest, PenAndFontOpcodesMakeAndSelectTheirObjects) {
  Metafile mf = Translate(StatePicture());
  ASSERT_NE(mf, 0);
  Lines records = dump::Records(mf);
  ASSERT_GE(records.size(), 6u);
  // The starting objects take slots 0 to 2 in the order font, pen, brush, so the first object a
  // picture makes gets slot 3.
  EXPECT_EQ(records[1], "select 0");
  EXPECT_EQ(records[2], "pen style 0 width 0 color 000000");
  EXPECT_EQ(records[4], "brush style 1 color 000000");
  EXPECT_EQ(
      Lines(records.begin() + 6, records.end()),
      (Lines{"pen style 0 width 3 color 000000",                          // 7: its first word
             "select 3", "pen style 0 width 0 color 000000",              // 7 with a word of 1
             "select 4", "delete 3", "pen style 0 width 0 color 000000",  // 8
             "select 3", "delete 4", "pen style 0 width 0 color 000000",  // 9
             "select 4", "delete 3",
             // 13 sets the height over the system font, 4 0x21 is bold and
             // condensed, 3 builds the font again, 16 draws nothing
             "font height 27 width 0 weight 700 italic 0 underline 0", "select 3",
             "font height 27 width 10 weight 700 italic 0 underline 0", "select 5", "delete 3",
             "font height 27 width 10 weight 700 italic 0 underline 0", "select 3", "delete 5",
             "brush style 0 color ffffff", "select 5", "bkcolor ffffff"}));
}

TEST_F(TranslateTest, StyleByteSetsWeightSlantUnderlineAndWidth) {
  struct Case {
    int style;
    const char* font;
  };
  // Height 27: condensed 27*5/9 - 27*5/27 = 10, extended 15 + 15/3 = 20.
  const Case cases[] = {
      {0x00, "font height 27 width 0 weight 0 italic 0 underline 0"},
      {0x01, "font height 27 width 0 weight 700 italic 0 underline 0"},
      {0x06, "font height 27 width 0 weight 0 italic 1 underline 1"},
      {0x20, "font height 27 width 10 weight 0 italic 0 underline 0"},
      {0x40, "font height 27 width 20 weight 0 italic 0 underline 0"},
      {0x60, "font height 27 width 13 weight 0 italic 0 underline 0"},
  };
  for (const Case& c : cases) {
    Metafile mf = Translate(Pict().Op(13).Word(27).Op(4).Byte(c.style).End().bytes);
    ASSERT_NE(mf, 0);
    Lines records = dump::Records(mf);
    ASSERT_GE(records.size(), 2u);
    // Opcode 4 ends the stream with three records: the new font, its selection and the deletion of
    // the font opcode 13 made. The font is therefore third from the end.
    EXPECT_EQ(records[records.size() - 3], c.font) << "style " << c.style;
  }
}

TEST_F(TranslateTest, SkippedOperandsKeepTheStreamInStep) {
  Metafile mf = Translate(SkippedPicture());
  ASSERT_NE(mf, 0);
  // Most filler bytes are 0x20, which is 32, the line opcode. A skip that stops short would read
  // filler as lines and upset this list.
  Lines expected;
  for (int n = 1; n <= 8; ++n) {
    if (n == 8) expected.push_back("rect 6 5 16 15");  // 152 outlines its destination
    expected.push_back("moveto " + std::to_string(n) + " " + std::to_string(n));
    expected.push_back("lineto " + std::to_string(n + 1) + " " + std::to_string(n));
  }
  expected.push_back("moveto 80 70");  // opcode 1: the region's top-left
  EXPECT_EQ(dump::Drawn(mf), expected);
}

TEST_F(TranslateTest, CornerSizeIsPerPicture) {
  // A picture that sets the corner size first must not change how the next one reads.
  Metafile first = Translate(CornerSetPicture());
  ASSERT_NE(first, 0);
  EXPECT_EQ(dump::Drawn(first), (Lines{"roundrect 2 1 40 30 9 3"}));
  Metafile second = Translate(CornerPicture());
  ASSERT_NE(second, 0);
  // The second rectangle shows that the corner point was consumed. Had the size 9 3 carried over,
  // the bytes of Point(4, 6) would be read as opcodes.
  EXPECT_EQ(dump::Drawn(second), (Lines{"roundrect 2 1 40 30 6 4", "rect 0 0 5 5"}));
}

TEST_F(TranslateTest, DataThatDoesNotFitFailsTheTranslation) {
  struct Case {
    const char* what;
    std::vector<uint8_t> data;
  };
  // Size words of polygons and regions count themselves and the 8-byte rectangle, so 10 is the
  // least valid value. The other cases claim more bytes than follow or use an opcode that is not
  // accepted.
  const Case cases[] = {
      {"empty", {}},
      {"no end opcode", Pict().Op(0).Op(0).bytes},
      {"unknown opcode 18", Pict().Op(18).End().bytes},
      {"unknown opcode 36", Pict().Op(36).End().bytes},
      {"unknown opcode 53", Pict().Op(53).End().bytes},
      {"unknown opcode 117", Pict().Op(117).End().bytes},
      {"unknown opcode 254", Pict().Op(254).End().bytes},
      {"rectangle cut short", Pict().Op(48).Word(1).Word(2).Word(3).bytes},
      {"corner point cut short", Pict().Op(64).Rect(0, 0, 9, 9).Word(1).bytes},
      {"polygon size below 10", Pict().Op(113).Word(9).Rect(0, 0, 1, 1).End().bytes},
      {"polygon size 0", Pict().Op(113).Word(0).End().bytes},
      {"polygon beyond the data", Pict().Op(113).Word(30).Rect(0, 0, 1, 1).End().bytes},
      {"region size 2", Pict().Op(1).Word(2).End().Op(255).bytes},
      {"region beyond the data", Pict().Op(129).Word(0xFFFF).Rect(0, 0, 1, 1).End().bytes},
      {"161 count beyond the data", Pict().Op(161).Word(0).Word(0xFFFE).End().bytes},
      {"144 count beyond the data", Pict().Op(144).Fill(28).Word(5).Fill(4).bytes},
      {"152 runs beyond the data",
       Pict().Op(152).Word(0x8000).Fill(16).Rect(0, 0, 1, 1).Word(0).Byte(0).End().bytes},
      {"152 run longer than the data",
       Pict().Op(152).Word(1).Fill(16).Rect(0, 0, 1, 1).Word(0).Byte(200).End().bytes},
      {"text longer than the data", Pict().Op(40).Point(1, 1).Byte(9).Byte('A').End().bytes},
      {"style byte missing", Pict().Op(4).bytes},
  };
  for (const Case& c : cases) {
    Handle h = NewPicture();
    // An exact copy, so that AddressSanitizer sees any read past the data.
    std::vector<uint8_t> data(c.data);
    // For the empty case the size is 0 and data() may be null.
    EXPECT_FALSE(TranslatePicture(h, data.data(), static_cast<uint32_t>(data.size()))) << c.what;
    EXPECT_EQ(Record(h)->metafile, 0) << c.what;
  }
}

TEST_F(TranslateTest, SuccessSetsTheSizeAsRecordingDoes) {
  Handle h = NewPicture();
  std::vector<uint8_t> data = ShapesPicture();
  ASSERT_TRUE(TranslatePicture(h, data.data(), static_cast<uint32_t>(data.size())));
  // ShapesPicture never sets the record's size, so the value compared here must come from the
  // translation.
  EXPECT_EQ(Record(h)->size, MetafileByteSize(Record(h)->metafile) + 18);
  EXPECT_EQ(Record(h)->frame.right, 100);  // the frame is the caller's
}

TEST_F(TranslateTest, PicturesTooBigForTheirSizeFieldAreRefused) {
  // Each short line makes two records of 10 bytes.
  Pict big;
  // 1700 lines of 20 bytes make 34,000 bytes, above the signed 16-bit maximum of 32,767 but below
  // 65,535. The input itself is only 5,101 bytes, so it is the output that is too big.
  for (int i = 0; i < 1700; ++i)
    big.Op(35).Byte(1).Byte(0);
  Handle h = NewPicture();
  big.End();
  EXPECT_FALSE(TranslatePicture(h, big.bytes.data(), static_cast<uint32_t>(big.bytes.size())));
  EXPECT_EQ(Record(h)->metafile, 0);
}

// Quarter arcs as drawn: ink only in the quadrant the first angle names.
TEST_F(TranslateTest, QuarterArcsDrawTheNamedQuadrant) {
  struct Case {
    int start, angle;
    int quadrant;  // 0 upper right, 1 lower right, 2 lower left, 3 upper left, -1 none
  };
  // Angles run clockwise from 12 o'clock, and a negative angle sweeps back: 90 with -90 covers the
  // same quarter as 0 with 90. A start of 45 draws nothing, and 360 is not taken as 0.
  const Case cases[] = {{0, 90, 0},   {90, 90, 1}, {180, 90, 2}, {270, 90, 3},
                        {90, -90, 0}, {0, -90, 3}, {45, 90, -1}, {360, 90, -1}};
  for (const Case& c : cases) {
    Metafile mf =
        Translate(Pict().Op(97).Rect(10, 10, 51, 51).Word(c.start).Word(c.angle).End().bytes);
    ASSERT_NE(mf, 0);
    DcHandle dc = CreateBitmapDc(64, 64);
    ASSERT_TRUE(PlayMetafile(dc, mf));
    int w = 0, hgt = 0, stride = 0;
    const uint32_t* px = DcPixels(dc, &w, &hgt, &stride);
    int ink[4] = {0, 0, 0, 0};
    for (int y = 0; y < hgt; ++y) {
      for (int x = 0; x < w; ++x) {
        // The top byte is masked off, and any colour but white counts as ink.
        if ((px[y * stride + x] & 0xFFFFFF) == 0xFFFFFF) continue;
        // The box runs from 10 to 50, centred on 30, so a quarter ends on a centre line, where a
        // few pixels may fall in the next quadrant. Only the bands near the box's edges are left
        // out; ink near the centre still counts.
        if (x >= 28 && x <= 32 && (y <= 12 || y >= 48)) continue;  // the quarters' ends
        if (y >= 28 && y <= 32 && (x <= 12 || x >= 48)) continue;
        // Quadrants are numbered clockwise from the upper right, matching Case::quadrant.
        ++ink[(y < 30 ? (x >= 30 ? 0 : 3) : (x >= 30 ? 1 : 2))];
      }
    }
    DeleteDc(dc);
    for (int q = 0; q < 4; ++q) {
      if (q == c.quadrant) {
        EXPECT_GT(ink[q], 10) << c.start << " " << c.angle << " quadrant " << q;
      } else {
        // With quadrant -1 no index matches, so all four counts must be 0.
        EXPECT_EQ(ink[q], 0) << c.start << " " << c.angle << " quadrant " << q;
      }
    }
  }
}

}  // namespace
