// Print tests without the editor: a temporary drive C: whose WIN.INI holds the
// device line a test writes, printers put in through the printer service, and the
// message boxes the code showed.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/port.h"
#include "platform/msgbox.h"
#include "platform/printer.h"
#include "platform/testing.h"
#include "print/print.h"
#include "tests/platform/test_env.h"

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDeviceLine("");
    ClearTestPrinters();
    ClearShownMessageBoxes();
    ClearHostMessageBoxes();
    ResetGraphicsState();
    ResetPrintState();
  }
  void TearDown() override {
    ClearTestPrinters();
    SetTestLocalePaper(0, 0);
    ClearShownMessageBoxes();
    ClearHostMessageBoxes();
  }

  void SetDeviceLine(const std::string& line) {
    WriteFile(drive_ / "WINDOWS/WIN.INI", "[windows]\r\ndevice=" + line + "\r\n");
  }

  // The texts of every box shown, recorded or on the host.
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const ShownMessageBox& box : ShownMessageBoxes())
      texts.push_back(box.text);
    for (const HostMessageBox& box : HostMessageBoxes())
      texts.push_back(box.text);
    return texts;
  }

  static void SetRect(int16_t offset, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    SetPrintSettingsWord(offset, top);
    SetPrintSettingsWord(static_cast<int16_t>(offset + 2), left);
    SetPrintSettingsWord(static_cast<int16_t>(offset + 4), bottom);
    SetPrintSettingsWord(static_cast<int16_t>(offset + 6), right);
  }
  static std::vector<int16_t> RecordRect(int16_t offset) {
    std::vector<int16_t> r;
    for (int16_t i = 0; i < 4; ++i)
      r.push_back(PrintSettingsWord(static_cast<int16_t>(offset + 2 * i)));
    return r;
  }
  // The page size in whole points, width then height.
  static std::pair<int32_t, int32_t> PageSize() {
    Coord width = 0, height = 0;
    PrinterPageSize(&width, &height);
    return {CoordToInt(width), CoordToInt(height)};
  }

  static PrinterCaps Caps(int32_t dpiX, int32_t dpiY, int32_t width, int32_t height,
                          int32_t offsetX = 0, int32_t offsetY = 0) {
    PrinterCaps caps;
    caps.dpiX = dpiX;
    caps.dpiY = dpiY;
    caps.pageWidth = width;
    caps.pageHeight = height;
    caps.offsetX = offsetX;
    caps.offsetY = offsetY;
    return caps;
  }

  TempDir drive_;
  ScopedEnv drives_{"ZOZADI_DRIVES", "C=" + drive_.path()};
  ScopedEnv windir_{"ZOZADI_WINDIR", nullptr};
};
