// Moving the memory objects a block owns out to the handle data file when its record
// leaves the cache, and back into fresh memory when it returns.
//
// Three rules keep a user's data safe beyond the plain scheme:
// - an object that could not be written, or that is in use (the pinned block's text,
//   a pinned handle, a locked memory block), stays in memory with its handle in the
//   record, and its descriptor is cleared so that nothing stale is read back for it;
// - an object is only brought back into a slot that is empty, so one that stayed in
//   memory is never replaced;
// - when a block's objects could not be brought back in, their stored copies are
//   kept, and they return the next time the block is read.
#include <algorithm>
#include <cstring>
#include <utility>

#include "store/store_state.h"

namespace {

constexpr uint32_t kKindOwnsAnything = 0x3F;
constexpr uint32_t kKindHasText = 0x1C;  // nodes, connectors, regions
constexpr StoredObject kNothing{0, 0, 0};

void CheckTempSpace() {
  ObjectStore& s = g_store;
  if (s.spaceWarned) return;
  // Writes in place take no new room; the drive is asked again once the file grew.
  if (s.handleDataEnd <= s.spaceCheckedAtEnd) return;
  s.spaceCheckedAtEnd = s.handleDataEnd;
  if (TempFileFreeSpace(s.handleData.file) >= s.reqdTempSpace) return;
  s.spaceWarned = true;
  QueueStoreAlert(
      "Temp Space is Low!\nSave File Now!\nExit program and increase space on temp drive.");
}

// Writes one object, in place when it still fits the room reserved for it, else at
// the end of the file with some slack so that it can grow a little in place later.
bool WriteStored(const void* data, uint32_t length, StoredObject* d) {
  ObjectStore& s = g_store;
  bool ok;
  if (d->offset == 0 || length > d->capacity) {
    uint64_t at = s.handleDataEnd;
    ok = at + length + HAN_SLACK <= 0xFFFFFFFFu &&
         CachedWrite(&s.handleData, at, data, length, HAN_SLACK);
    if (ok) {
      *d = StoredObject{static_cast<uint32_t>(at), length + HAN_SLACK, length};
      s.handleDataEnd = at + length + HAN_SLACK;
    }
  } else {
    ok = CachedWrite(&s.handleData, d->offset, data, length);
    if (ok) d->length = length;
  }
  if (++s.writeCount % 40 == 0) CheckTempSpace();
  return ok;
}

bool WriteHandle(Handle h, StoredObject* d) {
  return WriteStored(HandleAddress(h), HandleSize(h), d);
}

bool WriteBlock(MemBlock b, StoredObject* d) {
  bool ok = WriteStored(MemLock(b), MemSize(b), d);
  MemUnlock(b);
  return ok;
}

bool InUse(Handle h) {
  return IsPinnedHandle(h);
}
bool InUse(MemBlock b) {
  return MemLockCount(b) > 0;
}

// What one swap-out decided: the new descriptors, and what may be freed once they
// are safely in the handle table.
struct SwapPlan {
  HandleTableEntry next;
  Handle text = 0, textBuffer = 0, picture = 0, shapeA = 0, shapeB = 0;
  MemBlock data = 0, pictureBits = 0;
  bool failed = false;
};

void PlanText(const StructureBlock& r, BlockNum block, const HandleTableEntry& e, SwapPlan* p) {
  Handle text = r.slots[SEL_TEXT];
  if (!IsLiveHandle(text)) return;
  auto* record = static_cast<TextRecord*>(HandleAddress(text));
  Handle buffer = HandleSize(text) >= sizeof(TextRecord) ? record->text : 0;
  bool hasBuffer = IsLiveHandle(buffer);
  p->next.textRecord = p->next.textBuffer = kNothing;
  if (block == g_store.pinned || InUse(text) || (hasBuffer && InUse(buffer))) return;
  StoredObject dr = e.textRecord, db = e.textBuffer;
  if (!WriteHandle(text, &dr) || (hasBuffer && !WriteHandle(buffer, &db))) {
    p->failed = true;
    return;
  }
  p->next.textRecord = dr;
  p->next.textBuffer = hasBuffer ? db : kNothing;
  p->text = text;
  p->textBuffer = hasBuffer ? buffer : 0;
}

void PlanData(const StructureBlock& r, const HandleTableEntry& e, SwapPlan* p) {
  if (!(r.slots[SEL_FLAGS] & FLAG_HAS_DATA)) return;
  auto data = static_cast<MemBlock>(r.slots[SEL_DATA]);
  if (!MemIsBlock(data) || r.slots[SEL_DATA] > 0xFFFF) return;
  p->next.data = kNothing;
  if (InUse(data)) return;
  StoredObject d = e.data;
  if (!WriteBlock(data, &d)) {
    p->failed = true;
    return;
  }
  p->next.data = d;
  p->data = data;
}

void PlanPicture(const StructureBlock& r, const HandleTableEntry& e, SwapPlan* p) {
  Handle picture = r.slots[SEL_GEOMETRY];
  if (!IsLiveHandle(picture)) return;
  auto* record = static_cast<PictureRecord*>(HandleAddress(picture));
  MemBlock bits = HandleSize(picture) >= sizeof(PictureRecord) ? record->metafile : 0;
  bool hasBits = MemIsBlock(bits);
  p->next.shapeA = p->next.pictureBits = kNothing;
  if (InUse(picture) || (hasBits && InUse(bits))) return;
  StoredObject dr = e.shapeA, db = e.pictureBits;
  if (!WriteHandle(picture, &dr) || (hasBits && !WriteBlock(bits, &db))) {
    p->failed = true;
    return;
  }
  p->next.shapeA = dr;
  p->next.pictureBits = hasBits ? db : kNothing;
  p->picture = picture;
  p->pictureBits = hasBits ? bits : 0;
}

// One polygon handle (slot 4 or slot 5).
void PlanShapeHandle(Handle h, const StoredObject& was, StoredObject* next, Handle* freeMe,
                     SwapPlan* p) {
  if (!IsLiveHandle(h)) return;
  *next = kNothing;
  if (InUse(h)) return;
  StoredObject d = was;
  if (!WriteHandle(h, &d)) {
    p->failed = true;
    return;
  }
  *next = d;
  *freeMe = h;
}

}  // namespace

void SwapOut(int16_t slotIndex) {
  ObjectStore& s = g_store;
  CacheSlot& slot = s.slots[slotIndex];
  StructureBlock& r = slot.record;
  const HandleTableEntry& e = slot.entry;
  uint32_t kind = r.slots[SEL_KIND];
  uint32_t shape = r.slots[SEL_SHAPE];

  SwapPlan p;
  // Objects that never came back in keep their stored copies; every other
  // descriptor starts empty and is filled by what is written now.
  p.next = s.restoreFailed[slotIndex] ? e : HandleTableEntry{};
  if (kind & kKindOwnsAnything) {
    if (kind & kKindHasText) PlanText(r, slot.block, e, &p);
    PlanData(r, e, &p);
    if (kind & kKindHasText) {
      if (shape == SHAPE_PICTURE) PlanPicture(r, e, &p);
      if (shape == SHAPE_POLYGON || shape == SHAPE_STRAIGHT) {
        PlanShapeHandle(r.slots[SEL_GEOMETRY], e.shapeA, &p.next.shapeA, &p.shapeA, &p);
        PlanShapeHandle(r.slots[SEL_GEOMETRY2], e.shapeB, &p.next.shapeB, &p.shapeB, &p);
      }
    }
  }

  if (p.failed) {
    if (!s.handleWriteFailed)
      QueueStoreAlert(
          "Critical Error: Out of temporary disk space.\nIncrease space on temp drive.");
    s.handleWriteFailed = true;
  } else if (p.text || p.data || p.picture || p.shapeA || p.shapeB) {
    s.handleWriteFailed = false;
  }

  if (std::memcmp(&p.next, &e, sizeof e) != 0) {
    if (!CachedWrite(&s.handleTable, static_cast<uint64_t>(slot.block) * 72, &p.next,
                     sizeof p.next)) {
      // Where the objects went is not on record, so none of them may be freed.
      ReportRecordFileError();
      return;
    }
    slot.entry = p.next;
  }

  if (p.text) {
    if (s.textLinks.forgetRecord) s.textLinks.forgetRecord(p.text);
    FreeHandle(p.textBuffer);
    FreeHandle(p.text);
    r.slots[SEL_TEXT] = 0;
  }
  if (p.data) {
    MemFree(p.data);
    r.slots[SEL_DATA] = 0;
  }
  if (p.shapeB) {
    FreeHandle(p.shapeB);
    r.slots[SEL_GEOMETRY2] = 0;
  }
  if (p.shapeA) {
    FreeHandle(p.shapeA);
    r.slots[SEL_GEOMETRY] = 0;
  }
  if (p.picture) {
    MemFree(p.pictureBits);
    FreeHandle(p.picture);
    r.slots[SEL_GEOMETRY] = 0;
  }
}

namespace {

// The objects one swap-in brings back, allocated before any byte is read.
struct Restore {
  Handle text = 0, textBuffer = 0, picture = 0, shapeA = 0, shapeB = 0;
  MemBlock data = 0, pictureBits = 0;

  void FreeAll() {
    FreeHandle(text);
    FreeHandle(textBuffer);
    FreeHandle(picture);
    FreeHandle(shapeA);
    FreeHandle(shapeB);
    MemFree(data);
    MemFree(pictureBits);
  }
};

bool ReadStored(const StoredObject& d, void* into) {
  return d.length == 0 || CachedRead(&g_store.handleData, d.offset, into, d.length);
}

bool ReadHandle(const StoredObject& d, Handle h) {
  return ReadStored(d, HandleAddress(h));
}

bool ReadBlock(const StoredObject& d, MemBlock b) {
  bool ok = ReadStored(d, MemLock(b));
  MemUnlock(b);
  return ok;
}

// Which stored objects a swap-in brings back: those whose slot in the record is
// empty (one that stayed in memory is never replaced).
struct Wanted {
  bool text, buffer, data, picture, bits, a, b;

  bool Any() const { return text || data || picture || a || b; }
};

Wanted WantedBack(const StructureBlock& r, const HandleTableEntry& e) {
  Wanted w;
  uint32_t shape = r.slots[SEL_SHAPE];
  bool polygon = shape == SHAPE_POLYGON || shape == SHAPE_STRAIGHT;
  w.text = e.textRecord.offset && r.slots[SEL_TEXT] == 0;
  w.buffer = w.text && e.textBuffer.offset;
  // A data buffer comes back only while the block says it has one: a kept copy of a
  // buffer detached meanwhile would otherwise sit in slot 26 unowned.
  w.data = e.data.offset && (r.slots[SEL_FLAGS] & FLAG_HAS_DATA) && r.slots[SEL_DATA] == 0;
  w.picture = shape == SHAPE_PICTURE && e.shapeA.offset && r.slots[SEL_GEOMETRY] == 0;
  w.bits = w.picture && e.pictureBits.offset;
  w.a = polygon && e.shapeA.offset && r.slots[SEL_GEOMETRY] == 0;
  w.b = polygon && e.shapeB.offset && r.slots[SEL_GEOMETRY2] == 0;
  return w;
}

}  // namespace

void SwapIn(int16_t slotIndex) {
  ObjectStore& s = g_store;
  CacheSlot& slot = s.slots[slotIndex];
  StructureBlock& r = slot.record;
  if (!CachedRead(&s.handleTable, static_cast<uint64_t>(slot.block) * 72, &slot.entry,
                  sizeof slot.entry)) {
    std::memset(&slot.entry, 0, sizeof slot.entry);
    ++s.readFailures;
    ReportRecordFileError();
    return;
  }
  const HandleTableEntry& e = slot.entry;
  const Wanted want = WantedBack(r, e);
  if (!want.Any()) return;
  const bool wantText = want.text, wantBuffer = want.buffer, wantData = want.data;
  const bool wantPicture = want.picture, wantBits = want.bits, wantA = want.a, wantB = want.b;

  Restore n;
  bool ok = true;
  if (wantText) ok = ok && (n.text = AllocHandle(e.textRecord.length));
  if (wantBuffer) ok = ok && (n.textBuffer = AllocHandle(e.textBuffer.length));
  if (wantData) ok = ok && (n.data = MemAlloc(e.data.length, MEM_MOVABLE));
  if (wantPicture) ok = ok && (n.picture = AllocHandle(e.shapeA.length));
  if (wantBits) ok = ok && (n.pictureBits = MemAlloc(e.pictureBits.length, MEM_MOVABLE));
  if (wantA) ok = ok && (n.shapeA = AllocHandle(e.shapeA.length));
  if (wantB) ok = ok && (n.shapeB = AllocHandle(e.shapeB.length));
  if (!ok) {
    n.FreeAll();
    s.restoreFailed[slotIndex] = 1;
    ++s.readFailures;
    QueueStoreAlert(
        "Critical Error: Unable to allocate handles.\nReduce CacheSize setting in WIN.INI");
    return;
  }

  ok = (!n.text || ReadHandle(e.textRecord, n.text)) &&
       (!n.textBuffer || ReadHandle(e.textBuffer, n.textBuffer)) &&
       (!n.data || ReadBlock(e.data, n.data)) && (!n.picture || ReadHandle(e.shapeA, n.picture)) &&
       (!n.pictureBits || ReadBlock(e.pictureBits, n.pictureBits)) &&
       (!n.shapeA || ReadHandle(e.shapeA, n.shapeA)) &&
       (!n.shapeB || ReadHandle(e.shapeB, n.shapeB));
  if (!ok) {
    n.FreeAll();
    s.restoreFailed[slotIndex] = 1;
    ++s.readFailures;
    ReportRecordFileError();
    return;
  }

  // The handles inside the records are the new ones, not the values on file.
  if (n.text) {
    if (HandleSize(n.text) >= sizeof(TextRecord))
      static_cast<TextRecord*>(HandleAddress(n.text))->text = n.textBuffer;
    r.slots[SEL_TEXT] = n.text;
  }
  if (n.data) r.slots[SEL_DATA] = n.data;
  if (n.picture) {
    if (HandleSize(n.picture) >= sizeof(PictureRecord))
      static_cast<PictureRecord*>(HandleAddress(n.picture))->metafile = n.pictureBits;
    r.slots[SEL_GEOMETRY] = n.picture;
  }
  if (n.shapeA) r.slots[SEL_GEOMETRY] = n.shapeA;
  if (n.shapeB) r.slots[SEL_GEOMETRY2] = n.shapeB;
}

int16_t PeekBlockObjects(BlockNum block, StructureBlock* record, PeekedObjects* objects) {
  ObjectStore& s = g_store;
  for (PeekedObjects::Bytes& o : objects->objects)
    o = {nullptr, 0};
  const int16_t peeked = PeekBlockRecord(block, record);
  if (!(peeked & (PEEK_TEXT_OUT | PEEK_SHAPE_OUT | PEEK_DATA_OUT))) return peeked;
  HandleTableEntry e;
  if (!CachedRead(&s.handleTable, static_cast<uint64_t>(block) * sizeof e, &e, sizeof e)) return 0;
  const Wanted want = WantedBack(*record, e);
  const std::pair<bool, const StoredObject*> out[PEEKED_OBJECTS] = {
      {want.text, &e.textRecord},
      {want.buffer, &e.textBuffer},
      {want.picture || want.a, &e.shapeA},
      {want.bits, &e.pictureBits},
      {want.b, &e.shapeB},
      {want.data, &e.data}};
  uint64_t total = 0;
  for (const auto& [wanted, d] : out)
    if (wanted) total += d->length;
  if (total > 0xFFFFFFFFu) return 0;
  objects->room.resize(static_cast<size_t>(total));
  uint8_t* at = objects->room.data();
  for (int k = 0; k < PEEKED_OBJECTS; ++k) {
    const auto& [wanted, d] = out[k];
    if (!wanted) continue;
    // A swap-in of an empty object would allocate one of no bytes; it goes that way.
    if (d->length == 0 || !ReadStored(*d, at)) return 0;
    objects->objects[k] = {at, d->length};
    at += d->length;
  }
  return peeked;
}

void PrefetchBlock(BlockNum block, PrefetchPart part) {
  ObjectStore& s = g_store;
  if (!s.paged || block <= 0 || block >= s.maximum || IsInCache(block)) return;
  const uint64_t at = static_cast<uint64_t>(block) * sizeof(HandleTableEntry);
  if (part == PREFETCH_RECORD) {
    CachedPrefetch(&s.records, static_cast<uint64_t>(block) * BLOCK_SIZE, BLOCK_SIZE);
    CachedPrefetch(&s.handleTable, at, sizeof(HandleTableEntry));
    return;
  }
  HandleTableEntry e;
  if (!CachedRead(&s.handleTable, at, &e, sizeof e)) return;
  for (const StoredObject& d :
       {e.textRecord, e.textBuffer, e.shapeA, e.pictureBits, e.shapeB, e.data})
    if (d.offset) CachedPrefetch(&s.handleData, d.offset, std::min<uint32_t>(d.length, 1024));
}
