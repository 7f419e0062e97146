// What a tidy dialog looks like, checked on the dialog at the front as it is laid out
// in its real font: every item inside the dialog, every text (and indicator) inside
// the room its item gives it, and no two items on one another, except an item lying
// wholly inside a group box (within its frame, below its title) or on a white
// rectangle, the paper behind samples.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/testing.h"

namespace dialog_layout {

inline bool Inside(const WinRect& inner, const WinRect& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}
inline bool Meet(const WinRect& a, const WinRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
inline bool Empty(const WinRect& r) {
  return r.right <= r.left || r.bottom <= r.top;
}
inline std::string Show(const WinRect& r) {
  std::ostringstream s;
  s << "(" << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")";
  return s.str();
}

// The area that may hold other items: a group's inside, a white rectangle itself.
inline bool Holds(const TestDialogItemLayout& box, const TestDialogItemLayout& item) {
  if (box.kind == DITEM_GROUP_BOX) return Inside(item.rect, box.inside);
  if (box.kind == DITEM_WHITE_RECT) return Inside(item.rect, box.rect);
  return false;
}

// One line for each fault found; none for a tidy dialog.
inline std::vector<std::string> Faults(const TestDialogLayout& layout) {
  std::vector<std::string> faults;
  auto fault = [&faults](const TestDialogItemLayout& item, const std::string& what) {
    std::ostringstream s;
    s << "control " << item.control << " " << Show(item.rect) << ": " << what;
    faults.push_back(s.str());
  };
  const WinRect client = {0, 0, static_cast<int16_t>(layout.width),
                          static_cast<int16_t>(layout.height)};
  for (const TestDialogItemLayout& item : layout.items) {
    if (!Inside(item.rect, client)) fault(item, "outside the dialog " + Show(client));
    const int roomWidth = item.room.right - item.room.left;
    const int roomHeight = item.room.bottom - item.room.top;
    const bool hasText = item.textWidth > 0 || item.textHeight > 0;
    if (hasText && (item.textWidth > roomWidth || item.textHeight > roomHeight)) {
      std::ostringstream s;
      s << "text of " << item.textWidth << " x " << item.textHeight << " cut in room "
        << Show(item.room);
      fault(item, s.str());
    }
    if (!Empty(item.indicator) && !Inside(item.indicator, item.rect)) {
      fault(item, "indicator " + Show(item.indicator) + " cut");
    }
    if (item.kind == DITEM_GROUP_BOX && item.textHeight > 0 &&
        item.inside.top < item.room.top + item.textHeight) {
      fault(item, "inside " + Show(item.inside) + " reaches into the title");
    }
  }
  for (size_t i = 0; i < layout.items.size(); ++i) {
    for (size_t j = i + 1; j < layout.items.size(); ++j) {
      const TestDialogItemLayout &a = layout.items[i], &b = layout.items[j];
      if (!Meet(a.rect, b.rect) || Holds(a, b) || Holds(b, a)) continue;
      std::ostringstream s;
      s << "lies on control " << b.control << " " << Show(b.rect);
      if (a.kind == DITEM_GROUP_BOX) s << " (inside " << Show(a.inside) << ")";
      if (b.kind == DITEM_GROUP_BOX) s << " (inside " << Show(b.inside) << ")";
      fault(a, s.str());
    }
  }
  return faults;
}

}  // namespace dialog_layout
