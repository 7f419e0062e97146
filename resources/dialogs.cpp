// The About box: which control shows which formatted line.
#include "resources/resources.h"

namespace {

constexpr AboutLine kAboutLines[] = {
    {10, 250},  // "Available Memory   : %dK"
    {13, 251},  // "Cache Size         : %d"
    {12, 253},  // "Objects on Page    : %d"
    {11, 254},  // "Objects in Diagram : %d"
};

}  // namespace

std::span<const AboutLine> AboutLines() {
  return kAboutLines;
}
