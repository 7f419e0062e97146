// Fuzzes the WIN.INI parser. The input is "section\0key\0text"; without the two
// separators the whole input is the text and the names are fixed ones.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/profile_parse.h"

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

void Check(std::string_view text, std::string_view section, std::string_view key) {
  std::string_view value;
  if (!FindProfileValue(text, section, key, &value)) return;
  // The value is a view into the text, with no blanks around it and no line end in it.
  if (value.data() < text.data() || value.data() + value.size() > text.data() + text.size()) {
    abort();
  }
  if (!value.empty() && (IsBlank(value.front()) || IsBlank(value.back()))) abort();
  if (value.find('\n') != std::string_view::npos) abort();
  ParseProfileInt(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t first = input.find('\0');
  size_t second = first == std::string_view::npos ? first : input.find('\0', first + 1);
  if (second == std::string_view::npos) {
    Check(input, "Zozadi", "CacheSize");
    Check(input, "windows", "device");
  } else {
    Check(input.substr(second + 1), input.substr(0, first),
          input.substr(first + 1, second - first - 1));
  }
  ParseProfileInt(input);
  return 0;
}
