// Movable memory handles in pools of 100 records, compaction every 1000 frees, and
// the low-memory policy.
#include <bit>
#include <cstring>
#include <vector>

#include "platform/profile.h"
#include "store/store_state.h"

namespace {

struct HandleRecord {
  void* address;
  uint32_t size;
  MemBlock block;
  uint16_t mark;
  uint16_t pinned;
  uint16_t generation;  // which use of the record a handle value names
};

struct HandlePool {
  HandleRecord records[HANDLES_PER_POOL];
  HandlePool* next;
};

// A handle value: bits 0-19 are the record's index + 1, bits 20-30 its generation
// (1 to 2047). Values are never small, never negative as 32-bit slots, and a freed
// handle's value stays dead until its record has been reused 2047 times.
constexpr uint32_t kIndexBits = 20;
constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr uint16_t kGenerations = 2047;

struct HandleState {
  std::vector<HandlePool*> pools;  // in the order made; the same order as the links
  uint32_t firstFree = 0;          // no record below this index is free
  // One bit per record, set while it is free: the first free record is found a word
  // of 64 at a time rather than record by record.
  std::vector<uint64_t> freeBits;
  uint32_t quantum = 128 * 1024;
  int32_t frees = 0;
  int16_t error = MEM_ERR_NONE;
};

// Pools live as long as the program, so the state is never destroyed either.
HandleState& g_handles = *new HandleState;

HandleRecord* RecordAt(uint32_t index) {
  uint32_t pool = index / HANDLES_PER_POOL;
  if (pool >= g_handles.pools.size()) return nullptr;
  return &g_handles.pools[pool]->records[index % HANDLES_PER_POOL];
}

// The record a handle names, or nullptr when the handle is not in use now.
HandleRecord* Live(Handle handle) {
  uint32_t index = (handle & kIndexMask);
  if (index == 0) return nullptr;
  HandleRecord* r = RecordAt(index - 1);
  if (!r || r->mark != HANDLE_MARK || r->generation != (handle >> kIndexBits)) return nullptr;
  return r;
}

bool AddPool() {
  if ((g_handles.pools.size() + 1) * HANDLES_PER_POOL >= kIndexMask) return false;
  auto* pool = static_cast<HandlePool*>(MemAllocFixed(sizeof(HandlePool)));
  if (!pool) return false;
  std::memset(pool, 0, sizeof *pool);
  if (!g_handles.pools.empty()) g_handles.pools.back()->next = pool;
  const auto first = static_cast<uint32_t>(g_handles.pools.size()) * HANDLES_PER_POOL;
  g_handles.pools.push_back(pool);
  g_handles.freeBits.resize((first + HANDLES_PER_POOL + 63) / 64, 0);
  for (uint32_t i = first; i < first + HANDLES_PER_POOL; ++i)
    g_handles.freeBits[i / 64] |= uint64_t{1} << (i % 64);
  return true;
}

// Takes the first record not in use, making a pool when all are; 0 when no pool
// can be made.
uint32_t TakeRecord() {
  uint32_t total = static_cast<uint32_t>(g_handles.pools.size()) * HANDLES_PER_POOL;
  uint32_t i = total;
  for (size_t w = g_handles.firstFree / 64; w < g_handles.freeBits.size(); ++w) {
    if (g_handles.freeBits[w] != 0) {
      i = static_cast<uint32_t>(w * 64 +
                                static_cast<size_t>(std::countr_zero(g_handles.freeBits[w])));
      break;
    }
  }
  if (i >= total) {
    i = total;
    if (!AddPool()) {
      QueueStoreAlert("Ouch! No more handles left!");
      return 0;
    }
  }
  g_handles.firstFree = i + 1;
  g_handles.freeBits[i / 64] &= ~(uint64_t{1} << (i % 64));
  HandleRecord* r = RecordAt(i);
  uint16_t generation = static_cast<uint16_t>(r->generation % kGenerations + 1);
  *r = HandleRecord{nullptr, 0, 0, HANDLE_MARK, 0, generation};
  return i + 1;
}

void GiveBack(uint32_t index) {
  HandleRecord* r = RecordAt(index - 1);
  uint16_t generation = r->generation;
  *r = HandleRecord{nullptr, 0, 0, 0, 0, generation};
  g_handles.freeBits[(index - 1) / 64] |= uint64_t{1} << ((index - 1) % 64);
  if (index - 1 < g_handles.firstFree) g_handles.firstFree = index - 1;
}

Handle ValueOf(uint32_t index) {
  return (static_cast<uint32_t>(RecordAt(index - 1)->generation) << kIndexBits) | index;
}

// Movable blocks are allocated in multiples of 16 bytes (16 for a size of 0);
// false when the rounding would overflow.
bool Rounded(uint32_t size, uint32_t* rounded) {
  if (size > 0xFFFFFFF0u) return false;
  *rounded = size == 0 ? 16 : (size + 15) & ~15u;
  return true;
}

void CompactIfDue() {
  if (g_handles.frees >= FREES_PER_COMPACTION) CompactMemory();
}

}  // namespace

void InitHandles() {
  int32_t kb = ReadProfileInt("Zozadi", "MemoryCompactionQuantum", 128);
  g_handles.quantum = kb > 0 && kb < 4194304 ? static_cast<uint32_t>(kb) * 1024 : 0;
  if (g_handles.pools.empty()) AddPool();
}

void AddHandlePools(int16_t count) {
  for (int16_t i = 0; i < count; ++i)
    if (!AddPool()) break;
}

int32_t HandlePoolCount() {
  return static_cast<int32_t>(g_handles.pools.size());
}

Handle AllocHandle(uint32_t size) {
  CompactIfDue();
  uint32_t index = TakeRecord();
  if (index == 0) {
    g_handles.error = MEM_ERR_NO_MEMORY;
    FlushStoreAlerts();
    return 0;
  }
  uint32_t rounded;
  MemBlock block = Rounded(size, &rounded) ? MemAlloc(rounded, MEM_MOVABLE | MEM_ZEROINIT) : 0;
  if (!block) {
    GiveBack(index);
    g_handles.error = MEM_ERR_NO_MEMORY;
    return 0;
  }
  HandleRecord* r = RecordAt(index - 1);
  r->block = block;
  r->size = size;
  r->address = MemLock(block);
  g_handles.error = MEM_ERR_NONE;
  return ValueOf(index);
}

void FreeHandle(Handle handle) {
  HandleRecord* r = Live(handle);
  if (!r) {
    g_handles.error = MEM_ERR_NO_HANDLE;
    return;
  }
  MemFree(r->block);  // whatever its lock count
  GiveBack(handle & kIndexMask);
  ++g_handles.frees;
  g_handles.error = MEM_ERR_NONE;
}

uint32_t HandleSize(Handle handle) {
  HandleRecord* r = Live(handle);
  return r ? r->size : 0;
}

int16_t ResizeHandle(Handle handle, uint32_t size) {
  HandleRecord* r = Live(handle);
  if (r && size == r->size) return 1;
  uint32_t newRounded, oldRounded;
  if (r && Rounded(size, &newRounded) && Rounded(r->size, &oldRounded) &&
      newRounded == oldRounded) {
    r->size = size;
    return 1;
  }
  if (!r) {
    g_handles.error = MEM_ERR_NO_HANDLE;
    return 0;
  }
  g_handles.error = MEM_ERR_NONE;
  CompactIfDue();
  r = Live(handle);
  // The block always holds the rounded size, so a later resize within the same
  // rounding never promises more bytes than the block has.
  if (!Rounded(size, &newRounded) || !MemReAlloc(r->block, newRounded)) {
    g_handles.error = MEM_ERR_NO_MEMORY;
    return 0;
  }
  r->address = MemLock(r->block);
  MemUnlock(r->block);
  r->size = size;
  return 1;
}

void* HandleAddress(Handle handle) {
  HandleRecord* r = Live(handle);
  return r ? r->address : nullptr;
}

int16_t IsLiveHandle(Handle handle) {
  return Live(handle) != nullptr;
}

void PinHandle(Handle handle) {
  if (HandleRecord* r = Live(handle)) r->pinned = 1;
}

void UnpinHandle(Handle handle) {
  if (HandleRecord* r = Live(handle)) r->pinned = 0;
}

int16_t IsPinnedHandle(Handle handle) {
  HandleRecord* r = Live(handle);
  return r && r->pinned;
}

int16_t CopyHandle(Handle* handle) {
  uint32_t size = HandleSize(*handle);
  Handle copy = AllocHandle(size);
  if (!copy) return g_handles.error = MEM_ERR_NO_MEMORY;
  if (size) std::memcpy(HandleAddress(copy), HandleAddress(*handle), size);
  *handle = copy;
  return g_handles.error = MEM_ERR_NONE;
}

void* AllocFixed(uint32_t size) {
  if (size == 0) return nullptr;
  CompactIfDue();
  void* p = MemAllocFixed(size);
  g_handles.error = p ? MEM_ERR_NONE : MEM_ERR_NO_MEMORY;
  return p;
}

void FreeFixed(void* block) {
  if (!block) return;
  MemFreeFixed(block);
  ++g_handles.frees;
}

int16_t LastMemoryError() {
  return g_handles.error;
}

namespace {

template <typename F>
void ForEachRecord(F f) {
  for (HandlePool* pool : g_handles.pools)
    for (HandleRecord& r : pool->records)
      if (r.mark == HANDLE_MARK) f(r);
}

}  // namespace

uint32_t CompactMemory() {
  g_handles.frees = 0;
  ForEachRecord([](HandleRecord& r) {
    if (!r.pinned) MemUnlock(r.block);
  });
  uint32_t largest = MemCompact(g_handles.quantum);
  ForEachRecord([](HandleRecord& r) {
    if (!r.pinned) r.address = MemLock(r.block);
  });
  return largest;
}

void ForEachHandle(void (*visit)(Handle handle)) {
  for (size_t p = 0; p < g_handles.pools.size(); ++p)
    for (uint32_t i = 0; i < HANDLES_PER_POOL; ++i) {
      uint32_t index = static_cast<uint32_t>(p) * HANDLES_PER_POOL + i + 1;
      if (RecordAt(index - 1)->mark == HANDLE_MARK) visit(ValueOf(index));
    }
}

void FreeAllHandles() {
  uint32_t total = static_cast<uint32_t>(g_handles.pools.size()) * HANDLES_PER_POOL;
  for (uint32_t i = 0; i < total; ++i)
    if (RecordAt(i)->mark == HANDLE_MARK) FreeHandle(ValueOf(i + 1));
}

void LowMemoryWarning() {
  CompactMemory();
  QueueStoreAlert("Remaining free memory is dangerously low!");
  FlushStoreAlerts();
  g_handles.error = MEM_ERR_NO_MEMORY;
}
