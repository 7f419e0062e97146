// Opening files whose names come from outside (the user, the environment, WIN.INI)
// only when they are regular files. A FIFO would hold open() until a writer comes,
// and a device or directory is no file to read; both are refused as a missing
// file is.
#pragma once

#include <cstddef>
#include <string>

// Opens the host file `path` with the access flags `flags` (O_RDONLY or O_RDWR)
// without waiting: the descriptor (close-on-exec, in blocking mode) when the file
// is a regular file, else -1.
int OpenRegularFile(const std::string& path, int flags);
// Reads up to `limit` bytes of the regular file `path` into *bytes; false when it
// cannot be opened or is no regular file.
bool ReadRegularFile(const std::string& path, size_t limit, std::string* bytes);
