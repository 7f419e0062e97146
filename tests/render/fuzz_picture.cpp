// Fuzzes the two ways pictures come in from outside: byte-coded picture data
// through the translation, and metafile bits through the check, with every
// accepted metafile played into a small bitmap. The tests' byte-coded pictures and
// their translations are written into the corpus directories as seeds.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/metafile.h"
#include "render/picture_io.h"
#include "store/records.h"
#include "tests/render/picture_samples.h"

namespace {

DcHandle Canvas() {
  static DcHandle dc = CreateBitmapDc(32, 32);
  return dc;
}

// Whether every font the checked bits create is small. The device layer keeps the
// glyphs of up to 256 realised fonts of up to 2048 pixels, so fonts of random
// sizes fill memory within minutes whatever this code does; those metafiles are
// checked and translated, but not played.
bool SmallFonts(const uint8_t* bits) {
  auto word = [bits](uint32_t at) { return static_cast<uint16_t>(bits[at] | (bits[at + 1] << 8)); };
  uint32_t total = (word(6) | (static_cast<uint32_t>(word(8)) << 16)) * 2;
  for (uint32_t at = 18; at + 6 <= total;) {
    uint32_t words = word(at) | (static_cast<uint32_t>(word(at + 2)) << 16);
    if (word(at + 4) == META_CREATEFONTINDIRECT && words >= 5) {
      auto height = static_cast<int16_t>(word(at + 6)), width = static_cast<int16_t>(word(at + 8));
      if (height < -64 || height > 64 || width < 0 || width > 64) return false;
    }
    at += 2 * words;
  }
  return true;
}

void Play(Metafile metafile) {
  auto* bits = static_cast<const uint8_t*>(MemLock(metafile));
  bool small = SmallFonts(bits);
  MemUnlock(metafile);
  if (!small) return;
  int16_t saved = SaveDc(Canvas());
  PlayMetafile(Canvas(), metafile);
  RestoreDc(Canvas(), saved);
}

Handle NewPicture() {
  Handle h = AllocHandle(sizeof(PictureRecord));
  auto* record = static_cast<PictureRecord*>(HandleAddress(h));
  record->frame = {0, 0, 32, 32};
  record->width = record->height = 32;
  return h;
}

void Release(Handle h) {
  auto* record = static_cast<PictureRecord*>(HandleAddress(h));
  if (record->metafile) DeleteMetafile(record->metafile);
  FreeHandle(h);
}

void WriteSeed(const std::string& dir, const std::string& name, const uint8_t* data, size_t size) {
  std::string path = dir + "/" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

void WriteSeeds(const std::string& dir) {
  int n = 0;
  for (const std::vector<uint8_t>& sample : SamplePictures()) {
    ++n;
    WriteSeed(dir, "seed-picture-" + std::to_string(n), sample.data(), sample.size());
    Handle h = NewPicture();
    if (TranslatePicture(h, sample.data(), static_cast<uint32_t>(sample.size()))) {
      auto* record = static_cast<PictureRecord*>(HandleAddress(h));
      auto* bits = static_cast<const uint8_t*>(MemLock(record->metafile));
      WriteSeed(dir, "seed-metafile-" + std::to_string(n), bits,
                MetafileByteSize(record->metafile));
      MemUnlock(record->metafile);
    }
    Release(h);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  for (int i = 1; i < *argc; ++i) {
    struct stat st;
    const char* arg = (*argv)[i];
    if (arg[0] != '-' && stat(arg, &st) == 0 && S_ISDIR(st.st_mode)) WriteSeeds(arg);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 20) return 0;
  auto count = static_cast<uint32_t>(size);
  // An exact copy, so that any read past the data is seen.
  std::vector<uint8_t> bytes(data, data + size);

  Handle h = NewPicture();
  if (TranslatePicture(h, bytes.data(), count)) {
    auto* record = static_cast<PictureRecord*>(HandleAddress(h));
    uint32_t made = MetafileByteSize(record->metafile);
    // What the translation makes must pass the check that stored pictures pass.
    auto* bits = static_cast<const uint8_t*>(MemLock(record->metafile));
    bool accepted = CheckMetafileBits(bits, made);
    MemUnlock(record->metafile);
    if (!accepted || record->size != made + 18 || record->size > PICTURE_SIZE_LIMIT) std::abort();
    Play(record->metafile);
  }
  Release(h);

  if (CheckMetafileBits(bytes.data(), count)) {
    Metafile mf = MetafileFromBits(bytes.data(), count);
    if (mf) {
      if (MetafileByteSize(mf) > count) std::abort();
      Play(mf);
      DeleteMetafile(mf);
    }
  }
  return 0;
}
