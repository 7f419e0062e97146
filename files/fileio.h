// The thin file operations every reader and writer uses, by DOS name, with their
// error codes, and the two tables that turn a code into a message.
#pragma once

#include <cstdint>
#include <functional>

enum : int16_t {
  FILE_OK = 0,
  ERR_DISK_FULL = -34,
  ERR_IO = -36,
  ERR_NOT_OPEN = -38,
  ERR_EOF = -39,
  ERR_NOT_FOUND = -43,
  ERR_HW_LOCKED = -44,
  ERR_FILE_LOCKED = -45,
  ERR_SW_LOCKED = -46,
  ERR_BAD_NAME = -50,
  ERR_BAD_REFNUM = -51,
  ERR_EXT_FS = -58,
  ERR_NO_WRITE_PERM = -61,
  ERR_TOO_MANY_OBJECTS = 98,
  ERR_BAD_VERSION = 99,
};

// Seek modes.
enum : int16_t {
  SEEK_FROM_START = 1,
  SEEK_FROM_END = 2,
  SEEK_FROM_CURRENT = 0,  // any other value
};

// The largest count one FileRead takes.
constexpr uint32_t FILE_READ_LIMIT = 65534;

// Opens an existing file for reading and writing; FileOpenRead for reading only
// (the reading commands use it, so read-only files open).
int16_t FileOpen(const char* name, int16_t* handle);
int16_t FileOpenRead(const char* name, int16_t* handle);
// A handle for a host file that is open already: the handle holds a duplicate of
// `fd`, so closing it leaves `fd` (and a lock held through it) open. ERR_IO when no
// handle is free.
int16_t FileOpenDescriptor(int fd, int16_t* handle);
// Creates the file empty (truncating one that exists; a new one gets 0666 less the
// umask) and closes it again.
int16_t FileCreate(const char* name);
// Count 0 reads nothing; 65535 or more is ERR_IO; no byte read is ERR_EOF; else
// *count becomes the bytes read.
int16_t FileRead(int16_t handle, uint32_t* count, void* buffer);
// *count becomes the bytes written; fewer than asked is ERR_DISK_FULL when the
// disk is out of space, else ERR_IO.
int16_t FileWrite(int16_t handle, uint32_t* count, const void* buffer);
int16_t FileSeek(int16_t handle, int16_t mode, int32_t offset);
int16_t FilePosition(int16_t handle, int32_t* position);
int16_t FileLength(int16_t handle, int32_t* length);
// Makes what was written durable on the disk.
int16_t FileFlush(int16_t handle);
int16_t FileClose(int16_t handle);
int16_t FileExists(const char* name);
int16_t FileRename(const char* oldName, const char* newName);
int16_t FileDelete(const char* name);
// A new, unique temporary file name (prefix "DES") on the temporary drive; the
// file is created empty and exclusively, readable by its owner only, and stays
// locked as this editor's until FileDelete removes it (so no other editor's clean-up
// of leftovers takes it). False when none could be made. `size` is the buffer's size.
bool TempFileName(char* name, int16_t size);

// One alert for a code (nothing for 0 when writing).
void ReportReadError(int16_t code);
void ReportWriteError(int16_t code);

// --- Test support ---------------------------------------------------------------
// After `bytes` more bytes have been written (by any handle), writes stop with
// ERR_DISK_FULL, as on a full disk; a negative value ends it. `atFailure` runs once,
// inside the first write that stops, so a test can look at the disk at that moment.
void FailFileWritesAfter(int64_t bytes, std::function<void()> atFailure = {});
// The number of files open now.
int16_t OpenFileCount();
