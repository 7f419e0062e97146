// Movable memory handles. A handle is a small record that holds the current address
// of a movable block; code reads the address through it and never keeps a bare
// address across a call that may allocate, unless it pins the handle first.
//
// Handle values are 32-bit tokens (never host pointers) that say which record they
// name and which use of it, so a stale value is recognised as dead.
#pragma once

#include <cstdint>

#include "platform/memory.h"

using Handle = uint32_t;  // 0 = none

constexpr uint16_t HANDLE_MARK = 1093;  // the mark of a record in use
constexpr int16_t HANDLES_PER_POOL = 100;
constexpr int32_t FREES_PER_COMPACTION = 1000;

enum : int16_t {
  MEM_ERR_NONE = 0,
  MEM_ERR_NO_MEMORY = -108,
  MEM_ERR_NO_HANDLE = -109,
};

// Start-up: reads MemoryCompactionQuantum and makes the first pool.
void InitHandles();
// Makes `count` more pools (start-up adds four once the store is open).
void AddHandlePools(int16_t count);
int32_t HandlePoolCount();

Handle AllocHandle(uint32_t size);
void FreeHandle(Handle handle);
uint32_t HandleSize(Handle handle);
int16_t ResizeHandle(Handle handle, uint32_t size);
// The block's current address; nullptr for a handle that is not in use.
void* HandleAddress(Handle handle);
// Whether the value names a record in use now; reads nothing at any address.
int16_t IsLiveHandle(Handle handle);
void PinHandle(Handle handle);
void UnpinHandle(Handle handle);
int16_t IsPinnedHandle(Handle handle);
// Replaces *handle by a new handle holding a copy of its bytes; gives the memory error.
int16_t CopyHandle(Handle* handle);

void* AllocFixed(uint32_t size);
void FreeFixed(void* block);

int16_t LastMemoryError();
uint32_t CompactMemory();
void ForEachHandle(void (*visit)(Handle handle));
void FreeAllHandles();
// The platform warned that memory is nearly exhausted.
void LowMemoryWarning();
