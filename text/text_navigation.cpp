// Following references: Child goes to the text a reference names, Parent back to
// the reference in the text parent.
#include <cstdio>
#include <cstring>

#include "editor/state.h"
#include "editor/status.h"
#include "pages/pages.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kNoBlockNumber = 155;

// Makes the object current, showing its page first when that is another one.
bool GoToObject(BlockNum object) {
  const BlockNum page = PageOf(object);
  if (page == 0) return false;
  if (page != currentPage && SetCurrentPage(page, 0) != page) return false;
  SetCurrentObject(object, 0);
  return currentObject == object;
}

// The first occurrence of `pattern` at or after `from` that does not follow a digit
// (so that the end of 12 is not found in 112); -1 when there is none.
int32_t FindNumberEnd(const uint8_t* text, int32_t length, int32_t from, const char* pattern) {
  const auto n = static_cast<int32_t>(std::strlen(pattern));
  for (int32_t i = from; i + n <= length; ++i) {
    if (std::memcmp(text + i, pattern, static_cast<size_t>(n)) != 0) continue;
    if (i > 0 && text[i - 1] >= '0' && text[i - 1] <= '9') continue;
    return i;
  }
  return -1;
}

}  // namespace

void GoToTextChild(Handle record) {
  if (!record) return;
  int16_t s = 0, e = 0;
  TextSelectionOf(record, &s, &e);
  const int16_t inside = ReferenceAt(record, s);
  if (!inside) return;
  int32_t number = 0;
  if (!FindReference(TextBytes(record), static_cast<int16_t>(inside - 1), TextLength(record),
                     &number, nullptr, nullptr) ||
      !IsTextObject(number)) {
    ShowAlert(kNoBlockNumber);
    return;
  }
  GoToObject(number);
}

void GoToTextParent(Handle record) {
  const BlockNum child = currentObject;
  if (!record || !TestBlockFlag(child, FLAG_TEXT_CHILD)) return;
  const BlockNum parent = GetBlockField(child, SEL_TEXT_PARENT);
  if (parent == child || !IsTextObject(parent) || !GoToObject(parent)) return;
  const Handle parentRecord = TextRecordOf(parent);
  if (!parentRecord) return;
  char pattern[24];
  std::snprintf(pattern, sizeof pattern, "%ld%s", static_cast<long>(child), MARK_CLOSE);
  SetTextSelection(0, 0, parentRecord);
  const int32_t at = FindNumberEnd(TextBytes(parentRecord), TextLength(parentRecord), 0, pattern);
  if (at >= 0)
    SetTextSelection(static_cast<int16_t>(at), static_cast<int16_t>(at + std::strlen(pattern)),
                     parentRecord);
}
