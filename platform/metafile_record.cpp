// Recording: a metafile context turns each drawing call into its standard record;
// objects are created in the metafile's own table when first selected.
#include <cstring>

#include "platform/gdi_internal.h"
#include "platform/metafile_internal.h"

// Builds a metafile out of the calls made on a recording context. Records collect in the
// recorder's word list, while the largest record size and the object table are tracked beside it,
// because the header needs both and is written only at closing. RecordSelect emits a create record
// for an object that has no slot yet, and RecordObjectDeleted frees the slot for reuse.
// CloseMetafileDc appends the end record, copies header and records into one memory block and
// deletes the context.
void MetaRecorder::Add(uint16_t function, std::initializer_list<int> params) {
  std::vector<uint16_t> p;
  p.reserve(params.size());
  for (int v : params)
    p.push_back(static_cast<uint16_t>(v));
  Add(function, p);
}

// The size counts its own two words and the function word, so two parameters give 5, stored low
// word first.
void MetaRecorder::Add(uint16_t function, const std::vector<uint16_t>& params) {
  uint32_t size = static_cast<uint32_t>(params.size()) + 3;
  words.push_back(static_cast<uint16_t>(size & 0xFFFF));
  words.push_back(static_cast<uint16_t>(size >> 16));
  words.push_back(function);
  words.insert(words.end(), params.begin(), params.end());
  if (size > maxRecord) maxRecord = size;
}

MetaRecorder* RecorderOf(DcHandle dc) {
  Dc* d = FindDc(dc);
  return d != nullptr && d->kind == DcKind::Metafile ? d->recorder.get() : nullptr;
}

// A handle that is unknown, or not a pen, brush or font, records nothing at all, not even the
// selection.
void RecordSelect(MetaRecorder& r, GdiObject object) {
  size_t slot = 0;
  while (slot < r.tableObjects.size() && r.tableObjects[slot] != object)
    ++slot;
  if (slot == r.tableObjects.size()) {
    const GdiEntry* e = FindObject(object);
    if (e == nullptr) return;
    switch (e->kind) {
      case EntryKind::Pen:
        r.Add(META_CREATEPENINDIRECT,
              {e->pen.style, e->pen.width, 0, static_cast<int>(e->pen.color & 0xFFFF),
               static_cast<int>(e->pen.color >> 16)});
        break;
      case EntryKind::Brush:
        r.Add(META_CREATEBRUSHINDIRECT, {e->brush.style, static_cast<int>(e->brush.color & 0xFFFF),
                                         static_cast<int>(e->brush.color >> 16), e->brush.hatch});
        break;
      case EntryKind::Font: {
        std::vector<uint16_t> p(25);
        // The 25 words hold 50 bytes, which LogFont must not exceed.
        std::memcpy(p.data(), &e->font, sizeof(LogFont));
        r.Add(META_CREATEFONTINDIRECT, p);
        break;
      }
      default:
        return;
    }
    // A created object takes the lowest free slot, as a player numbers them.
    slot = 0;
    while (slot < r.tableObjects.size() && r.tableObjects[slot] != 0)
      ++slot;
    // Slots are zeroed on deletion but not removed, so the table's size stays at the peak that the
    // header reports as the object count.
    if (slot == r.tableObjects.size()) r.tableObjects.push_back(0);
    r.tableObjects[slot] = object;
  }
  r.Add(META_SELECTOBJECT, {static_cast<int>(slot)});
}

// Several recordings may hold the same object, so all contexts are searched. A handle left in a
// table would match if its value were given out again, and RecordSelect would then skip the create
// record.
void RecordObjectDeleted(GdiObject object) {
  for (Dc* d : AllDcs()) {
    if (d->kind != DcKind::Metafile) continue;
    MetaRecorder& r = *d->recorder;
    for (size_t i = 0; i < r.tableObjects.size(); ++i) {
      if (r.tableObjects[i] != object) continue;
      r.Add(META_DELETEOBJECT, {static_cast<int>(i)});
      r.tableObjects[i] = 0;
    }
  }
}

DcHandle CreateMetafileDc() {
  auto dc = std::make_unique<Dc>();
  dc->kind = DcKind::Metafile;
  dc->recorder = std::make_unique<MetaRecorder>();
  return CreateMetafileDcEntry(std::move(dc));
}

bool IsMetafileDc(DcHandle dc) {
  return RecorderOf(dc) != nullptr;
}

Metafile CloseMetafileDc(DcHandle dc) {
  MetaRecorder* r = RecorderOf(dc);
  if (r == nullptr) return 0;
  r->Add(META_EOF, {});
  // Counted after the end record is added: an empty recording has 9 + 3 = 12 words, or 24 bytes.
  uint32_t total = 9 + static_cast<uint32_t>(r->words.size());
  uint16_t header[9] = {1,
                        9,
                        0x0300,
                        static_cast<uint16_t>(total & 0xFFFF),
                        static_cast<uint16_t>(total >> 16),
                        static_cast<uint16_t>(r->tableObjects.size()),
                        static_cast<uint16_t>(r->maxRecord & 0xFFFF),
                        static_cast<uint16_t>(r->maxRecord >> 16),
                        0};
  Metafile mf = MemAlloc(total * 2, MEM_MOVABLE);
  if (mf != 0) {
    auto* p = static_cast<uint8_t*>(MemLock(mf));
    if (p == nullptr) {
      MemFree(mf);
      mf = 0;
    } else {
      std::memcpy(p, header, sizeof header);
      std::memcpy(p + sizeof header, r->words.data(), r->words.size() * 2);
      MemUnlock(mf);
    }
  }
  // Runs after a failed allocation too. The context owns the recorder, so `r` must not be used
  // past this point.
  DeleteDc(dc);
  return mf;
}
