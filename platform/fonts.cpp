// Enumerating a device's faces through Qt's font database, or the list a test gave.
#include "platform/fonts.h"

#include <QtGui/QFontDatabase>
#include <map>

#include "platform/app.h"
#include "platform/text.h"

namespace {

std::map<std::string, std::vector<DeviceFace>>& TestFaces() {
  static std::map<std::string, std::vector<DeviceFace>> faces;
  return faces;
}

uint8_t FamilyBits(const QString& family) {
  const QString lower = family.toLower();
  if (lower.contains("mono") || lower.contains("courier")) return 0x30;
  if (lower.contains("serif") && !lower.contains("sans")) return 0x10;
  if (lower.contains("script") || lower.contains("chancery")) return 0x40;
  return 0x20;
}

DeviceFace FaceOf(const QString& family) {
  DeviceFace f;
  f.face = family.toLatin1().toStdString();
  const bool fixed = QFontDatabase::isFixedPitch(family);
  f.pitchAndFamily = static_cast<uint8_t>(FamilyBits(family) | (fixed ? 1 : 2));
  f.scalable = QFontDatabase::isSmoothlyScalable(family);
  f.bitmap = !f.scalable;
  if (f.bitmap)
    for (int size : QFontDatabase::pointSizes(family))
      f.pointSizes.push_back(static_cast<int16_t>(size));
  return f;
}

}  // namespace

std::vector<DeviceFace> EnumerateDeviceFaces(const char* device) {
  const std::string name = device ? device : "";
  auto it = TestFaces().find(name);
  if (it != TestFaces().end()) return it->second;
  EnsurePlatformStarted();
  std::vector<DeviceFace> faces;
  if (FontsPinned()) {
    // The pinned set: the same faces, and metrics, on every machine.
    for (const char* family : {"DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif"}) {
      DeviceFace f;
      f.face = family;
      f.pitchAndFamily = FamilyBits(QString::fromLatin1(family)) | 2;
      faces.push_back(f);
    }
    return faces;
  }
  for (const QString& family : QFontDatabase::families()) {
    // Face names are Windows-1252 bytes of at most 31: a family that cannot be
    // named so could not be asked for again.
    const QByteArray latin = family.toLatin1();
    if (QFontDatabase::isPrivateFamily(family) || latin.size() > 31 || latin.contains('\0') ||
        QString::fromLatin1(latin) != family)
      continue;
    faces.push_back(FaceOf(family));
  }
  return faces;
}

bool FaceRealizesRegularOnly(const char* face) {
  if (!face) return false;
  for (const auto& [device, faces] : TestFaces())
    for (const DeviceFace& f : faces)
      if (!f.boldRealizable && f.face == face) return true;
  return false;
}

void SetTestDeviceFaces(const std::string& device, const std::vector<DeviceFace>& faces) {
  TestFaces()[device] = faces;
}

void ClearTestDeviceFaces() {
  TestFaces().clear();
}
