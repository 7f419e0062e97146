// The program's command-line tools run as a user runs them, without a display:
// --export to each format read back by other programs, --check of damaged files,
// and the exit codes of wrong command lines.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/status.h"
#include "objects/nodes.h"
#include "platform/export_image.h"
#include "platform/gdi.h"
#include "shell/command_line.h"
#include "tests/files/damage_cases.h"
#include "tests/print/vector_match.h"
#include "tests/shell/host_programs.h"
#include "tests/shell/shell_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShapes = fs::path(VEZEZE_SAMPLES_DIR) / "shapes.dsd";

struct Outcome {
  int code = -1;
  std::string out;
  std::string err;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// The images of a PDF as pdfimages lists them: "width height" each.
std::vector<std::string> ImageSizes(const fs::path& pdf) {
  std::vector<std::string> images;
  std::istringstream lines(RunCommand("pdfimages -list " + Quoted(pdf.string()) + " 2>/dev/null"));
  std::string line;
  for (int n = 0; std::getline(lines, line); ++n) {
    if (n < 2) continue;  // the heading and its rule
    std::istringstream fields(line);
    std::string page, num, type, width, height;
    fields >> page >> num >> type >> width >> height;
    images.push_back(width + " " + height);
  }
  return images;
}

BlockNum Box(BlockNum page, int x, int y, int w, int h, int32_t fill, uint8_t penMode) {
  NodeTemplate* t = PrepareNodeTemplate(TEMPLATE_BOX, 0, nullptr);
  t->centerX = CoordFromInt(x);
  t->centerY = CoordFromInt(y);
  t->width = CoordFromInt(w);
  t->height = CoordFromInt(h);
  t->attributes.lineThickness = CoordFromInt(1);
  t->attributes.fillPattern = fill;
  t->attributes.penMode[0] = penMode;
  return CreateNode(&pageDefaults, page, t, 0, 0, nullptr, 0);
}

class CommandLineTest : public ShellTest {
 protected:
  // Runs vezeze with the arguments (already quoted) in the temporary folder, with no
  // display in its environment.
  Outcome Vezeze(const std::string& arguments) {
    const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
    const std::string command = "cd " + Quoted(dir_.string()) +
                                " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                "LSAN_OPTIONS=print_suppressions=0 " +
                                Quoted(VEZEZE_PROGRAM) + " " + arguments + " >" +
                                Quoted(out.string()) + " 2>" + Quoted(err.string());
    Outcome o;
    const int status = std::system(command.c_str());
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ReadAll(out);
    o.err = ReadAll(err);
    return o;
  }

  TempDir work_;
  fs::path dir_ = work_.path();
};

TEST_F(CommandLineTest, ExportsOfTheSampleAreReadByOtherPrograms) {
  for (const char* name : {"out.pdf", "out.png", "out.svg"}) {
    Outcome o = Vezeze(std::string("--export ") + name + " " + Quoted(kShapes.string()));
    EXPECT_EQ(o.code, 0) << name << ": " << o.err;
    EXPECT_EQ(o.err, "") << name;
  }
  PixelBuffer png;
  EXPECT_TRUE(LoadImageFile((dir_ / "out.png").c_str(), &png));
  if (HaveProgram("pdftoppm"))
    EXPECT_EQ(std::system(("pdftoppm -png -singlefile " + Quoted((dir_ / "out.pdf").string()) +
                           " " + Quoted((dir_ / "pdf").string()) + " 2>/dev/null")
                              .c_str()),
              0);
  else
    std::cout << "pdftoppm (poppler-utils) is not installed: the PDF was not read back\n";
  // The sample is drawn in copy mode only: its sheet is vectors, without an image.
  if (HaveProgram("pdfimages")) {
    EXPECT_TRUE(ImageSizes(dir_ / "out.pdf").empty());
  }
  if (HaveProgram("rsvg-convert"))
    EXPECT_EQ(std::system(("rsvg-convert -o " + Quoted((dir_ / "svg.png").string()) + " " +
                           Quoted((dir_ / "out.svg").string()))
                              .c_str()),
              0);
  else
    std::cout << "rsvg-convert (librsvg2-bin) is not installed: the SVG was not read back\n";
}

// The exported PNG is what a page window shows of the page at 100 %, pixel for
// pixel, wherever the window shows it.
TEST_F(CommandLineTest, TheExportedPngIsTheScreenDrawing) {
  Outcome o = Vezeze("--export out.png " + Quoted(kShapes.string()));
  ASSERT_EQ(o.code, 0) << o.err;
  PixelBuffer png;
  ASSERT_TRUE(LoadImageFile((dir_ / "out.png").c_str(), &png));

  ASSERT_EQ(LoadFromFile(kShapes.c_str(), LOAD_OPEN_DIAGRAM), FILE_OK);
  ASSERT_TRUE(Run());
  BlockNum page = FirstChild(RootStub(PAGE_LIST));
  WindowRecord* record = OpenPageWindow(1, page, "Shapes", 0, 0, 1000, 740);
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(Run());
  Rect area;
  DeleteDc(DrawPageForExport(page, 96, &area));
  ASSERT_EQ(png.width, area.right - area.left);
  ASSERT_EQ(png.height, area.bottom - area.top);
  ScrollRectIntoView(record, area, true);
  ASSERT_TRUE(Run());
  // Hatches follow the window's pixel grid: a view starting on the page's 8 x 8
  // grid shows them as the export does.
  const Rect& start = record->port.portArea;
  JumpScroll(static_cast<int16_t>(-(((start.left % 8) + 8) % 8)),
             static_cast<int16_t>(-(((start.top % 8) + 8) % 8)));
  ASSERT_TRUE(Run());
  PixelBuffer shown = GrabWindowClient(record->window);
  const Rect& view = record->port.portArea;
  int compared = 0, differing = 0;
  for (int y = 0; y < shown.height; ++y)
    for (int x = 0; x < shown.width; ++x) {
      const int px = x + view.left - area.left, py = y + view.top - area.top;
      if (px < 0 || py < 0 || px >= png.width || py >= png.height) continue;
      // What the window shows of the page lies inside its view.
      if (x + view.left >= view.right || y + view.top >= view.bottom) continue;
      ++compared;
      if ((png.At(px, py) & 0xFFFFFF) != (shown.At(x, y) & 0xFFFFFF)) ++differing;
    }
  EXPECT_GT(compared, 100000);  // most of the page is in view
  EXPECT_EQ(differing, 0);
}

TEST_F(CommandLineTest, CheckNamesEachFaultOfADamagedFile) {
  for (const damage_cases::Damage& c : damage_cases::DiagramDamage()) {
    std::vector<uint8_t> bytes = damage_cases::DamagedDiagram(c);
    std::ofstream(dir_ / "BAD.DSD", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    Outcome o = Vezeze("--check BAD.DSD");
    EXPECT_EQ(o.code, 1) << c.what;
    EXPECT_EQ(o.err, std::string(MessageText(c.message)) + "\n") << c.what;
  }
  Outcome good = Vezeze("--check " + Quoted(kShapes.string()));
  EXPECT_EQ(good.code, 0);
  EXPECT_EQ(good.err, "");
}

TEST_F(CommandLineTest, WrongCommandLinesExitWithTwoAndFilesThatFailWithOne) {
  const struct {
    const char* arguments;
    int code;
  } cases[] = {
      {"--export", 2},
      {"--export out.gif shapes.dsd", 2},
      {"--export out.pdf --page 1 --all shapes.dsd", 2},
      {"--export out.png --dpi 0 shapes.dsd", 2},
      {"--export out.png shapes.dsd other.dsd", 2},
      {"--check --all shapes.dsd", 2},
      {"--bogus shapes.dsd", 2},
      {"--check", 2},
      {"--check MISSING.DSD", 1},
      {"--export out.pdf MISSING.DSD", 1},
      {"--export nowhere/out.pdf shapes.dsd", 1},
      {"--export nowhere/out.png shapes.dsd", 1},
      {"--export out.png --page 77 shapes.dsd", 1},
  };
  fs::copy_file(kShapes, dir_ / "shapes.dsd");
  for (const auto& c : cases) {
    Outcome o = Vezeze(c.arguments);
    EXPECT_EQ(o.code, c.code) << c.arguments;
    EXPECT_NE(o.err, "") << c.arguments;
  }
  Outcome help = Vezeze("--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("vezeze --export OUT.pdf|OUT.png|OUT.svg"), std::string::npos);
}

// Pages no window showed when the diagram was saved are drawn whole too.
TEST_F(CommandLineTest, AllPagesGiveOnePdfOrOneFilePerPage) {
  Box(NewPage(3), 0, 0, 200, 100, FILL_GREY, PEN_COPY);
  NewPage(8);
  FileCreate("C:\\TWO.DSD");
  int16_t file = 0;
  ASSERT_EQ(FileOpen("C:\\TWO.DSD", &file), FILE_OK);
  ASSERT_TRUE(WriteDiagram(file));
  FileClose(file);
  const std::string twoPages = Quoted(drive_ / "TWO.DSD");
  EXPECT_EQ(Vezeze("--export all.png --all " + twoPages).code, 0);
  PixelBuffer three;
  ASSERT_TRUE(LoadImageFile((dir_ / "all-3.png").c_str(), &three));
  EXPECT_GE(three.width, 200);  // the box, not an empty page
  EXPECT_TRUE(fs::exists(dir_ / "all-8.png"));
  EXPECT_EQ(Vezeze("--export one.svg --page 8 " + twoPages).code, 0);
  EXPECT_TRUE(fs::exists(dir_ / "one.svg"));
  if (!HaveProgram("pdfinfo")) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
  EXPECT_EQ(Vezeze("--export all.pdf --all " + twoPages).code, 0);
  EXPECT_EQ(
      std::system(
          ("pdfinfo " + Quoted((dir_ / "all.pdf").string()) + " | grep -q '^Pages: *2$'").c_str()),
      0);
}

// A page of boxes, one of them drawn in not-xor: the PDF sheet is vectors with
// one image, of about that box's size; read back by poppler and by librsvg, the PDF
// and the SVG match the exported PNG (the screen's drawing, pixel for pixel) within
// the tolerance of vector_match.h.
TEST_F(CommandLineTest, PdfAndSvgSheetsAreVectorsMatchingTheScreen) {
  if (!HaveProgram("pdftoppm") || !HaveProgram("pdfimages") || !HaveProgram("rsvg-convert"))
    GTEST_SKIP() << "poppler-utils or librsvg2-bin is not installed";
  const BlockNum page = NewPage(1);
  ASSERT_NE(OpenPageWindow(0, page, "Page"), nullptr);
  ASSERT_TRUE(Run());
  Box(page, -100, -100, 120, 80, FILL_GREY, PEN_COPY);
  Box(page, 60, 40, 90, 140, FILL_FORWARD, PEN_COPY);
  Box(page, -120, 150, 100, 60, FILL_DIAGONAL_CROSS, PEN_COPY);
  Box(page, 120, -200, 70, 50, FILL_BACKWARD, PEN_COPY);
  Box(page, 0, 250, 200, 30, FILL_BLACK, PEN_COPY);
  // Over the grey box: black on grey in not-xor leaves grey's complement.
  Box(page, -60, -80, 60, 60, FILL_BLACK, PEN_XOR);
  FileCreate("C:\\VEC.DSD");
  int16_t file = 0;
  ASSERT_EQ(FileOpen("C:\\VEC.DSD", &file), FILE_OK);
  ASSERT_TRUE(WriteDiagram(file));
  FileClose(file);
  const std::string diagram = Quoted(drive_ / "VEC.DSD");
  for (const char* out : {"out.png", "out.pdf", "out.svg"}) {
    Outcome o = Vezeze(std::string("--export ") + out + " " + diagram);
    ASSERT_EQ(o.code, 0) << out << ": " << o.err;
  }
  const std::vector<std::string> images = ImageSizes(dir_ / "out.pdf");
  ASSERT_EQ(images.size(), 1u);
  int width = 0, height = 0;
  std::istringstream(images[0]) >> width >> height;
  // The box's 60 x 60 with the pen's reach and the 8-pixel grid.
  EXPECT_GE(width, 60);
  EXPECT_LE(width, 100);
  EXPECT_GE(height, 60);
  EXPECT_LE(height, 100);

  PixelBuffer screen, pdf, svg;
  ASSERT_TRUE(LoadImageFile((dir_ / "out.png").c_str(), &screen));
  // One unit of the page is one point of the sheet and one pixel of the PNG.
  ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile " + Quoted((dir_ / "out.pdf").string()) +
                         " " + Quoted((dir_ / "pdf").string()))
                            .c_str()),
            0);
  ASSERT_EQ(
      std::system(("rsvg-convert -b white -w " + std::to_string(screen.width) + " -h " +
                   std::to_string(screen.height) + " -o " + Quoted((dir_ / "svg.png").string()) +
                   " " + Quoted((dir_ / "out.svg").string()))
                      .c_str()),
      0);
  ASSERT_TRUE(LoadImageFile((dir_ / "pdf.png").c_str(), &pdf));
  ASSERT_TRUE(LoadImageFile((dir_ / "svg.png").c_str(), &svg));
  for (const PixelBuffer* rendered : {&pdf, &svg}) {
    const char* what = rendered == &pdf ? "PDF" : "SVG";
    ASSERT_EQ(rendered->width, screen.width) << what;
    ASSERT_EQ(rendered->height, screen.height) << what;
    const VectorMatch m = MatchVectorPage(
        screen.width, screen.height, [&](int x, int y) { return rendered->At(x, y) & 0xFFFFFF; },
        [&](int x, int y) { return screen.At(x, y) & 0xFFFFFF; });
    EXPECT_EQ(m.outside, 0) << what;
    EXPECT_LT(m.differing, m.compared / 200) << what;
  }
}

// Text on a sheet is text, in the platform's fonts: a reader finds its words.
TEST_F(CommandLineTest, TextOnASheetIsTextThatReadersFind) {
  if (!HaveProgram("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  const fs::path path = dir_ / "text.pdf";
  PdfDocument* pdf = OpenPdfDocument(path.c_str(), "text");
  ASSERT_NE(pdf, nullptr);
  const DcHandle sheet = BeginPdfSheet(pdf, 300, 100, 300, 100);
  ASSERT_NE(sheet, 0);
  LogFont lf = {};
  lf.height = 20;
  lf.weight = 400;
  std::snprintf(lf.faceName, sizeof lf.faceName, "Arial");
  const GdiObject font = CreateFontFrom(lf);
  const GdiObject old = SelectObject(sheet, font);
  TextOut(sheet, 10, 10, "Vector text", 11);
  SelectObject(sheet, old);
  DeleteObject(font);
  EXPECT_TRUE(SheetRasterAreas(sheet).empty());
  EXPECT_TRUE(EndSheet(sheet));
  ASSERT_TRUE(ClosePdfDocument(pdf));
  EXPECT_NE(RunCommand("pdftotext " + Quoted(path.string()) + " -").find("Vector text"),
            std::string::npos);
}

}  // namespace
