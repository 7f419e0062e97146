// Writes the sample diagrams of this folder (shapes.dsd, texts.dsd): make_samples
// DIRECTORY. The editor runs
// offscreen over a temporary drive, the samples are made as the editor makes
// objects and saved by its own writer, then copied out.
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/state.h"
#include "files/fileio.h"
#include "files/files.h"
#include "files/format.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"
#include "samples/sample_tools.h"
#include "samples/tutorial.h"
#include "shell/shell.h"
#include "shell/startup.h"
#include "text/text.h"

using namespace samples;

namespace {

// A picture node at (x, y) showing what `of` draws, as the Picture tool makes one.
void AddPicture(BlockNum page, BlockNum of, int x, int y) {
  Handle picture = PictureOfObject(of);
  if (!picture) return;
  const Rect frame = static_cast<PictureRecord*>(HandleAddress(picture))->frame;
  // Made from the box template, 2 units larger each way than the picture's frame, and then turned
  // into a picture by the fields set below.
  BlockNum node = AddNode(page, TEMPLATE_BOX, x, y, frame.right - frame.left + 2,
                          frame.bottom - frame.top + 2, FILL_NONE);
  if (!node) return;
  SetBlockField(node, SEL_SHAPE, SHAPE_PICTURE);
  SetBlockField(node, SEL_RECT_OUTLINE, RectOutlineForShape(SHAPE_PICTURE));
  // The node holds the handle itself, not a copy of the picture record.
  SetBlockField(node, SEL_GEOMETRY, static_cast<int32_t>(picture));
  SetBlockField(node, SEL_GEOMETRY2, 0);
  SetBlockField(node, SEL_LINE_PATTERN, LINE_NONE);
  SetBlockField(node, SEL_FILL_PATTERN, 2);
}

// Every node shape, and every fill choice of the Attributes dialog once.
void MakeShapes(BlockNum page) {
  // The columns lie 140 apart and the rows 120, so shapes of 100 by 70 leave gaps of 40 and 50.
  const int cols[] = {-210, -70, 70, 210};
  const int rows[] = {-290, -170, -50, 70};
  AddNode(page, TEMPLATE_BOX, cols[0], rows[0], 100, 70, FILL_NONE);
  AddNode(page, TEMPLATE_ROUNDED_BOX, cols[1], rows[0], 100, 70, FILL_WHITE);
  AddNode(page, TEMPLATE_ELLIPSE, cols[2], rows[0], 100, 70, FILL_GREY);
  AddRegularPolygon(page, 3, cols[3], rows[0] + 8, 45, FILL_BLACK);
  AddNode(page, TEMPLATE_BOX, cols[0], rows[1], 100, 70, FILL_FORWARD);
  AddNode(page, TEMPLATE_ROUNDED_BOX, cols[1], rows[1], 100, 70, FILL_BACKWARD);
  AddNode(page, TEMPLATE_ELLIPSE, cols[2], rows[1], 100, 70, FILL_VERTICAL);
  AddRegularPolygon(page, 6, cols[3], rows[1], 45, FILL_HORIZONTAL);
  AddNode(page, TEMPLATE_BOX, cols[0], rows[2], 100, 70, FILL_VERTICAL_CROSS);
  AddNode(page, TEMPLATE_ELLIPSE, cols[1], rows[2], 100, 70, FILL_DIAGONAL_CROSS);
  AddNode(page, TEMPLATE_WEDGE, cols[2], rows[2], 100, 70, FILL_NONE);
  AddRegularPolygon(page, 8, cols[3], rows[2], 45, FILL_GREY);
  // A picture of the hexagon, and a wedge drawn with a thick line.
  int polygons = 0;
  // Of the three polygons made above, the hexagon is the middle one, so it is the second found
  // whether the children are listed in order of creation or in reverse. The count rises for
  // polygons alone, as && skips it for other shapes. The break also ends the walk once AddPicture
  // has added a node to the list being walked.
  for (BlockNum n = FirstChild(PageStub(page, NODE_STUB)); n; n = NextSibling(n)) {
    if (GetBlockField(n, SEL_SHAPE) == SHAPE_POLYGON && ++polygons == 2) {
      AddPicture(page, n, cols[0], rows[3]);
      break;
    }
  }
  BlockNum wedge = AddNode(page, TEMPLATE_WEDGE, cols[1], rows[3], 100, 70, FILL_NONE);
  if (wedge) SetBlockField(wedge, SEL_LINE_THICKNESS, CoordFromInt(4));
}

// Boxes with texts, connectors with texts and a label: a small order process.
void MakeTexts(BlockNum page) {
  const BlockNum order = AddNode(page, TEMPLATE_BOX, -170, -250, 130, 50, FILL_NONE);
  const BlockNum check = AddNode(page, TEMPLATE_ROUNDED_BOX, 110, -250, 130, 50, FILL_NONE);
  const BlockNum ship = AddNode(page, TEMPLATE_ELLIPSE, 110, -110, 130, 60, FILL_NONE);
  const BlockNum bill = AddNode(page, TEMPLATE_BOX, -170, -110, 130, 50, FILL_NONE);
  GiveText(order, "The customer places an order");
  GiveText(check, "The order is checked\rand confirmed");
  GiveText(ship, "Goods shipped");
  GiveText(bill, "Invoice sent");
  AddTextConnector(page, order, check, 50, "goes to");
  AddTextConnector(page, check, ship, 40, "then");
  AddTextConnector(page, ship, bill, 60, "and finally");
  AddLabel(page, -230, -330, "Order process");
  SetTextMode(false);
}

// One diagram made by `make` on new pages and saved as C:\<name>; true when written.
template <typename Make>
bool MakeDiagram(const char* name, int pages, bool pageFile, Make make) {
  int status = 0;
  std::vector<BlockNum> made;
  for (int i = 0; i < pages; ++i) {
    made.push_back(NewPageCommand());
    // Lets the editor finish the work the page command has queued before the next page is asked
    // for.
    RunEditorUntilIdle(&status);
    if (!made.back()) return false;
  }
  if (pageFile) SetCurrentPage(made.front(), 0);
  // When make fails, && skips the save. The result is kept in ok because the diagram is closed
  // before returning, after a failure too.
  bool ok = make(made) && SaveAs(name, pageFile);
  if (!ok) std::fprintf(stderr, "make_samples: %s could not be made\n", name);
  CloseDiagram();
  RunEditorUntilIdle(&status);
  return ok;
}

bool MakeTutorial() {
  using Pages = std::vector<BlockNum>;
  // The first diagram that fails ends the chain. The page count must cover the indexes its
  // function reads: LESSON3 and HIERARCH use p[1] and so ask for 2 pages.
  return MakeDiagram("LESSON1.DSD", 1, false, [](const Pages& p) { return MakeLesson1(p[0]); }) &&
         MakeDiagram("LESSON2.DSD", 1, false, [](const Pages& p) { return MakeLesson2(p[0]); }) &&
         MakeDiagram("LESSON3.DSD", 2, false,
                     [](const Pages& p) { return MakeLesson3(p[0], p[1]); }) &&
         MakeDiagram("HIERARCH.DSD", 2, false,
                     [](const Pages& p) { return MakeHierarchy(p[0], p[1]); }) &&
         MakeDiagram("ROMEPAL.DSP", 1, true,
                     [](const Pages& p) { return MakePalette(p[0], false); }) &&
         MakeDiagram("FLOW.DSP", 1, true, [](const Pages& p) { return MakePalette(p[0], true); });
}

// These names must match those saved by MakeTutorial, because copy_file throws when its source
// does not exist.
const char* const kTutorialFiles[] = {"LESSON1.DSD",  "LESSON2.DSD", "LESSON3.DSD",
                                      "HIERARCH.DSD", "ROMEPAL.DSP", "FLOW.DSP"};

}  // namespace

// make_samples DIRECTORY: shapes.dsd and texts.dsd; make_samples --tutorial DIRECTORY:
// the six tutorial files under their installed names.
int main(int argc, char** argv) {
  const bool tutorial = argc == 3 && std::strcmp(argv[1], "--tutorial") == 0;
  if (argc != 2 && !tutorial) {
    std::fprintf(stderr, "usage: make_samples [--tutorial] DIRECTORY\n");
    return 2;
  }
  // The directory is the last argument in both forms of the call.
  const std::filesystem::path out = std::filesystem::absolute(argv[argc - 1]);
  std::filesystem::create_directories(out);
  // The environment has to be complete before StartEditor; Qt reads its platform name when the
  // application object is created.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // mkdtemp needs the six X at the end and replaces them in place, hence a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "vezeze_samples.XXXXXX");
  const std::string drive = mkdtemp(pattern.data());
  setenv("ZOZADI_DRIVES", ("C=" + drive).c_str(), 1);
  setenv("TMP", drive.c_str(), 1);
  std::filesystem::create_directories(drive + "/WINDOWS");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // editor starts.
  std::ofstream(drive + "/WINDOWS/WIN.INI") << "[windows]\r\ndevice=PDF,PDF,FILE:\r\n";

  bool second = false;
  int status = 1;
  if (tutorial) {
    if (StartEditor("", &second, true, 1024, 768) && RunEditorUntilIdle(&status))
      status = MakeTutorial() ? 0 : 1;
  } else if (StartEditor("", &second, true, 1024, 768) && RunEditorUntilIdle(&status)) {
    status = 1;
    BlockNum page = NewPageCommand();
    RunEditorUntilIdle(&status);
    // RunEditorUntilIdle is handed the address of status, so the failure value is set again after
    // it, and a successful save then makes it 0.
    status = 1;
    if (page) {
      MakeShapes(page);
      if (SaveAs("SHAPES.DSD")) status = 0;
    }
    CloseDiagram();
    RunEditorUntilIdle(&status);
    page = NewPageCommand();
    RunEditorUntilIdle(&status);
    status = 1;
    if (page) {
      MakeTexts(page);
      if (SaveAs("TEXTS.DSD")) status = 0;
    }
  }
  // The editor is stopped before its files are copied and its drive is removed.
  StopEditorForTests();
  if (status == 0 && tutorial) {
    for (const char* name : kTutorialFiles)
      std::filesystem::copy_file(drive + "/" + name, out / name,
                                 std::filesystem::copy_options::overwrite_existing);
  } else if (status == 0) {
    for (const char* name : {"SHAPES", "TEXTS"}) {
      std::string lower = name;
      // This shift suits the capitals A to Z alone, which is all these two names contain: 'S', 83,
      // becomes 115, 's'.
      for (char& c : lower)
        c = static_cast<char>(c - 'A' + 'a');
      std::filesystem::copy_file(drive + "/" + name + ".DSD", out / (lower + ".dsd"),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  // Runs for a failed status as well, so the temporary drive does not outlast an unsuccessful run.
  std::filesystem::remove_all(drive);
  return status;
}
