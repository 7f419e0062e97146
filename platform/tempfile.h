// Temporary files with a name prefix, for the object store's paging files and the
// editor's other scratch files.
//
// A file is created exclusively (a name that already exists, or a link, is never
// opened; another name is tried) and readable by its owner only, in TempDirectory().
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

struct TempFile {
  int fd = -1;
  std::string path;  // host path; empty when no file is open
};

// Each file is locked (flock) for as long as it is open, so that a file another
// running program made is never taken for a leftover.
//
// Creates a new empty file named ~PPPxxxx.TMP (PPP the prefix). False on failure.
bool CreateTempFile(const char* prefix, TempFile* file);
// Closes and deletes the file; safe on a file that is not open.
void DeleteTempFile(TempFile* file);
// Reads exactly `count` bytes at `offset`; false on an error or a short read.
bool TempFileRead(const TempFile& file, uint64_t offset, void* data, uint32_t count);
// Writes `count` bytes at `offset` followed by `zeros` zero bytes; false unless
// everything was written.
bool TempFileWrite(const TempFile& file, uint64_t offset, const void* data, uint32_t count,
                   uint32_t zeros = 0);
// Sets the file's length (new bytes read as zero).
bool TempFileSetLength(const TempFile& file, uint64_t length);
// Makes sure the disk holds room for the bytes from `from` up to `length`, so that
// later writes inside them cannot fail for lack of space (a file system that cannot
// reserve space is taken at its word). A file that grows reserves only what it adds.
bool TempFileReserve(const TempFile& file, uint64_t length, uint64_t from = 0);
// Whether reserving takes the disk's blocks (the default). A process whose files
// are thrown away unsaved (the command-line tools) only lengthens them: blocks
// taken cost a file system that discards freed blocks tens of milliseconds when
// the file is deleted, and such a file never reaches the disk.
void SetTempFilesReserveSpace(bool reserve);
// Removes the files ~PPPxxxx.TMP (PPP one of `prefixes`) in TempDirectory() that a
// program which ended without deleting them left: only this user's regular files
// that no running program holds. Gives how many went.
int RemoveTempLeftovers(std::initializer_list<const char*> prefixes);
// Free bytes on the file system holding the file, in 64 bits.
uint64_t TempFileFreeSpace(const TempFile& file);

// --- Test support ---------------------------------------------------------------
// Makes writes (or reads) of files whose prefix is `prefix` fail: the next `count`
// of them, or all of them with a count of -1; a count of 0 ends the failures.
void FailTempFileWrites(const char* prefix, int count);
void FailTempFileReads(const char* prefix, int count);
// Makes TempFileFreeSpace report `bytes` (UINT64_MAX: report the real figure).
void SetTempFreeSpaceOverride(uint64_t bytes);
