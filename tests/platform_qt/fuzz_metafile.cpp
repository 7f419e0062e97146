// Fuzzes metafile bits from outside (diagram files, the clipboard): checking them,
// then playing and enumerating what was accepted into a small bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/gdi.h"
#include "platform/metafile.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DcHandle dc = CreateBitmapDc(32, 32);
  Metafile mf = MetafileFromBits(data, static_cast<uint32_t>(size));
  if (mf == 0) return 0;
  if (MetafileByteSize(mf) > size) std::abort();
  int16_t saved = SaveDc(dc);
  PlayMetafile(dc, mf);
  RestoreDc(dc, saved);
  // Enumeration hands out records the way the editor rewrites them.
  EnumMetafile(
      dc, mf,
      [](DcHandle target, MetaObjectTable* table, MetaRecord* record, void*) {
        PlayMetaRecord(target, table, record);
        return true;
      },
      nullptr);
  DeleteMetafile(mf);
  return 0;
}
