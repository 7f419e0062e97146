// Saving a diagram larger than the paged store's cache: blocks out of the cache are
// written from the paging files, and the file must be the one the memory store and a
// cache holding every block write.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "platform/gdi.h"
#include "platform/metafile.h"
#include "tests/store/store_fixture.h"

namespace {

class FormatPagedTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    InstallFormatServices();  // the editor's pictures
  }

  static Handle Picture(int16_t lines) {
    DcHandle dc = CreateMetafileDc();
    for (int16_t i = 0; i < lines; ++i)
      DrawRectangle(dc, i, i, static_cast<int16_t>(i + 40), static_cast<int16_t>(i + 30));
    Metafile metafile = CloseMetafileDc(dc);
    Handle h = AllocHandle(sizeof(PictureRecord));
    auto* p = static_cast<PictureRecord*>(HandleAddress(h));
    p->frame = {0, 0, 60, 60};
    p->metafile = metafile;
    p->size = static_cast<uint16_t>(MetafileByteSize(metafile) + 18);
    p->width = p->height = 60;
    return h;
  }

  static Handle Bytes(uint32_t size, uint8_t seed) {
    Handle h = AllocHandle(size);
    auto* p = static_cast<uint8_t*>(HandleAddress(h));
    for (uint32_t i = 0; i < size; ++i)
      p[i] = static_cast<uint8_t>(seed + i * 7);
    return h;
  }

  // Three pages of nodes and connectors of every kind of object a block owns: texts
  // (also without a buffer, too short, or longer than their buffer), pictures,
  // polygons, curves with their record, data buffers; a cut object the save leaves
  // out; and a pinned block whose text stays in memory. 400 blocks in all.
  static void Build() {
    std::vector<BlockNum> stubs;
    for (int p = 0; p < 3; ++p) {
      BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
      SetBlockField(page, SEL_KIND, KIND_PAGE);
      SetBlockField(page, SEL_PAGE_NUMBER, p + 1);
      for (int s = 0; s < 4; ++s)
        NewBlock(page, POS_LAST);
      stubs.push_back(PageStub(page, NODE_STUB));
      stubs.push_back(PageStub(page, CONNECTOR_STUB));
    }
    BlockNum cut = NewNode(RootStub(CUT_COPY_STUB));
    GiveText(cut, "held for the clipboard");
    BlockNum pinned = 0;
    for (int i = 0; BlockMaximum() - CountFreeBlocks() - 1 < 400; ++i) {
      const bool connector = i % 5 == 4;
      BlockNum b = NewBlock(stubs[(i % 3) * 2 + (connector ? 1 : 0)], i % 2 ? POS_FIRST : POS_LAST);
      SetBlockField(b, SEL_KIND, connector ? KIND_CONNECTOR : KIND_NODE);
      SetBlockField(b, 7, i);  // something of its own in a plain slot
      SetBlockField(b, SEL_HEIGHT, 1000 + i);
      if (connector) {
        SetBlockField(b, SEL_SHAPE, i % 10 == 4 ? SHAPE_CURVE_TOP : SHAPE_STRAIGHT);
        if (i % 10 == 4) {
          SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(Bytes(sizeof(CurveRecord), 3)));
        } else {
          SetBlockField(b, SEL_GEOMETRY2, static_cast<int32_t>(Bytes(8 * (2 + i % 4), 9)));
        }
      } else if (i % 29 == 0) {
        SetBlockField(b, SEL_SHAPE, SHAPE_PICTURE);
        SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(Picture(static_cast<int16_t>(i % 7))));
      } else if (i % 7 == 1) {
        SetBlockField(b, SEL_SHAPE, SHAPE_POLYGON);
        SetBlockField(b, SEL_GEOMETRY, static_cast<int32_t>(Bytes(24, 1)));
        SetBlockField(b, SEL_GEOMETRY2, static_cast<int32_t>(Bytes(8 * (3 + i % 5), 5)));
      } else {
        SetBlockField(b, SEL_SHAPE, i % 3 ? SHAPE_BOX : SHAPE_ELLIPSE);
        SetBlockField(b, SEL_GEOMETRY, 4000 + i);  // a rectangle's slots hold values
      }
      if (i % 11 != 3) {
        GiveText(b, std::string(static_cast<size_t>(i % 40), char('a' + i % 26)));
        auto* t = static_cast<TextRecord*>(HandleAddress(GetBlockField(b, SEL_TEXT)));
        if (i % 23 == 5) FreeHandle(t->text);  // a text whose buffer is gone
        if (i % 37 == 6) t->length = 90;       // longer than its buffer
      } else if (i % 2) {
        SetBlockField(b, SEL_TEXT, static_cast<int32_t>(Bytes(40, 2)));  // too short
      }
      if (i % 6 == 2) {
        AttachBlockData(b, static_cast<uint32_t>(i % 13));
        uint8_t* data = LockBlockData(b);
        for (int k = 0; k < i % 13; ++k)
          data[k] = static_cast<uint8_t>(i + k);
        UnlockBlockData(b);
      }
      if (i == 50) pinned = b;
    }
    SetPinnedBlock(pinned);
  }

  // The bytes written; the writer must succeed unless `result` takes its answer.
  std::string Save(const char* name, int16_t* result = nullptr) {
    std::string dos = std::string("C:\\") + name;
    int16_t file = 0;
    EXPECT_EQ(FileCreate(dos.c_str()), FILE_OK);
    EXPECT_EQ(FileOpen(dos.c_str(), &file), FILE_OK);
    const int16_t ok = WriteDiagramContents(file, {});
    if (result) {
      *result = ok;
    } else {
      EXPECT_EQ(ok, 1);
    }
    FileClose(file);
    std::ifstream in(drive_.path() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string BuildAndSave(const std::string& settings, const char* name) {
    Open(settings);
    Build();
    std::string bytes = Save(name);
    EXPECT_EQ(Shown(), "");
    CloseObjectStore();
    FreeAllHandles();
    return bytes;
  }
};

TEST_F(FormatPagedTest, ADiagramLargerThanTheCacheSavesAsInMemory) {
  const std::string inMemory = BuildAndSave("CacheSize=0\nStrMax=585\n", "MEMORY.DSD");
  ASSERT_GT(inMemory.size(), 40000u);
  EXPECT_TRUE(BuildAndSave("CacheSize=320\n", "WHOLE.DSD") == inMemory);

  // A 20-slot cache: nearly every block is written from the paging files, and saving
  // again (after the first save has brought nothing in) gives the same file.
  Open("CacheSize=20\n");
  Build();
  EXPECT_TRUE(Save("PAGED.DSD") == inMemory);
  EXPECT_TRUE(Save("AGAIN.DSD") == inMemory);
  EXPECT_EQ(Shown(), "");
}

// Opening a diagram larger than the cache writes nearly every block out to the paging
// files while it reads; saving it then gives what the memory store saves, and so does
// opening it again over the first (into the paging files kept and emptied).
TEST_F(FormatPagedTest, ADiagramLargerThanTheCacheOpensAndSavesToTheSameBytes) {
  // A sound diagram of 500 blocks: boxes and ellipses with texts and data, polygons.
  Open("CacheSize=0\nStrMax=585\n");
  std::vector<BlockNum> stubs;
  for (int p = 0; p < 3; ++p) {
    BlockNum page = NewBlock(RootStub(PAGE_LIST), POS_LAST);
    SetBlockField(page, SEL_KIND, KIND_PAGE);
    SetBlockField(page, SEL_PAGE_NUMBER, p + 1);
    SetBlockField(page, SEL_SCALE_X, 256);
    SetBlockField(page, SEL_SCALE_Y, 256);
    for (int k = 0; k < 4; ++k)
      NewBlock(page, POS_LAST);
    stubs.push_back(PageStub(page, NODE_STUB));
  }
  for (int i = 0; BlockMaximum() - CountFreeBlocks() - 1 < 500; ++i) {
    BlockNum b = NewBlock(stubs[static_cast<size_t>(i % 3)], POS_FIRST);
    SetBlockField(b, SEL_KIND, KIND_NODE);
    SetBlockField(b, 7, 1);
    SetBlockField(b, SEL_HEIGHT, 100 + i);
    if (i % 9 == 4) {
      SetBlockField(b, SEL_SHAPE, SHAPE_POLYGON);
      SetBlockField(b, SEL_GEOMETRY2, static_cast<int32_t>(Bytes(8 * (4 + i % 5), 5)));
    } else {
      SetBlockField(b, SEL_SHAPE, i % 2 ? SHAPE_BOX : SHAPE_ELLIPSE);
    }
    if (i % 4 != 3) GiveText(b, std::string(static_cast<size_t>(1 + i % 40), char('a' + i % 26)));
    if (i % 6 == 2) {
      AttachBlockData(b, static_cast<uint32_t>(1 + i % 13));
      std::memset(LockBlockData(b), i, static_cast<size_t>(1 + i % 13));
      UnlockBlockData(b);
    }
  }
  Save("MEMORY.DSD");
  CloseObjectStore();
  FreeAllHandles();
  // What the memory store saves once it has opened the file (opening lays texts out
  // anew) is what every other opening must save.
  std::string opened;
  for (const char* settings : {"CacheSize=0\nStrMax=585\n", "CacheSize=20\n"}) {
    Open(settings);
    for (int round = 0; round < 2; ++round) {
      int16_t file = 0;
      ASSERT_EQ(FileOpenRead("C:\\MEMORY.DSD", &file), FILE_OK);
      int16_t version = 0;
      EXPECT_EQ(ReadDiagramContents(file, &version), 0) << settings;
      FileClose(file);
      const std::string saved = Save("OPENED.DSD");
      if (opened.empty()) opened = saved;
      EXPECT_TRUE(saved == opened) << settings << " round " << round;
    }
    EXPECT_EQ(Shown(), "") << settings;
    CloseObjectStore();
    FreeAllHandles();
  }
}

// A paging file that cannot be read while saving: the store says so, the save fails
// (a file with blocks missing or written as zeros is no save), and nothing of the
// diagram is lost for the next save once the file reads again.
TEST_F(FormatPagedTest, AnUnreadablePagingFileFailsTheSaveAndLosesNoObject) {
  const std::string inMemory = BuildAndSave("CacheSize=0\nStrMax=585\n", "MEMORY.DSD");
  Open("CacheSize=20\n");
  Build();
  for (const char* prefix : {"HAN", "TAB", "SEB"}) {
    int16_t result = 1;
    FailTempFileReads(prefix, -1);
    Save("FAILED.DSD", &result);
    FailTempFileReads(prefix, 0);
    EXPECT_EQ(result, 0) << prefix;
    EXPECT_TRUE(Save("AFTER.DSD") == inMemory) << prefix;
  }
  EXPECT_NE(Shown().find("Critical Error"), std::string::npos);
}

}  // namespace
