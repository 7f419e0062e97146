// Shared by the diagram file reader and writer: buffered streams over an open file,
// the byte-order rules of files from the other byte order, and the record codecs.
// Nothing here opens a window or a dialog.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "store/records.h"
#include "store/store.h"

static_assert(std::endian::native == std::endian::little,
              "records are kept in memory in the order the files use");

// The two bracket characters of text links and page-number fields.
constexpr uint8_t LINK_OPEN_CHAR = 171;
constexpr uint8_t LINK_CLOSE_CHAR = 187;

// Message numbers of the reader.
enum : int16_t {
  MSG_DATA_STRUCTURE_ERROR = 46,
  MSG_ILLEGAL_BLOCK_NUMBER = 47,
  MSG_NO_FREE_OBJECTS = 90,
};

// Block flags the reader converts (FLAG_LABEL_TEXT comes with the nodes).
enum : int32_t {
  FLAG_OLD_LABEL_MARK = 0x0008,
};

// --- Writing -----------------------------------------------------------------------
// Writes go through a buffer. The first failed write is reported once; every write
// after it is skipped, so a full disk gives one alert and a failure.
struct FormatWriter {
  int16_t file = 0;
  bool failed = false;
  uint32_t used = 0;
  uint8_t buffer[32768];
};
void PutBytes(FormatWriter* w, const void* bytes, uint32_t count);
void Put8(FormatWriter* w, uint8_t value);
void Put16(FormatWriter* w, int16_t value);
void Put32(FormatWriter* w, int32_t value);
// Hands the buffered bytes to the file; false once the writer has failed.
bool FlushWriter(FormatWriter* w);
// Flushes, then records a code from a write made past the buffer (0 is success).
void NoteWriteResult(FormatWriter* w, int16_t code);
// Flushes and patches a 32-bit value at `offset`, the file position kept.
void Patch32(FormatWriter* w, int32_t offset, int32_t value);

// --- Reading -----------------------------------------------------------------------
struct FormatReader {
  int16_t file = 0;
  bool foreign = false;  // the file was written in the other byte order
  int32_t length = 0;    // the file's length
  int32_t position = 0;  // of the next byte handed out
  uint32_t start = 0, end = 0;
  uint8_t buffer[32768];
};
// Starts reading at the file's current position; a file error code.
int16_t StartReader(FormatReader* r, int16_t file);
inline int32_t BytesLeft(const FormatReader* r) {
  return r->length - r->position;
}
// All `count` bytes or an error: ERR_EOF when the file ends first.
int16_t GetBytes(FormatReader* r, void* bytes, uint32_t count);
// A raw byte run: in a foreign file 199 and 200 are read as the link brackets.
int16_t GetRun(FormatReader* r, void* bytes, uint32_t count);
void MapForeignBytes(uint8_t* bytes, uint32_t count);
int16_t Get16(FormatReader* r, int16_t* value);
int16_t Get32(FormatReader* r, int32_t* value);
// Before and after another reader works on the file directly (pictures).
int16_t HandOverFile(FormatReader* r);
int16_t TakeBackFile(FormatReader* r);

// Swaps a record from the other byte order in place, field by field: `widths` lists
// the fields' sizes (1, 2 or 4; 0 ends the list).
void SwapFields(uint8_t* bytes, const uint8_t* widths);
void SwapBlockRecord(uint8_t* record);

inline int16_t Le16(const uint8_t* p) {
  return static_cast<int16_t>(p[0] | (p[1] << 8));
}
inline int32_t Le32(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                              (static_cast<uint32_t>(p[2]) << 16) |
                              (static_cast<uint32_t>(p[3]) << 24));
}
inline void SetLe16(uint8_t* p, int16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}
inline void SetLe32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

// --- Header records ----------------------------------------------------------------
constexpr int32_t SETTINGS_OFFSET = 2;
constexpr uint32_t OLD_SETTINGS_SKIP = 76;  // versions before 14
constexpr uint32_t PATTERN_TABLE_SIZE = 96;
constexpr uint32_t FOREIGN_PRINT_SETTINGS_SIZE = 120;
constexpr uint32_t PAGE_DEFAULTS_SIZE = 404;

void WriteSettingsRecord(FormatWriter* w, int32_t highest);
void WritePatternTable(FormatWriter* w);
void WritePrinterRecord(FormatWriter* w);
void WritePageDefaultsRecord(FormatWriter* w);
// Each reads its record and applies it (checked); a file error code. The settings
// give the highest block number written.
int16_t ReadSettingsRecord(FormatReader* r, int16_t version, int32_t* highest);
int16_t ReadPatternTable(FormatReader* r);
int16_t ReadPrinterRecord(FormatReader* r);
int16_t ReadPageDefaultsRecord(FormatReader* r, int16_t version);

// --- Block entries -----------------------------------------------------------------
// What one reading of block entries needs.
struct EntryReading {
  bool loading = false;
  int16_t version = 0;
  int32_t count = 0;                 // N: numbers below it may appear
  std::vector<uint8_t> seen;         // by the file's number
  std::vector<BlockNum> newOf;       // loading: the new number of a file number
  std::vector<BlockNum> blocks;      // the blocks read, in file order
  std::vector<BlockNum> fileNumber;  // loading: the file's number of each of them
  // The records as they stood once their entries were read, so that the checks need
  // not visit every block in the store again (in the paged mode each visit may move
  // memory objects).
  std::vector<StructureBlock> records;
  BlockNum failedBlock = 0;  // opening: the block whose entry failed
};
// Reads entries until the end of the file. Failures have been reported; the
// result says whether all went well.
bool ReadBlockEntries(FormatReader* r, EntryReading* e);

// Checks after the entries (each reports message 46 itself and gives false).
// The tree from the root (opening) or from each top-level page (loading).
bool CheckDiagramTree(const EntryReading& e);
bool CheckLoadedTree(const EntryReading& e, std::vector<BlockNum>* pages);
// Loading: every reference from the file's numbers to the new ones.
void TranslateTreeLinks(EntryReading* e);
bool TranslateReferences(EntryReading* e);
// References that do not name a block of the kind they stand for become none.
void DropForeignReferences(EntryReading* e);

// The kind as GetBlockField reads it from a record.
inline int32_t RecordKind(const StructureBlock& r) {
  uint32_t k = r.slots[SEL_KIND];
  return (k == 1 || k == 2 || k == 4 || k == 8 || k == 16 || k == 32) ? static_cast<int32_t>(k) : 0;
}
// A new counted-string handle for a page name.
Handle MakeCountedName(const uint8_t* characters, uint8_t length);
