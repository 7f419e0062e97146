// The About box: which control shows which formatted line.
#include "resources/resources.h"

namespace {

constexpr AboutLine kAboutLines[] = {
    {10, 250},  // "Available Memory   : %dK"
    {13, 251},  // "Cache Size         : %d"
    {12, 253},  // "Objects on Page    : %d"
    {11, 254},  // "Objects in Diagram : %d"
};

// Dialog units: x in quarters of the average character width, y in eighths of the
// character height. The four lines line their colons up with blanks, so they are
// shown in the fixed-pitch font.
const DialogTemplate kAboutDialog = {
    "About",
    {40, 30, 220, 122},
    0,
    {
        {14, DITEM_STATIC_CENTER, "Trelliform", {10, 6, 170, 16}, 0},
        {10, DITEM_STATIC_LEFT, nullptr, {14, 22, 170, 32}, DITEM_FIXED_PITCH},
        {13, DITEM_STATIC_LEFT, nullptr, {14, 34, 170, 44}, DITEM_FIXED_PITCH},
        {12, DITEM_STATIC_LEFT, nullptr, {14, 46, 170, 56}, DITEM_FIXED_PITCH},
        {11, DITEM_STATIC_LEFT, nullptr, {14, 58, 170, 68}, DITEM_FIXED_PITCH},
        {ABOUT_CLOSE_BUTTON, DITEM_DEFAULT_PUSH_BUTTON, "OK", {70, 74, 110, 88}, 0},
    },
};

}  // namespace

std::span<const AboutLine> AboutLines() {
  return kAboutLines;
}

const DialogTemplate& AboutDialogTemplate() {
  return kAboutDialog;
}
