// Inside the metafile layer: the recorder a metafile context carries, and the
// object table a metafile is played with.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/gdi.h"
#include "platform/metafile.h"

struct MetaRecorder {
  std::vector<uint16_t> words;  // the records, without the header
  uint32_t maxRecord = 3;
  std::vector<GdiObject> tableObjects;  // the metafile's object table; 0 = free slot
  // Appends a record; parameters in stored order, each taken as a 16-bit word.
  void Add(uint16_t function, std::initializer_list<int> params);
  void Add(uint16_t function, const std::vector<uint16_t>& params);
};

// The recorder of a metafile context, or nullptr for any other context.
MetaRecorder* RecorderOf(DcHandle dc);
// Records the selection of an object, creating it in the metafile's table first
// when it is not there yet.
void RecordSelect(MetaRecorder& recorder, GdiObject object);
// An object is being deleted: every recording that holds it records its deletion.
void RecordObjectDeleted(GdiObject object);

// The largest object table a metafile may ask for.
constexpr uint16_t kMaxMetaObjects = 4096;

// A slot taken by an object this layer does not make (a palette, a region).
constexpr GdiObject kMetaPlaceholder = 0xFFFF;

struct MetaObjectTable {
  std::vector<GdiObject> objects;  // by the metafile's object index; 0 = free
  std::vector<GdiObject> pending;  // deleted by a record while still selected
};

// Whether a record of `n` parameters holds what its counts promise.
bool MetaRecordFits(const uint16_t* params, uint32_t n, uint16_t function);
// Checks a metafile's header and every record; gives its size in bytes.
bool CheckMetafileBits(const uint8_t* bits, uint32_t count, uint32_t* bytes);
