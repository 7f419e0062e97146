// Reading WIN.INI.
//
// The file is read afresh at every call: it is small, read rarely, and may be
// changed by the installer or by hand while the editor runs.
#include "platform/profile.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"

#include "platform/dosnames.h"
#include "platform/profile_parse.h"
#include "platform/regular_file.h"

namespace {

// Far more than any real WIN.INI; what lies beyond is not read.
constexpr size_t kMaxIniBytes = 1 << 20;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}
std::string_view Trim(std::string_view s) {
  return TrimChars(s, " \t\r");
}

// The bytes of WIN.INI; false when it is missing or not a regular file (a FIFO is
// not waited on).
bool ReadWinIni(std::string* bytes) {
  std::string path = WinIniHostPath();
  return !path.empty() && ReadRegularFile(path, kMaxIniBytes, bytes);
}

// The value of a key in WIN.INI, a view into `bytes`.
bool LookUp(const char* section, const char* key, std::string* bytes, std::string_view* value) {
  return section && key && ReadWinIni(bytes) && FindProfileValue(*bytes, section, key, value);
}

}  // namespace

bool FindProfileValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view* value) {
  if (key.empty()) return false;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // byte order mark of an editor
  bool inSection = false;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // A section line ends the previous section even when its ']' is missing.
      std::string_view name = line.substr(1);
      inSection = EqualNoCase(Trim(name.substr(0, name.find(']'))), section);
      continue;
    }
    if (!inSection) continue;
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (EqualNoCase(Trim(line.substr(0, equals)), key)) {
      *value = Trim(line.substr(equals + 1));
      return true;
    }
  }
  return false;
}

int32_t ParseProfileInt(std::string_view value) {
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;  // magnitude of INT32_MIN
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i]))
    ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  int64_t magnitude = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    magnitude = std::min(magnitude * 10 + (value[i] - '0'), kLimit);
  }
  if (negative) return static_cast<int32_t>(-magnitude);
  return static_cast<int32_t>(std::min<int64_t>(magnitude, INT32_MAX));
}

int32_t ReadProfileInt(const char* section, const char* key, int32_t def) {
  std::string bytes;
  std::string_view value;
  return LookUp(section, key, &bytes, &value) ? ParseProfileInt(value) : def;
}

int ReadProfileString(const char* section, const char* key, const char* def, char* out, int size) {
  if (!out || size <= 0) return 0;
  std::string bytes;
  std::string_view value;
  if (!LookUp(section, key, &bytes, &value)) value = def ? def : "";
  size_t n = std::min(value.size(), static_cast<size_t>(size - 1));
  if (n > 0) memcpy(out, value.data(), n);
  out[n] = '\0';
  return static_cast<int>(n);
}
