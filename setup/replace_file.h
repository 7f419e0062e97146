// Replacing a configuration file with new contents through a temporary file.
#pragma once

#include <cstdint>
#include <string>

enum ReplaceResult {
  REPLACE_DONE,
  REPLACE_NO_TEMP,       // the temporary file could not be made
  REPLACE_WRITE_FAILED,  // writing, closing or renaming it failed; the file is as it was
};

// Makes a new temporary file "seXXXXXX" in the DOS directory `tempDir` (created
// exclusively, owner only; `seed` picks the first name tried), writes `bytes` to
// it, gives it the mode of `target` and renames it over `target`. *tempName gets
// the DOS name of the temporary file. On failure the temporary file is removed
// and `target` is untouched.
ReplaceResult ReplaceFile(const std::string& target, const std::string& tempDir,
                          const std::string& bytes, uint64_t seed, std::string* tempName);
