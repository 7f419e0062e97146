// Entry points that are not built yet. Each one the user can invoke (a command, a
// tool, a pick) calls NotBuilt with its name: the status bar says "Not available
// yet." and the name is recorded, so that nothing unfinished passes for a silent
// success. Queries and hooks that run on every idle event, hit test or redraw give
// their neutral answer instead and call nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

void NotBuilt(const char* name);
// The names NotBuilt was called with since the last reset, each once, in the order
// of their first call.
const std::vector<std::string>& NotBuiltNames();
void ResetNotBuiltNames();

// A handler's commands that are not built yet, by name.
struct NotBuiltCommand {
  int16_t command;
  const char* name;
};
// NotBuilt with the table's name for the command; false (and nothing shown) for a
// command the table does not hold.
bool NotBuiltIn(std::span<const NotBuiltCommand> table, int16_t command);
