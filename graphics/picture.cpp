// Pictures: drawing recorded into a memory metafile between PictureOpen and
// PictureClose, and drawn into a destination Rect by playing the metafile as is,
// after moving its records, or record by record scaled into the destination.
#include <cstdlib>
#include <cstring>

#include "graphics/port.h"

namespace {

// The picture being recorded and the port it records through.
Handle g_openPicture = 0;
DrawPort* g_picturePort = nullptr;

PictureRecord* Picture(Handle picture) {
  return static_cast<PictureRecord*>(HandleAddress(picture));
}

int16_t Extent(int16_t low, int16_t high) {
  return static_cast<int16_t>(std::abs(high - low));
}

struct Offset {
  int16_t dh;
  int16_t dv;
};

bool OffsetVisitor(DcHandle, MetaObjectTable*, MetaRecord* record, void* context) {
  const Offset* offset = static_cast<const Offset*>(context);
  OffsetPictureRecords(record, offset->dh, offset->dv);
  return true;
}

bool ScaleVisitor(DcHandle dc, MetaObjectTable* table, MetaRecord* record, void* context) {
  ScalePictureRecords(dc, table, record, *static_cast<const PictureTransform*>(context));
  return true;
}

// Plays the picture's metafile into dc, scaled into dst.
void PlayScaled(DcHandle dc, const PictureRecord& picture, const Rect& dst) {
  PictureTransform t = {dst.left,
                        dst.top,
                        Extent(dst.left, dst.right),
                        picture.width,
                        Extent(dst.top, dst.bottom),
                        picture.height};
  EnumMetafile(dc, picture.metafile, ScaleVisitor, &t);
}

}  // namespace

Handle PictureOpen(const Rect& frame) {
  DrawPort* port = CurrentPort();
  if (g_openPicture) return 0;  // one recording at a time
  Handle picture = AllocHandle(sizeof(PictureRecord));
  if (!picture) return 0;
  DcHandle recorder = CreateMetafileDc();
  if (!recorder) {
    FreeHandle(picture);
    return 0;
  }
  PictureRecord* record = Picture(picture);
  record->size = 0;
  record->frame = frame;
  record->metafile = 0;
  record->width = Extent(frame.left, frame.right);
  record->height = Extent(frame.top, frame.bottom);
  port->savedDc = port->dc;
  port->dc = recorder;
  g_openPicture = picture;
  g_picturePort = port;
  return picture;
}

void PictureClose() {
  if (!g_openPicture) return;
  DrawPort* port = g_picturePort;
  Metafile metafile = CloseMetafileDc(port->dc);
  port->dc = port->savedDc;
  port->savedDc = 0;
  if (PictureRecord* record = Picture(g_openPicture)) {
    // The header's size and the total size, both in words, counted in bytes.
    record->size = static_cast<uint16_t>(metafile ? MetafileByteSize(metafile) + 18 : 0);
    record->metafile = metafile;
  } else if (metafile) {
    DeleteMetafile(metafile);
  }
  g_openPicture = 0;
  g_picturePort = nullptr;
}

void PictureDraw(Handle picture, const Rect& dst) {
  DrawPort* port = CurrentPort();
  const PictureRecord* source = Picture(picture);
  if (!source || !source->metafile) return;

  if (port->savedDc) {
    // Into another recording: a copy of this picture, scaled into dst.
    Handle copy = AllocHandle(sizeof(PictureRecord));
    if (!copy) return;
    std::memcpy(HandleAddress(copy), HandleAddress(picture), sizeof(PictureRecord));
    if (CopyPicture(picture, copy)) {
      // The scaling is relative to dst's top-left: the copy is moved there first.
      PictureRecord moved = *Picture(copy);
      Offset offset = {static_cast<int16_t>(dst.left - moved.frame.left),
                       static_cast<int16_t>(dst.top - moved.frame.top)};
      if (offset.dh || offset.dv) EnumMetafile(port->dc, moved.metafile, OffsetVisitor, &offset);
      PlayScaled(port->dc, moved, dst);
    }
    PictureKill(copy);
    return;
  }

  PictureRecord* record = Picture(picture);
  if (record->frame.left != dst.left || record->frame.top != dst.top) {
    Offset offset = {static_cast<int16_t>(dst.left - record->frame.left),
                     static_cast<int16_t>(dst.top - record->frame.top)};
    if (!EnumMetafile(port->dc, record->metafile, OffsetVisitor, &offset)) return;
    record = Picture(picture);
    RectOffset(&record->frame, offset.dh, offset.dv);
  }
  PictureRecord played = *record;
  SaveDc(port->dc);
  IntersectClipRect(port->dc, dst.left, dst.top, dst.right, dst.bottom);
  if (Extent(dst.left, dst.right) == played.width && Extent(dst.top, dst.bottom) == played.height) {
    PlayMetafile(port->dc, played.metafile);
  } else {
    PlayScaled(port->dc, played, dst);
  }
  RestoreDc(port->dc, -1);
}

void PictureKill(Handle picture) {
  PictureRecord* record = Picture(picture);
  if (!record) return;
  if (record->metafile) DeleteMetafile(record->metafile);
  FreeHandle(picture);
}

bool CopyPicture(Handle source, Handle copy) {
  const PictureRecord* from = Picture(source);
  PictureRecord* to = Picture(copy);
  if (!from || !to) return false;
  Metafile metafile = from->metafile ? CopyMetafile(from->metafile) : 0;
  to->metafile = metafile;
  return metafile != 0;
}
