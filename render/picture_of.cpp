// A picture of an object's subtree, recorded through the drawing code.
#include "editor/windows.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

// The port to record through: the window of the object's page when it has one
// (fonts are measured there), else the default port.
DrawPort* RecordingPort(BlockNum object) {
  BlockNum page = object;
  while (page && GetBlockField(page, SEL_KIND) != KIND_PAGE)
    page = ParentOf(page);
  const int32_t slot = page ? GetBlockField(page, SEL_PAGE_WINDOW) : 0;
  if (slot > 0 && slot <= MAX_PAGE_WINDOWS && PageWindowTable[slot - 1].window)
    return &PageWindowTable[slot - 1].port;
  return &defaultPort;
}

}  // namespace

Handle PictureOfObject(BlockNum object) {
  Rect frame = {0, 0, 0, 0};
  TreeBounds(object, &frame);
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(RecordingPort(object));
  Handle picture = PictureOpen(frame);
  if (picture) {
    {
      const ScopedChange everything(updateRect, Rect{-30000, -30000, 30000, 30000});
      DrawPage(object);
    }
    PictureClose();
  }
  return picture;
}
