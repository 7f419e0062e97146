// Print jobs in the running editor onto a PDF printer: the fixture, boxes to
// print, and the sheets read back through poppler's tools.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "objects/connectors.h"
#include "objects/nodes.h"
#include "platform/gdi.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/window.h"
#include "print/print.h"
#include "tests/objects/dialog_steps.h"
#include "tests/shell/host_programs.h"
#include "tests/shell/node_maker.h"
#include "tests/shell/shell_fixture.h"
#include "text/text.h"

namespace print_job {

namespace fs = std::filesystem;

enum : uint16_t {
  kFirst = 4,
  kLast = 5,
  kAll = 7,
  kFrom = 8,
  kScaleToFit = 32,
  kTile = 33,
};

inline BlockNum AddBox(BlockNum page, int x, int y, int w, int h, int32_t fill,
                       uint8_t penMode = PEN_COPY) {
  NodeTemplate* t = PlaceTemplate(TEMPLATE_BOX, x, y, w, h);
  t->attributes.penMode[0] = penMode;
  t->attributes.lineThickness = CoordFromInt(1);
  t->attributes.fillPattern = fill;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
}

// Pages of a PDF as pdfinfo counts them; -1 when it cannot read the file.
inline int PdfPages(const fs::path& pdf) {
  std::string info = RunCommand("pdfinfo '" + pdf.string() + "' 2>/dev/null");
  size_t at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A page of a PDF rendered by pdftoppm as a PPM, read back.
inline PixelBuffer RenderPdfPage(const fs::path& pdf, int page, int dpi, const fs::path& dir) {
  PixelBuffer out;
  const fs::path stem = dir / "render";
  std::string command = "pdftoppm -r " + std::to_string(dpi) + " -f " + std::to_string(page) +
                        " -l " + std::to_string(page) + " -singlefile '" + pdf.string() + "' '" +
                        stem.string() + "'";
  if (std::system(command.c_str()) != 0) return out;
  std::ifstream in(stem.string() + ".ppm", std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> out.width >> out.height >> max;
  in.get();
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (uint32_t& p : out.pixels) {
    unsigned char rgb[3];
    in.read(reinterpret_cast<char*>(rgb), 3);
    p = 0xFF000000u | (rgb[0] << 16) | (rgb[1] << 8) | rgb[2];
  }
  return out;
}

inline bool IsDark(uint32_t p) {
  return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
}

class PrintJobTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (HasFatalFailure()) return;
    ClearTestPrinters();
    // A Letter printer at 72 dpi: one point of the page is one dot of the sheet.
    PrinterCaps caps;
    caps.dpiX = caps.dpiY = 72;
    caps.pageWidth = 612;
    caps.pageHeight = 792;
    SetTestPrinter("Letter", caps);
    UseDeviceLine("Letter,PDF,C:\\OUT.PDF");
    ClearHostMessageBoxes();
  }
  void TearDown() override {
    OnPrinterFrame(nullptr);
    FailPrinterFrames(0, SP_ERROR);
    ClearTestPrinters();
    ShellTest::TearDown();
  }

  void UseDeviceLine(const std::string& line) {
    WriteFile(drive_ / "WINDOWS/WIN.INI",
              "[windows]\r\ndevice=" + line + "\r\n[Zozadi]\r\nCacheSize=0\r\n");
    ReadPrinterDefaults();
  }

  fs::path Output() const { return drive_ / "OUT.PDF"; }

  // The DES files in the temporary directory (the root of C:).
  int DesFiles() const {
    int n = 0;
    for (const auto& e : fs::directory_iterator(drive_.path()))
      if (e.path().filename().string().rfind("~DES", 0) == 0) ++n;
    return n;
  }

  // File > Print with the "Print Job" dialog answered by `steps` then OK.
  void PrintWith(std::vector<DialogStep> steps) {
    // File > Print is offered while a page is shown.
    if (!currentPage) {
      ASSERT_NE(OpenPageWindow(0, FirstChild(RootStub(PAGE_LIST)), "Page"), nullptr);
      ASSERT_TRUE(Run());
    }
    steps.push_back(Click(1));
    AnswerNextDialog(steps);
    ASSERT_TRUE(ChooseMenuItem(0, "Print..."));
    ASSERT_TRUE(Run());
  }

  std::vector<std::string> Alerts() const {
    std::vector<std::string> texts;
    for (const HostMessageBox& b : HostMessageBoxes())
      texts.push_back(b.text);
    return texts;
  }
};

}  // namespace print_job
