// The print settings record kept with the diagram: its words, the page size it
// gives, and the check made after a diagram was read.
#include <cstring>

#include "graphics/port.h"
#include "pages/pages.h"
#include "print/print.h"
#include "print/printer_internal.h"
#include "text/text.h"

// printSettings, omitPageBorders and printStructure travel with the diagram: they
// and MakeNewPrintSettings are defined with the file format
// (files/format_records.cpp).

namespace {

// A page this narrow or low breaks tiling and scaling (and gives empty scroll
// ranges); such a Rect is replaced by the printer's.
constexpr int16_t kMinPageSide = 12;

Rect RecordRect(int16_t offset) {
  return {PrintSettingsWord(offset), PrintSettingsWord(static_cast<int16_t>(offset + 2)),
          PrintSettingsWord(static_cast<int16_t>(offset + 4)),
          PrintSettingsWord(static_cast<int16_t>(offset + 6))};
}

bool UsablePrintableRect() {
  Rect r = RecordRect(PRINT_PRINTABLE_RECT);
  int32_t width = static_cast<int32_t>(r.right) - r.left;
  int32_t height = static_cast<int32_t>(r.bottom) - r.top;
  return width > kMinPageSide && height > kMinPageSide;
}

int16_t DeviceType() {
  return static_cast<int16_t>((PrintSettingsWord(PRINT_DEVICE_WORD) >> 8) & 0xFF);
}

}  // namespace

Rect PrintableRect() {
  return RecordRect(PRINT_PRINTABLE_RECT);
}

void ResetPrintSettings() {
  printSettings = MakeNewPrintSettings();
}

int16_t PrintSettingsWord(int16_t offset) {
  if (offset < 0 || offset > PRINT_SETTINGS_SIZE - 2) return 0;
  return static_cast<int16_t>(printSettings.bytes[offset] | (printSettings.bytes[offset + 1] << 8));
}

void SetPrintSettingsWord(int16_t offset, int16_t value) {
  if (offset < 0 || offset > PRINT_SETTINGS_SIZE - 2) return;
  printSettings.bytes[offset] = static_cast<uint8_t>(value & 0xFF);
  printSettings.bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

void SetPrintableRect(int16_t height, int16_t width) {
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 2, 0);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 4, height);
  SetPrintSettingsWord(PRINT_PRINTABLE_RECT + 6, width);
}

void PrinterPageSize(Coord* width, Coord* height) {
  Rect r = RecordRect(PRINT_PRINTABLE_RECT);
  int32_t w = static_cast<int32_t>(r.right) - r.left;
  int32_t h = static_cast<int32_t>(r.bottom) - r.top;
  if (DeviceType() == PRINT_DEVICE_HIGH_RES) {
    w -= 4;
    h -= 4;
  }
  *width = CoordFromInt(w);
  *height = CoordFromInt(h);
}

void ApplyPrintSettings() {
  Coord width, height;
  PrinterPageSize(&width, &height);
  SetPrinterPageSize(width, height);
  bool screenFonts = PrintSettingsWord(PRINT_USE_SCREEN_FONTS) != 0;
  if (screenFonts != useScreenFonts) {
    useScreenFonts = screenFonts;
    RemapFontsForScreen();
  }
}

void CheckSettings() {
  // Records of other programs and other machines (type 1 in another form); ours
  // and converted ones already carry the converted device word.
  if (DeviceType() == PRINT_DEVICE_NORMAL &&
      PrintSettingsWord(PRINT_DEVICE_WORD) != PRINT_DEVICE_WORD_OWN) {
    SetPrintSettingsWord(PRINT_DPI_X, 72);
    SetPrintSettingsWord(PRINT_DEVICE_WORD, PRINT_DEVICE_WORD_OWN);
    SetPrintSettingsWord(PRINT_OLD_RESOLUTION, 72);
    SetPrintSettingsWord(PRINT_OLD_PAGE_HEIGHT, 752);
    SetPrintSettingsWord(PRINT_OLD_PAGE_WIDTH, 576);
    SetPrintableRect(752, 576);
  }
  // A Rect too small to print on is treated like a record of another printer.
  if (PrintSettingsWord(PRINT_DPI_X) != PrinterResolution() || !UsablePrintableRect()) {
    ReadPrinterDefaults();  // derives the page size itself
    return;
  }
  ApplyPrintSettings();
}
