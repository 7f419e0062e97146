// The template page's fields: finding them in a text, and their values.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "pages/pages.h"
#include "print/printer_internal.h"
#include "resources/resources.h"
#include "text/text.h"

namespace {

constexpr int16_t kFirstFieldString = 2000;  // four forms of each field in turn
constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

int16_t FindTemplateField(const uint8_t* bytes, int16_t length) {
  if (!bytes || length <= 0) return -1;
  for (int16_t i = 0; i < length; ++i) {
    if (bytes[i] != MARK_OPEN_BYTE) continue;
    const uint8_t* name = bytes + i + 1;
    // With the opening mark in the last byte the length left is 0, so memchr reads nothing and
    // finds nothing.
    const void* close = memchr(name, MARK_CLOSE_BYTE, static_cast<size_t>(length - i - 1));
    // If no closing mark follows this opening one, none follows a later one either, so the search
    // can end here.
    if (!close) return -1;
    const size_t size = static_cast<size_t>(static_cast<const uint8_t*>(close) - name);
    for (int16_t s = 0; s < 4 * TEMPLATE_FIELD_COUNT; ++s) {
      const char* form = ResourceString(static_cast<int16_t>(kFirstFieldString + s));
      // The sizes must agree too, so a form that only begins the name does not match. String 2006
      // is s = 6 and gives field 6 / 4 = 1, the page name.
      if (form && strlen(form) == size && memcmp(form, name, size) == 0)
        return static_cast<int16_t>(s / 4);
    }
  }
  return -1;
}

void DateTimeValuesOf(const struct tm& when, TemplateValues* values) {
  // A remainder keeps the sign of a negative number, so 7 is added before the second one: -1 gives
  // 6, "Sat", and the index stays inside the table.
  const char* day = kDays[(when.tm_wday % 7 + 7) % 7];
  const char* month = kMonths[(when.tm_mon % 12 + 12) % 12];
  // tm_year counts from 1900, so 100 prints as 2000.
  snprintf(values->values[TEMPLATE_FIELD_DATE], sizeof values->values[0], "%s %s %02d %04d", day,
           month, when.tm_mday % 100, (when.tm_year + 1900) % 10000);
  snprintf(values->values[TEMPLATE_FIELD_TIME], sizeof values->values[0], "%02d:%02d:%02d",
           when.tm_hour % 100, when.tm_min % 100, when.tm_sec % 100);
}

void MakeDateTimeValues(TemplateValues* values) {
  time_t now = time(nullptr);
  struct tm local = {};
  localtime_r(&now, &local);
  DateTimeValuesOf(local, values);
}

void MakePageFieldValues(int16_t pageNumber, BlockNum page, TemplateValues* values) {
  snprintf(values->values[TEMPLATE_FIELD_PAGE_NUMBER], sizeof values->values[0], "%d", pageNumber);
  char name[sizeof values->values[0]] = "";
  if (page) PageName(page, name, static_cast<int16_t>(sizeof name));
  // Printed through %s, so that a percent sign in a name stays as it is; page 0 leaves the field
  // empty.
  snprintf(values->values[TEMPLATE_FIELD_PAGE_NAME], sizeof values->values[0], "%s", name);
}
