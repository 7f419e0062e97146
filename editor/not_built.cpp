// The one path of every entry point not built yet.
#include "editor/not_built.h"

#include <algorithm>

#include "editor/status.h"

namespace {

// Collects the names of unbuilt entry points that were called and shows the same status message on
// every call, repeated or not.
constexpr int16_t kNotAvailableMessage = 4400;  // "Not available yet."

std::vector<std::string> g_names;

}  // namespace

void NotBuilt(const char* name) {
  // Compares text, not pointers, so equal names from different callers count once; name must not
  // be null.
  if (std::find(g_names.begin(), g_names.end(), name) == g_names.end()) g_names.emplace_back(name);
  ShowStatusMessage(kNotAvailableMessage);
}

const std::vector<std::string>& NotBuiltNames() {
  return g_names;
}

void ResetNotBuiltNames() {
  g_names.clear();
}

bool NotBuiltIn(std::span<const NotBuiltCommand> table, int16_t command) {
  for (const NotBuiltCommand& entry : table) {
    if (entry.command != command) continue;
    NotBuilt(entry.name);
    return true;
  }
  return false;
}
