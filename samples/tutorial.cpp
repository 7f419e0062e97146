// The tutorial diagrams: three lessons, a hierarchy to explore and two palette pages,
// each page explaining itself in its own boxes. Made with the editor's operations on
// the open diagram; tutorial.h says what each writer leaves behind.
#include "samples/tutorial.h"

#include <utility>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "objects/objects.h"
#include "objects/regions.h"
#include "pages/pages.h"
#include "resources/commands.h"
#include "samples/sample_tools.h"
#include "text/text.h"

using namespace samples;

namespace {

// Sizes in points. The height is a minimum: GiveTextFitted makes a box taller for a long text but
// never shorter for a brief one.
constexpr int kStepWidth = 230;
constexpr int kStepHeight = 44;

// A box of instructions centred at (x, y), made taller when its text needs it.
BlockNum Step(BlockNum page, int x, int y, const char* text, int width = kStepWidth,
              NodeTemplateKind kind = TEMPLATE_BOX, int32_t fill = FILL_NONE) {
  // The y given is the centre of the box at its starting height of 44. Growth keeps the top edge,
  // so a box placed at -270 has its top at -292 however long its text is, and the boxes of one row
  // stay level along their tops. Leave room below a row for the growth.
  const BlockNum node = AddNode(page, kind, x, y, width, kStepHeight, fill);
  if (node) GiveTextFitted(node, text);
  return node;
}

// Called once the last text is in, so that the caller gets the diagram back with no text being
// edited and text mode off.
void Finish() {
  EndTextEditing();
  SetTextMode(false);
}

}  // namespace

// Lays the page out around the origin, with y growing downwards. The six steps run in a snake:
// left to right in the first row, right to left in the second, left to right in the third, so that
// each "then" connector joins two neighbours.
bool MakeLesson1(BlockNum page) {
  AddLabel(page, -270, -350, "Lesson 1: nodes, attributes, connectors, texts");
  const BlockNum a = Step(page, -140, -270,
                          "1. Choose Box (F6) in the Create menu, then click on the page: "
                          "a node is made there.");
  const BlockNum b = Step(page, 140, -270,
                          "2. Choose Select (F3) in the MakeUp menu and drag a node to move "
                          "it; drag a corner to size it.");
  const BlockNum c = Step(page, 140, -150,
                          "3. Set Attributes... in the Create menu changes the line, the fill "
                          "and the shape of the current node.");
  const BlockNum d = Step(page, -140, -150,
                          "4. Connector (F5): press on one node and release on another. The "
                          "connector follows both nodes.");
  const BlockNum e = Step(page, -140, -20,
                          "5. Text Turn On (F2), then click in a box and type. Fit Box to Text "
                          "sizes the box to its text.");
  const BlockNum f = Step(page, 140, -20,
                          "6. Save (File menu) keeps the diagram; Revert goes back to the "
                          "saved copy.",
                          kStepWidth, TEMPLATE_ROUNDED_BOX);
  // Connectors take the block numbers of both ends, so they come after all six boxes. Each text
  // box is 40 points wide, which fits the gap of 50 between the columns (-25 to 25).
  AddTextConnector(page, a, b, 40, "then");
  AddTextConnector(page, b, c, 40, "then");
  AddTextConnector(page, c, d, 40, "then");
  AddTextConnector(page, d, e, 40, "then");
  AddTextConnector(page, e, f, 40, "last");
  // The shapes the Create menu offers, each saying what it is.
  const BlockNum box = Step(page, -200, 110, "Box", 90);
  const BlockNum round = Step(page, -70, 110, "Rounded Box", 90, TEMPLATE_ROUNDED_BOX);
  const BlockNum ellipse = Step(page, 60, 110, "Ellipse", 100, TEMPLATE_ELLIPSE, FILL_GREY);
  // Made with AddNode and left without a text, since the exercise at the foot of the page asks the
  // reader to give it one.
  const BlockNum wedge = AddNode(page, TEMPLATE_WEDGE, 190, 110, 90, 60, FILL_FORWARD);
  // With no text AddTextConnector returns before it uses the width, so the 0 is only a filler.
  AddTextConnector(page, box, round, 0, nullptr);
  AddTextConnector(page, round, ellipse, 0, nullptr);
  AddTextConnector(page, ellipse, wedge, 0, nullptr);
  Step(page, 0, 200,
       "Try it: give the wedge a text, join it to Box and change its fill with Set "
       "Attributes.",
       360);
  Finish();
  return a && f;
}

// Explains each operation in a box, then carries two of them out on the page itself: an alignment
// of three ellipses and a region inside a box.
bool MakeLesson2(BlockNum page) {
  AddLabel(page, -270, -350, "Lesson 2: groups, alignment, regions, labels");
  Step(page, -140, -270,
       "1. Group (Group menu) and shift-clicks gather several nodes; Add and Subtract change "
       "the group.");
  Step(page, 140, -270, "2. Duplicate copies the group, Spread... spaces its members evenly.");
  Step(page, -140, -160,
       "3. The Align menu lines the group up on the current node: Horizontal, Vertical, "
       "Left to Left and more.");
  Step(page, 140, -160,
       "4. Make Region (F8) puts a node inside another node or on a connector: it then "
       "moves and grows with it.");
  Step(page, 0, -60, "5. Label (Create menu): click and type; a label's box grows with its text.",
       400);
  // Three nodes grouped and aligned on the first: what step 3 does.
  std::vector<BlockNum> row = {
      AddNode(page, TEMPLATE_ELLIPSE, -150, 40, 80, 40, FILL_NONE),
      AddNode(page, TEMPLATE_ELLIPSE, 0, 70, 80, 40, FILL_GREY),
      AddNode(page, TEMPLATE_ELLIPSE, 150, 20, 80, 40, FILL_NONE),
  };
  GiveText(row[0], "first");
  GiveText(row[1], "second");
  GiveText(row[2], "third");
  // The ellipses start at y 40, 70 and 20, which gives the alignment something to level. The group
  // is cleared again afterwards, so the reader does not begin with these three still gathered.
  SetGroup(row.data(), static_cast<int16_t>(row.size()));
  // The first is the reference the user would pick; the other two move.
  AlignToReferences(CMD_ALIGN_HORIZONTAL, row[0], 0, row.data() + 1, 2);
  ClearGroup();
  AddLabel(page, -200, 90, "These three were grouped, then aligned Horizontal on the first.");
  Step(page, 0, 180, "Try it: move one of them, group all three again and choose Align Vertical.",
       360);
  // A region: the small box lies on the large one and goes where it goes.
  const BlockNum container = AddNode(page, TEMPLATE_BOX, 0, 290, 260, 70, FILL_NONE);
  GiveText(container, "Drag me: my region comes along.");
  // The region has to lie within its container before MakeRegion joins them. The container covers
  // x -130 to 130 and y 255 to 325; this box covers x 30 to 110 and y 290 to 320, in its lower
  // right part and clear of the edges.
  const BlockNum region = AddNode(page, TEMPLATE_ROUNDED_BOX, 70, 305, 80, 30, FILL_NONE);
  GiveText(region, "region");
  const bool made = MakeRegion(container, region) != 0;
  Finish();
  return row[0] && row[2] && made;
}

// Fills two existing pages, then links them. The references come last because they need both the
// text they are put into, on the first page, and the boxes they lead to, on the second. The result
// tells whether both references were made.
bool MakeLesson3(BlockNum first, BlockNum second) {
  SetPageNameAndNumber(first, "Lesson 3", 1);
  SetPageNameAndNumber(second, "References", 2);
  AddLabel(first, -270, -350, "Lesson 3: pages, Child and Parent, references");
  Step(first, -140, -270,
       "1. New Page (Page menu) adds a page; Show Page and Page Structure... move between "
       "pages.");
  Step(first, 140, -270,
       "2. Child (Sh Dn) goes to the page below a node; Parent (Sh Up) comes back up.");
  // The text ends in "see " with its space because the references are added behind it: "see", the
  // first reference, " and ", the second reference.
  const BlockNum index = Step(first, -140, -150,
                              "3. A reference is a link in a text. Put the caret on it and "
                              "choose Child: see ");
  Step(first, 140, -150,
       "4. Parent, while editing the text on page 2, brings you back to this box.");
  Step(first, 0, -40, "Page 2 holds the boxes the references lead to.", 360);

  AddLabel(second, -270, -350, "Page 2: the texts referenced from page 1");
  const BlockNum target =
      Step(second, -140, -250, "Here: you followed a reference. Parent takes you back.");
  const BlockNum more = Step(second, 140, -250,
                             "A text can be the child of one text only; references make a "
                             "tree of texts.");
  AddTextConnector(second, target, more, 0, nullptr);

  // The references: the caret at the end of the index box's text, each target adopted.
  bool linked = false;
  // Without a text record there is nowhere to put a reference; linked then stays false and so does
  // the result.
  const Handle record = TextForObject(index);
  if (record) {
    const int16_t end = TextLength(record);
    // MakeTextChild is given no position, so the caret must be in place before the call. The
    // length is read afresh after each change, as a length taken earlier would no longer mark the
    // end.
    SetTextSelection(end, end, record);
    linked = MakeTextChild(first, record, index, target) != 0;
    const int16_t after = TextLength(record);
    SetTextSelection(after, after, record);
    const uint8_t more_text[] = " and ";
    // The 5 counts the characters of " and " without the closing zero of the array, which must not
    // go into the text.
    TextInsert(more_text, 5, record);
    const int16_t last = TextLength(record);
    SetTextSelection(last, last, record);
    // The call stands to the left of &&, so the second reference is tried even when the first one
    // failed, while linked stays true only if both worked.
    linked = MakeTextChild(first, record, index, more) != 0 && linked;
    SetTextSelection(0, 0, record);
  }
  Finish();
  return linked;
}

// One writer for two palettes: the page is flagged as a palette first, then filled with either
// plain shapes or flowchart symbols.
bool MakePalette(BlockNum page, bool flowchart) {
  SetBlockFlag(page, FLAG_PALETTE_PAGE, 1);
  if (!flowchart) {
    SetPageNameAndNumber(page, "Shapes", 1);
    AddLabel(page, -200, -300, "Shape palette: click a shape, then click on your page.");
    // The shapes stand on a grid with columns at x -150, 0 and 150 and rows at y -220, -110 and 0.
    // A width of 90 leaves 60 points between neighbours to click in.
    Step(page, -150, -220, "Box", 90);
    Step(page, 0, -220, "Rounded", 90, TEMPLATE_ROUNDED_BOX);
    Step(page, 150, -220, "Ellipse", 90, TEMPLATE_ELLIPSE);
    // The polygons carry no text and so bypass Step; a radius of 40 keeps them within 80 points,
    // close to the width of the other shapes.
    AddRegularPolygon(page, 3, -150, -110, 40, FILL_NONE);
    AddRegularPolygon(page, 6, 0, -110, 40, FILL_GREY);
    AddNode(page, TEMPLATE_WEDGE, 150, -110, 90, 60, FILL_NONE);
    Step(page, -150, 0, "Grey", 90, TEMPLATE_BOX, FILL_GREY);
    Step(page, 0, 0, "Hatched", 90, TEMPLATE_ROUNDED_BOX, FILL_FORWARD);
    Step(page, 150, 0, "Note", 90, TEMPLATE_ELLIPSE, FILL_WHITE);
  } else {
    SetPageNameAndNumber(page, "Flowchart", 1);
    AddLabel(page, -200, -300, "Flowchart palette: click a symbol, then click on your page.");
    // Only the symbols that a connector joins below are kept in variables.
    const BlockNum start = Step(page, -120, -220, "Start / End", 110, TEMPLATE_ELLIPSE);
    const BlockNum step = Step(page, 120, -220, "Process step", 110);
    const BlockNum choice =
        Step(page, -120, -120, "Decision?", 110, TEMPLATE_ROUNDED_BOX, FILL_GREY);
    const BlockNum data = Step(page, 120, -120, "Input / Output", 110, TEMPLATE_BOX, FILL_FORWARD);
    AddRegularPolygon(page, 4, -120, -10, 40, FILL_NONE);
    Step(page, 120, -10, "Document", 110, TEMPLATE_ROUNDED_BOX);
    AddTextConnector(page, start, step, 0, nullptr);
    AddTextConnector(page, choice, data, 30, "yes");
  }
  Finish();
  return true;
}

// Draws the whole company flat on the top page, then folds it into levels from the inside out with
// Coarsen. The order matters: the nodes of a department must still be on the top page when they
// are gathered, and the department nodes must exist before the company can be made of them.
bool MakeHierarchy(BlockNum top, BlockNum attached) {
  SetPageNameAndNumber(top, "Company", 1);
  AddLabel(top, -270, -350, "A hierarchy: Child (Sh Dn) on a coarse node shows its page");
  Step(top, 0, -280,
       "Each grey node stands for a page of detail. Page Structure... (Page menu) draws "
       "the whole tree.",
       420);
  // Customer and bank are left out of every set given to Coarsen, so they stay on the top page as
  // the company's surroundings.
  const BlockNum customer = Step(top, -200, -150, "Customer", 100, TEMPLATE_ELLIPSE);
  const BlockNum bank = Step(top, 200, -150, "Bank", 100, TEMPLATE_ELLIPSE);
  // The detail of the company: sales (itself with detail) and accounts.
  const BlockNum order = Step(top, -60, -40, "Take order", 100);
  const BlockNum pack = Step(top, -60, 40, "Pack goods", 100);
  const BlockNum invoice = Step(top, 80, -40, "Invoice", 100);
  const BlockNum pay = Step(top, 80, 40, "Collect payment", 100);
  // All connectors are drawn while both of their ends are on one page. Several cross a later
  // border: order to invoice links two departments, and customer to order leads into the company
  // from outside.
  AddTextConnector(top, customer, order, 40, "order");
  AddTextConnector(top, order, pack, 0, nullptr);
  AddTextConnector(top, order, invoice, 0, nullptr);
  AddTextConnector(top, invoice, pay, 0, nullptr);
  AddTextConnector(top, pay, bank, 50, "money");
  AddTextConnector(top, pack, customer, 40, "goods");

  // Third level first: order and pack become the sales node's page, then everything
  // inside the company becomes one node.
  const BlockNum sales[] = {order, pack};
  // Coarsen returns the new page, and RefinedNodeOf finds the node that now stands for it. Leaving
  // the label and instructions aside, the top page goes from six nodes to five here, to four after
  // accounts and to three after the company.
  const BlockNum salesPage = Coarsen(top, sales, 2, 0);
  // A zero page means the fold failed; the later folds build on its node, so the writer stops
  // here.
  if (!salesPage) return false;
  BlockNum salesNode = RefinedNodeOf(salesPage);
  if (salesNode) GiveText(salesNode, "Sales");
  const BlockNum accounts[] = {invoice, pay};
  const BlockNum accountsPage = Coarsen(top, accounts, 2, 0);
  if (!accountsPage) return false;
  const BlockNum accountsNode = RefinedNodeOf(accountsPage);
  if (accountsNode) GiveText(accountsNode, "Accounts");
  const BlockNum company[] = {salesNode, accountsNode};
  // The two department nodes move to the company's page and keep their own pages below them, which
  // makes sales and accounts the third level.
  const BlockNum companyPage = Coarsen(top, company, 2, 0);
  if (!companyPage) return false;
  const BlockNum companyNode = RefinedNodeOf(companyPage);
  if (companyNode) {
    GiveText(companyNode, "Company");
    SetBlockField(companyNode, SEL_FILL_PATTERN, FILL_GREY);
  }
  // Coarse nodes come out small: sized so that their names fit.
  for (BlockNum node : {companyNode, salesNode, accountsNode}) {
    // RefinedNodeOf can give zero, and there is then nothing to size.
    if (!node) continue;
    SetBlockField(node, SEL_FILL_PATTERN, FILL_GREY);
    // The centre is read back and passed on unchanged, so the node changes size in place.
    SetObjectGeometry(node, GetBlockField(node, SEL_CENTER_X), GetBlockField(node, SEL_CENTER_Y),
                      CoordFromInt(100), CoordFromInt(40), 1);
    // The text was laid out for the old size and has to be laid out again for the new one.
    LayOutObjectText(node);
  }
  // Each subpage is named after the node that stands for it, so that the structure
  // window's tree reads as the company's.
  const std::pair<BlockNum, const char*> names[] = {
      {companyPage, "Company detail"}, {salesPage, "Sales"}, {accountsPage, "Accounts"}};
  // The call sets name and number together, so the number the page already has is read and handed
  // back to keep it.
  for (const auto& [subpage, name] : names)
    SetPageNameAndNumber(subpage, name,
                         static_cast<int16_t>(GetBlockField(subpage, SEL_PAGE_NUMBER)));
  // The notes on the subpages can only be added now, since Coarsen is what makes those pages.
  Step(companyPage, 0, 200,
       "The small nodes at the border are port nodes: they stand for Customer and Bank "
       "on the page above.",
       380);
  Step(salesPage, 0, 200, "The third level: Parent (Sh Up) goes back to the company.", 380);

  // An attached page: a note page hung on the bank node.
  SetPageNameAndNumber(attached, "About the bank", 4);
  Step(attached, 0, -200,
       "An attached page: Attach (Sh F4) hangs an existing page on a node; Detach "
       "cuts the link again.",
       380);
  // The bank node is still on the top page, so the attached page hangs beside the company's own
  // levels and not inside them.
  const bool linked = LinkAttachment(bank, attached, 0, nullptr, nullptr) != 0;
  Finish();
  return linked && companyNode;
}
