// Pictures written to and read from diagram files: the record and the bits, the
// missing picture, sizes and bits that are not acceptable, pictures of the other
// byte order, and the size field's limit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "render/picture_io.h"
#include "store/records.h"
#include "tests/platform/test_env.h"
#include "tests/render/metafile_dump.h"
#include "tests/render/picture_samples.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Each test writes or crafts one file in a temporary directory and reads it back. Pictures made by
// Keep() or returned by Read() are listed in `pictures_` and released at the end; a test that
// calls ReadPicture itself must add its handles to the list.
class PictureIoTest : public ::testing::Test {
 protected:
  // The open file count also catches a reader or writer helper that leaves its file open on an
  // error path.
  void TearDown() override {
    for (Handle h : pictures_)
      Release(h);
    EXPECT_EQ(OpenFileCount(), 0);
  }

  static PictureRecord* Record(Handle h) { return static_cast<PictureRecord*>(HandleAddress(h)); }

  // The metafile goes first, because its handle is stored in the record that FreeHandle gives up.
  static void Release(Handle h) {
    if (PictureRecord* record = Record(h)) {
      if (record->metafile) DeleteMetafile(record->metafile);
      FreeHandle(h);
    }
  }

  // A picture recorded on a metafile context: a rectangle, `lines` lines and a text.
  Handle Recorded(Rect frame, int lines = 2) {
    // The rectangle follows the frame and `lines` sets the number of line records, so two pictures
    // can differ in both bits and length.
    DcHandle dc = CreateMetafileDc();
    DrawRectangle(dc, frame.left, frame.top, frame.right, frame.bottom);
    for (int i = 0; i < lines; ++i)
      LineTo(dc, static_cast<int16_t>(i), static_cast<int16_t>(i * 2));
    TextOut(dc, 5, 6, "pic", 3);
    return Keep(CloseMetafileDc(dc), frame);
  }

  // Takes over the metafile and fills in the record as the reader is expected to: the size is the
  // metafile's bytes plus an 18-byte trailer, cut to 16 bits. For the frame {-5, -7, 3, 4}, in the
  // order top, left, bottom, right, the width is 4 + 7 = 11 and the height 3 + 5 = 8.
  Handle Keep(Metafile metafile, Rect frame) {
    Handle h = AllocHandle(sizeof(PictureRecord));
    PictureRecord* record = Record(h);
    record->frame = frame;
    record->metafile = metafile;
    record->size = static_cast<uint16_t>(MetafileByteSize(metafile) + 18);
    record->width = static_cast<int16_t>(frame.right - frame.left);
    record->height = static_cast<int16_t>(frame.bottom - frame.top);
    pictures_.push_back(h);
    return h;
  }

  // Copies just the metafile's own length while the block is locked, so two copies can be compared
  // without any slack after the end record.
  static Bytes Bits(Metafile metafile) {
    auto* p = static_cast<const uint8_t*>(MemLock(metafile));
    Bytes out(p, p + MetafileByteSize(metafile));
    MemUnlock(metafile);
    return out;
  }

  std::string Path() const { return dir_ / "PICTURE.DAT"; }

  // Writes the pictures one after another; gives the first error.
  int16_t Write(const std::vector<Handle>& pictures) {
    // Creates the file anew, so FileBytes() shows this call's output alone. A 0 among the handles
    // is a valid entry, the missing picture. After an error the loop stops but the file is still
    // closed, which TearDown checks.
    EXPECT_EQ(FileCreate(Path().c_str()), FILE_OK);
    int16_t file = 0;
    EXPECT_EQ(FileOpen(Path().c_str(), &file), FILE_OK);
    int16_t error = FILE_OK;
    for (Handle h : pictures) {
      error = WritePicture(file, h);
      if (error) break;
    }
    FileClose(file);
    return error;
  }

  Bytes FileBytes() const { return ReadBytesOf(Path()); }
  static Bytes ReadBytesOf(const std::string& path) {
    std::string s = ReadFile(path);
    return Bytes(s.begin(), s.end());
  }
  void SetFile(const Bytes& bytes) { WriteFile(Path(), std::string(bytes.begin(), bytes.end())); }

  // What one read gave: its code, the picture or 0, and the file position where the reader
  // stopped.
  struct Result {
    int16_t code;
    Handle picture;
    int32_t position;
  };
  // Reads one picture from the start of the file with `bytesLeft`.
  Result Read(bool foreign, int32_t bytesLeft) {
    // The position is taken before the file closes, whatever the code, so tests can check how far
    // a refused read went.
    int16_t file = 0;
    EXPECT_EQ(FileOpenRead(Path().c_str(), &file), FILE_OK);
    Result r = {0, 0, 0};
    r.code = ReadPicture(file, foreign, bytesLeft, &r.picture);
    FilePosition(file, &r.position);
    FileClose(file);
    if (r.picture) pictures_.push_back(r.picture);
    return r;
  }

  TempDir dir_;
  std::vector<Handle> pictures_;
};

void PutLittle(Bytes* b, size_t at, int v) {
  (*b)[at] = static_cast<uint8_t>(v & 0xFF);
  (*b)[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

// A native record of `size` with `data` after it.
Bytes NativeRecord(int size, const Bytes& data) {
  // Sets the size field alone; the frame, width and height stay 0. The size counts the data after
  // these 16 bytes, not the record itself.
  Bytes b(16, 0);
  PutLittle(&b, 0, size);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

// A foreign record: size and frame big-endian, then the byte-coded data.
Bytes ForeignRecord(int size, Rect frame, const Bytes& data) {
  // Here the size does include its own header, 2 bytes of size and 8 of frame, so callers pass the
  // data's length plus 10.
  Pict p;
  p.Word(size).Rect(frame.top, frame.left, frame.bottom, frame.right);
  p.bytes.insert(p.bytes.end(), data.begin(), data.end());
  return p.bytes;
}

TEST_F(PictureIoTest, WrittenPicturesReadBackWithTheirBitsAndFrames) {
  Handle first = Recorded({10, 20, 110, 220});
  Handle second = Recorded({-5, -7, 3, 4}, 40);
  // The missing picture sits in the middle so that reading must step over its 16-byte record
  // correctly to find the second picture.
  ASSERT_EQ(Write({first, 0, second}), FILE_OK);

  Bytes file = FileBytes();
  Bytes bits = Bits(Record(first)->metafile);
  uint32_t size = Record(first)->size;
  ASSERT_EQ(size, bits.size() + 18);
  // Record: size, frame (top, left, bottom, right), handle placeholder, width,
  // height, little-endian; then the bits and 18 zeros.
  Bytes header = {static_cast<uint8_t>(size & 0xFF),
                  static_cast<uint8_t>(size >> 8),
                  10,
                  0,
                  20,
                  0,
                  110,
                  0,
                  220,
                  0,
                  0,
                  0,
                  200,
                  0,
                  100,
                  0};
  // Must hold before the iterator ranges below are formed, as they would otherwise run past the
  // end of a short file.
  ASSERT_GE(file.size(), 16 + size);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 16), header);
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 16 + bits.size()), bits);
  EXPECT_EQ(Bytes(file.begin() + 16 + bits.size(), file.begin() + 16 + size), Bytes(18, 0));
  // The missing picture is a record of size 0.
  EXPECT_EQ(Bytes(file.begin() + 16 + size, file.begin() + 32 + size), Bytes(16, 0));

  int16_t f = 0;
  ASSERT_EQ(FileOpenRead(Path().c_str(), &f), FILE_OK);
  auto left = static_cast<int32_t>(file.size());
  int32_t at = 0;
  std::vector<Handle> read;
  // Reads all three from one open file. `left - at` shrinks the allowance by what was already
  // consumed, as a caller walking a diagram file would have to do.
  for (int i = 0; i < 3; ++i) {
    Handle h = 0;
    int16_t code = ReadPicture(f, false, left - at, &h);
    EXPECT_EQ(code, i == 1 ? PICTURE_NONE : PICTURE_READ) << i;
    FilePosition(f, &at);
    read.push_back(h);
    if (h) pictures_.push_back(h);
  }
  FileClose(f);
  // The three records account for the whole file, with neither a gap nor an overrun.
  EXPECT_EQ(at, left);
  EXPECT_EQ(read[1], 0u);
  for (int i : {0, 2}) {
    Handle original = i == 0 ? first : second;
    ASSERT_NE(read[i], 0u);
    EXPECT_EQ(Bits(Record(read[i])->metafile), Bits(Record(original)->metafile));
    const PictureRecord& a = *Record(read[i]);
    const PictureRecord& b = *Record(original);
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(std::memcmp(&a.frame, &b.frame, sizeof a.frame), 0);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    // The handle must be a new one: both metafiles are alive here, and sharing one would release
    // it twice in TearDown.
    EXPECT_NE(a.metafile, b.metafile);
  }
}

TEST_F(PictureIoTest, SizesAndContentsThatDoNotFitAreDamaged) {
  Bytes good = Bits(Record(Recorded({0, 0, 10, 10}))->metafile);
  Bytes goodData = good;
  goodData.resize(good.size() + 18, 0x77);  // any trailer is accepted
  auto goodSize = static_cast<int>(goodData.size());
  Bytes badBits = goodData;
  // Byte 18 is the first one after the metafile header. Clearing the low size word is enough
  // because the high word of so short a record is 0 already.
  PutLittle(&badBits, 18, 0);  // the first record's size: 0
  Bytes bytecode = Pict().Op(48).Rect(0, 0, 5, 5).End().bytes;
  // The 10 bytes of size and frame count towards a foreign size.
  auto foreignSize = static_cast<int>(bytecode.size() + 10);

  struct Case {
    const char* what;
    bool foreign;
    Bytes file;
    int32_t bytesLeft;  // -1: the file's length
    int16_t expected;
  };
  // The native sizes step around the trailer: 17 cannot hold it, 18 leaves no metafile. `goodSize
  // - 20` is 2 bytes less than the metafile alone. 0x8000 is the first size that turns negative in
  // signed 16 bits. The last row promises 1000 bytes from a much shorter file, so the limit allows
  // the read and the file runs out: that is ERR_EOF, not damage.
  const Case cases[] = {
      {"native size 0", false, NativeRecord(0, {}), -1, PICTURE_NONE},
      {"foreign size 0", true, ForeignRecord(0, {0, 0, 1, 1}, {}), -1, PICTURE_NONE},
      {"native picture", false, NativeRecord(goodSize, goodData), -1, PICTURE_READ},
      {"native size 1", false, NativeRecord(1, Bytes(1, 0)), -1, PICTURE_DAMAGED},
      {"native size 17", false, NativeRecord(17, Bytes(17, 0)), -1, PICTURE_DAMAGED},
      {"native size 18 of nothing", false, NativeRecord(18, Bytes(18, 0)), -1, PICTURE_DAMAGED},
      {"native size beyond the bytes left", false, NativeRecord(goodSize, goodData),
       16 + goodSize - 1, PICTURE_DAMAGED},
      {"native size 0x8000", false, NativeRecord(0x8000, goodData), -1, PICTURE_DAMAGED},
      {"native size 0xFFFF", false, NativeRecord(0xFFFF, goodData), -1, PICTURE_DAMAGED},
      {"native record cut short", false, Bytes(15, 0), -1, PICTURE_DAMAGED},
      {"native bits with a record of size 0", false, NativeRecord(goodSize, badBits), -1,
       PICTURE_DAMAGED},
      {"native metafile longer than its size", false, NativeRecord(goodSize - 20, goodData), -1,
       PICTURE_DAMAGED},
      {"foreign picture", true, ForeignRecord(foreignSize, {0, 0, 5, 5}, bytecode), -1,
       PICTURE_READ},
      {"foreign size 1", true, ForeignRecord(1, {0, 0, 5, 5}, bytecode), -1, PICTURE_DAMAGED},
      {"foreign size 9", true, ForeignRecord(9, {0, 0, 5, 5}, bytecode), -1, PICTURE_DAMAGED},
      {"foreign size 10 of nothing", true, ForeignRecord(10, {0, 0, 5, 5}, {}), -1,
       PICTURE_DAMAGED},
      {"foreign size beyond the bytes left", true,
       ForeignRecord(foreignSize, {0, 0, 5, 5}, bytecode), foreignSize - 1, PICTURE_DAMAGED},
      {"foreign size 0x9000", true, ForeignRecord(0x9000, {0, 0, 5, 5}, bytecode), -1,
       PICTURE_DAMAGED},
      {"foreign data that does not translate", true,
       ForeignRecord(foreignSize, {0, 0, 5, 5}, Pict().Op(48).Rect(0, 0, 5, 5).Op(200).bytes), -1,
       PICTURE_DAMAGED},
      {"the file ends before its size", false, NativeRecord(goodSize, Bytes(4, 0)), 1000, ERR_EOF},
  };
  for (const Case& c : cases) {
    Bytes file = c.file;
    // With this filler a reader that ignores `bytesLeft` finds bytes instead of the end of the
    // file. The 15-byte record shows it: 16 bytes could be read, and the position check would then
    // see 16 against a limit of 15.
    file.resize(file.size() + 40, 0xAB);  // bytes beyond what the picture may read
    SetFile(file);
    int32_t left = c.bytesLeft >= 0 ? c.bytesLeft : static_cast<int32_t>(c.file.size());
    Result r = Read(c.foreign, left);
    EXPECT_EQ(r.code, c.expected) << c.what;
    // A handle must come back exactly when the code is PICTURE_READ; a refused picture leaves 0.
    EXPECT_EQ(r.picture != 0, c.expected == PICTURE_READ) << c.what;
    if (c.expected != ERR_EOF) {
      EXPECT_LE(r.position, left) << c.what;
    }
  }
}

TEST_F(PictureIoTest, ForeignPicturesAreTranslatedWithTheirFrame) {
  Bytes data = LinesAndTextPicture();
  // The frame has its left edge at 300 and its right at 100. It is kept as stored, while the width
  // is expected as the distance, 200, not -200.
  SetFile(ForeignRecord(static_cast<int>(data.size() + 10), {-10, 300, 90, 100}, data));
  Result r = Read(true, static_cast<int32_t>(data.size() + 10));
  ASSERT_EQ(r.code, PICTURE_READ);
  const PictureRecord& record = *Record(r.picture);
  EXPECT_EQ(record.frame.top, -10);
  EXPECT_EQ(record.frame.left, 300);
  EXPECT_EQ(record.frame.bottom, 90);
  EXPECT_EQ(record.frame.right, 100);
  EXPECT_EQ(record.width, 200);
  EXPECT_EQ(record.height, 100);
  EXPECT_EQ(record.size, MetafileByteSize(record.metafile) + 18);
  std::vector<std::string> drawn = dump::Drawn(record.metafile);
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.front(), "moveto 20 10");
  EXPECT_EQ(r.position, static_cast<int32_t>(data.size() + 10));
}

TEST_F(PictureIoTest, PicturesBeyondTheSizeLimitAreNotWritten) {
  // 18 + 6 + 3271 lines of 10 bytes + 8 + 6: a metafile of 32748 bytes, size 32766.
  auto make = [&](int saves) {
    // Each line adds 10 bytes and each SaveDc 6, so `saves` moves the size in small steps: one
    // gives 32748 + 18 = 32766, two give 32772, beyond what a signed 16-bit size can hold.
    DcHandle dc = CreateMetafileDc();
    for (int i = 0; i < 3271; ++i)
      LineTo(dc, 1, 1);
    SetRop2(dc, ROP2_COPYPEN);
    for (int i = 0; i < saves; ++i)
      SaveDc(dc);
    Handle h = Keep(CloseMetafileDc(dc), {0, 0, 10, 10});
    Record(h)->size = 0;  // as a wrapped size would be: the metafile decides
    return h;
  };
  Handle largest = make(1);
  ASSERT_EQ(MetafileByteSize(Record(largest)->metafile) + 18, 32766u);
  ASSERT_EQ(Write({largest}), FILE_OK);
  EXPECT_EQ(FileBytes().size(), 16u + 32766);
  // The largest picture that can be written must also be readable, with an allowance of exactly
  // the record and its data.
  Result r = Read(false, 16 + 32766);
  EXPECT_EQ(r.code, PICTURE_READ);

  Handle over = make(2);
  EXPECT_EQ(Write({over}), ERR_IO);
  EXPECT_TRUE(FileBytes().empty());  // nothing of it was written
}

TEST_F(PictureIoTest, WriteErrorsComeBack) {
  Handle h = Recorded({0, 0, 10, 10});
  // Set before Write(), whose create and open steps must still succeed; the failure has to come
  // out of WritePicture as its own code. The call with -1 follows so that the setting does not
  // stay at 20 for later tests.
  FailFileWritesAfter(20);
  EXPECT_EQ(Write({h}), ERR_DISK_FULL);
  FailFileWritesAfter(-1);
}

}  // namespace
