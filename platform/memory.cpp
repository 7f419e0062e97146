// Movable and fixed memory blocks against a budget of the layer's own, so the
// editor's free-memory thresholds behave the same on every machine.
#include "platform/memory.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

namespace {

constexpr uint32_t kDefaultBudget = 16u * 1024 * 1024;
constexpr size_t kMaxBlocks = 0xFFFF;  // tokens 1..65535

struct BlockEntry {
  void* bytes = nullptr;
  uint32_t size = 0;
  uint32_t charged = 0;
  uint16_t locks = 0;
  bool used = false;
};

struct MemoryState {
  std::vector<BlockEntry> blocks = std::vector<BlockEntry>(kMaxBlocks + 1);
  size_t rover = 0;  // last token handed out; the search for a free one starts after it
  size_t blocksInUse = 0;
  std::unordered_map<void*, uint32_t> fixed;  // address -> bytes charged
  uint64_t inUse = 0;
  uint32_t budget = kDefaultBudget;
  int failNext = 0;
  bool moving = false;
  uint32_t lowMark = 0;  // 0: budget / 16
  bool lowReported = false;
  LowMemoryHook lowHook = nullptr;

  MemoryState() {
    budget = MemBudgetFromSetting(std::getenv("ZOZADI_MEMORY"));
    if (const char* m = std::getenv("ZOZADI_MOVE_ON_COMPACT")) moving = std::strcmp(m, "1") == 0;
  }
};

// Never destroyed: blocks may still be in use while the program exits.
MemoryState& State() {
  static MemoryState* state = new MemoryState;
  return *state;
}

// What a block costs against the budget: its size rounded up to 16 bytes.
uint64_t Charge(uint32_t size) {
  return (static_cast<uint64_t>(size) + 15) & ~uint64_t{15};
}

// Whether `extra` more bytes may be charged; consumes one injected failure.
bool Admit(uint64_t extra) {
  MemoryState& s = State();
  if (s.failNext > 0) {
    --s.failNext;
    return false;
  }
  return s.inUse + extra <= s.budget;
}

uint64_t FreeBytes() {
  MemoryState& s = State();
  return s.inUse >= s.budget ? 0 : s.budget - s.inUse;
}

// After every change of the bytes in use: re-arms the report once memory has
// recovered, and reports once when an allocation went below the mark.
void CheckLowWater(bool allocated) {
  MemoryState& s = State();
  uint64_t mark = MemLowWaterMark();
  uint64_t free = FreeBytes();
  if (s.lowReported) {
    if (free > 2 * mark) s.lowReported = false;
    return;
  }
  if (!allocated || free >= mark) return;
  s.lowReported = true;
  if (s.lowHook) s.lowHook();
}

BlockEntry* Entry(MemBlock block) {
  if (block == 0) return nullptr;
  BlockEntry& e = State().blocks[block];
  return e.used ? &e : nullptr;
}

// Fresh zeroed bytes; at least one byte so that an empty block still has an address.
void* NewBytes(uint32_t size) {
  return std::calloc(size ? size : 1, 1);
}

}  // namespace

uint32_t MemBudgetFromSetting(const char* kb) {
  if (!kb) return kDefaultBudget;
  // from_chars takes digits only: no sign, no spaces, and out-of-range numbers fail.
  std::string_view text = kb;
  uint32_t kilobytes = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), kilobytes);
  if (error != std::errc() || end != text.data() + text.size() || kilobytes == 0 ||
      kilobytes > UINT32_MAX / 1024) {
    return kDefaultBudget;
  }
  return kilobytes * 1024;
}

MemBlock MemAlloc(uint32_t size, uint16_t /*flags*/) {
  MemoryState& s = State();
  if (s.blocksInUse >= kMaxBlocks) return 0;
  uint64_t charge = Charge(size);
  if (!Admit(charge)) return 0;
  void* bytes = NewBytes(size);
  if (!bytes) return 0;
  size_t token = s.rover;
  do {
    token = token % kMaxBlocks + 1;
  } while (s.blocks[token].used);
  s.rover = token;
  BlockEntry& e = s.blocks[token];
  e = BlockEntry{bytes, size, static_cast<uint32_t>(charge), 0, true};
  s.inUse += charge;
  ++s.blocksInUse;
  CheckLowWater(true);
  return static_cast<MemBlock>(token);
}

bool MemReAlloc(MemBlock block, uint32_t size) {
  BlockEntry* e = Entry(block);
  if (!e) return false;
  MemoryState& s = State();
  uint64_t charge = Charge(size);
  if (charge > e->charged && !Admit(charge - e->charged)) return false;
  void* bytes = NewBytes(size);
  if (!bytes) return false;
  std::memcpy(bytes, e->bytes, size < e->size ? size : e->size);
  std::free(e->bytes);
  s.inUse = s.inUse - e->charged + charge;
  e->bytes = bytes;
  e->size = size;
  bool grew = charge > e->charged;
  e->charged = static_cast<uint32_t>(charge);
  CheckLowWater(grew);
  return true;
}

void MemFree(MemBlock block) {
  BlockEntry* e = Entry(block);
  if (!e) return;
  MemoryState& s = State();
  std::free(e->bytes);
  s.inUse -= e->charged;
  --s.blocksInUse;
  *e = BlockEntry{};
  CheckLowWater(false);
}

void* MemLock(MemBlock block) {
  BlockEntry* e = Entry(block);
  if (!e) return nullptr;
  if (e->locks < 0xFFFF) ++e->locks;
  return e->bytes;
}

void MemUnlock(MemBlock block) {
  BlockEntry* e = Entry(block);
  if (e && e->locks > 0) --e->locks;
}

uint16_t MemLockCount(MemBlock block) {
  BlockEntry* e = Entry(block);
  return e ? e->locks : 0;
}

uint32_t MemSize(MemBlock block) {
  BlockEntry* e = Entry(block);
  return e ? e->size : 0;
}

bool MemIsBlock(MemBlock block) {
  return Entry(block) != nullptr;
}

void* MemAllocFixed(uint32_t size) {
  MemoryState& s = State();
  uint64_t charge = Charge(size);
  if (!Admit(charge)) return nullptr;
  void* p = NewBytes(size);
  if (!p) return nullptr;
  s.fixed.emplace(p, static_cast<uint32_t>(charge));
  s.inUse += charge;
  CheckLowWater(true);
  return p;
}

void MemFreeFixed(void* p) {
  if (!p) return;
  MemoryState& s = State();
  auto it = s.fixed.find(p);
  if (it == s.fixed.end()) return;
  s.inUse -= it->second;
  s.fixed.erase(it);
  std::free(p);
  CheckLowWater(false);
}

uint32_t MemCompact(uint32_t /*wanted*/) {
  MemoryState& s = State();
  if (s.moving) {
    // Give every unlocked block a new address, so that code still holding the old
    // one reads freed memory and the sanitizers say so.
    for (size_t t = 1; t <= kMaxBlocks; ++t) {
      BlockEntry& e = s.blocks[t];
      if (!e.used || e.locks != 0) continue;
      void* bytes = NewBytes(e.size);
      if (!bytes) continue;
      std::memcpy(bytes, e.bytes, e.size);
      std::free(e.bytes);
      e.bytes = bytes;
    }
  }
  return MemLargestFree();
}

uint32_t MemLargestFree() {
  return static_cast<uint32_t>(FreeBytes());
}

uint32_t MemBytesInUse() {
  uint64_t v = State().inUse;
  return v > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(v);
}

void MemSetBudget(uint32_t bytes) {
  State().budget = bytes;
}
uint32_t MemBudget() {
  return State().budget;
}
void MemFailNextAllocs(int count) {
  State().failNext = count;
}
void MemSetMovingCompaction(bool on) {
  State().moving = on;
}

void SetLowMemoryHook(LowMemoryHook hook) {
  State().lowHook = hook;
}
void MemSetLowWaterMark(uint32_t bytes) {
  State().lowMark = bytes;
}
uint32_t MemLowWaterMark() {
  MemoryState& s = State();
  return s.lowMark ? s.lowMark : s.budget / 16;
}
