// The string table: every numbered text the editor shows, sorted by number.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "resources/resources.h"

namespace {

// Holds the editor's texts as a constant array and finds one by its number with a binary search.
// The search depends on the numbers ascending without repeats, and the texts must fit a message
// buffer of fixed size, so two constexpr functions walk the array during compilation and static
// assertions stop the build when either rule is broken. Nothing is loaded or changed at run time,
// so the lookups need no set-up call and share no mutable state. Callers get either a view of the
// whole array or a pointer to a single text, and both stay valid for the whole run.
constexpr StringEntry kStrings[] = {
    // Menu items that change their text; the program name; the shutdown question.
    {3, "&Turn On\tF2"},
    {4, "&Turn Off\tF2"},
    {5, "Trelliform"},  // the product name: the frame's title
    {6, "Zozadi"},
    {7, "Your diagram has changed, save before exiting Windows?"},
    {8, "&Regroup\tF4"},
    {9, "&Ungroup\tF4"},
    // Status bar: object kinds and labels.
    {15, "Node"},
    {16, "Connector"},
    {17, "Region"},
    {18, "Page"},
    {19, "None"},
    {20, "Type: "},
    {21, "Group"},
    {22, "Text: On"},
    {23, "Text: Off"},
    {24, "of"},
    {26, "Page Scale: "},
    {27, "Coarse Node"},
    {28, "Attached Node"},
    {29, "Port Node"},
    // Window titles, new page names, check box and page structure labels.
    {30, "Show Page"},
    {31, "Print Preview"},
    {32, "unnamed"},
    {33, "subpage"},
    {34, "Change Group"},
    {35, "Change Current Object"},
    {36, "Pal"},
    {37, "P"},
    // Regions, shapes, pictures, text blocks and groups.
    {42, "Node cannot be made into a Region of a Connector; it has Connectors."},
    {46, "There is a data structure error in the input file."},
    {47, "An illegal structure block name was read."},
    {49, "Some group member shapes could not be changed."},
    {50, "Object shape cannot be changed."},
    {51, "Cannot use Node's shape."},
    {52, "Picture cannot be taken. No objects in frame."},
    {53, "Polygon removed; fewer than 3 vertices."},
    {54, "Maximum number of text blocks was exceeded."},
    {55, "Extended group could not be formed."},
    // File errors.
    {56, "Disk full"},
    {57, "File locked"},
    {58, "File not open"},
    {59, "I/O Error"},
    {60, "Bad filename"},
    {61, "Bad reference number"},
    {62, "Software volume locked"},
    {63, "Hardware volume locked"},
    {64, "No write permission"},
    {65, "End of file"},
    {66, "External file system"},
    {67, "Diagram cannot be opened by this version of Zozadi."},
    {68, "Diagram has too many objects."},
    {69, "Open failure"},
    {70, "Close failure"},
    {71, "Create failure"},
    {73, "An unknown system error has occurred (%d)"},
    // Vertices, groups, coarse nodes and subpages.
    {74, "Polygon must have at least three vertices."},
    {75, "Exceeded maximum number of vertices allowed."},
    {77, "Group on more than one page."},
    {78, "Node is already a coarse node."},
    {79, "Subpage has been removed."},
    // Coarsen, refine and detach.
    {82, "Morphism failed locating interior nodes."},
    {83, "Morphism failed classifying connectors."},
    {84, "Morphism failed creating subpage."},
    {86, "Morphism failed making coarse connectors"},
    {87, "Morphism failed excising detail."},
    {88, "Morphism failed making port nodes."},
    {89, "Morphism failed making port connectors."},
    {90, "Insufficient free objects to read page(s)"},
    {91, "Node is not a coarse node."},
    {92, "Node does not own the refinement."},
    {93, "Refine a neighbor or containing node first."},
    {94, "Refine a contained subpage first."},
    {95, "Detach attached pages first."},
    {96, "Morphism failed to remove coarse connectors."},
    {97, "Morphism failed to move nodes and connectors."},
    {98, "Morphism failed to make cross-connectors visible."},
    {99, "Unable to remove coarse connector."},
    {100, "Unable to remove subpage."},
    {101, "Unable to remove refine id in node."},
    // Objects that cannot be made, changed, moved or removed; page structure; text links.
    {103, "Cannot update connector."},
    {104, "Cannot update object history."},
    {105, "Cannot allocate node."},
    {106, "Cannot allocate node head."},
    {107, "Cannot allocate page."},
    {108, "Cannot allocate page stubs."},
    {109, "Cannot create page head."},
    {111, "Cannot remove the node."},
    {112, "Cannot remove the connector."},
    {115, "Cannot remove region."},
    {116, "Cannot set high resolution output."},
    {117, "Error while printing. Print Manager Error = "},
    {121, "Cannot classify connectors."},
    {123, "Cannot merge a Node with refinements."},
    {124, "Cannot merge a Port Node."},
    {126, "Cannot move nodes."},
    {127, "Cannot adjust connectors."},
    {128, "Cannot adjust cross connectors."},
    {129, "Cannot move a port node."},
    {130, "Cannot make a page contain its own refinement."},
    {133, "Cannot move nodes."},
    {134, "Cannot move connectors."},
    {135, "Cannot allocate regions."},
    {136, "Cannot generate page structure."},
    {137, "Cannot display page structure."},
    {138, "Too many pages in diagram."},
    {139, "Parent of refinement missing."},
    {140, "Too many levels in page structure."},
    {141, "No levels in page structure."},
    {142, "Unable to calculate horizontal position."},
    {143, "Unable to calculate width and height."},
    {144, "Unable to calculate x and y coordinates."},
    {145, "Cannot initialize printer. Print Manager Error = "},
    {147, "Cannot locate last two nodes."},
    {148, "Cannot allocate connector."},
    {149, "There is insufficient memory to run Zozadi!"},
    {150, "Cannot allocate connector head."},
    {151, "Cannot cut or copy group."},
    {153, "Text Block greater than 30,000 characters."},
    {154, "Unable to find referenced text."},
    {155, "Unable to find block number."},
    {156, "Destination is child of selected text."},
    {157, "Text child too large to refine."},
    // Attach and status-bar prompts.
    {160, "Showing Port which requires a connector to this attachment..."},
    {161, "Select object Port Node will represent."},
    {162, "Node already has an attachment."},
    {163, "Select To .."},
    {168, "Cannot create page. Maximum number of objects already created."},
    {169, "Cannot cut or copy object."},
    {170, "Cannot duplicate group."},
    {171, "Delete the Node?"},
    {172, "Delete the Connector?"},
    {173, "Delete the Region?"},
    {177, "Save Text as:"},
    {178, "Select an Object; use spacebar to temporarily hide objects."},
    {179, "Select Node or Region as connector source."},
    {180, "Select Node or Region as connector destination."},
    {181, "Select Node or Region as a model for shape change."},
    {182, "Click to set vertex; double click to end."},
    {183, "Select Node or Region to receive selected text."},
    {184, "Select second reference object."},
    {185, "Select Node, Region, or Page Border as reference for alignment."},
    {186, "There are %ld characters in text file."},
    {188, "Select Node, Region, or Connector to contain the new Region."},
    {189, "Select Node or Region as model for group height and width adjustment."},
    {190, "Click on page to be attached."},
    {191, "Click on desired page."},
    {192, "Select Node to underlie current Node."},
    {193, "Select Node to underlie current Group."},
    {194, "Select Region to underlie current Region."},
    {195, "Select Connector to underlie current Connector."},
    {196, "Click on page to receive object."},
    {198, "Click on merge target node."},
    // Load Text and Detach.
    {204, "Unmatched open bracket. Try running 'Load Text' by block count."},
    {205, "No subpage to detach."},
    // The Undo item by the kind of operation waiting.
    {207, "&Undo\tAlt+Bksp"},
    {208, "&Undo Alignment\tAlt+Bksp"},
    {209, "&Undo Cut\tAlt+Bksp"},
    {210, "&Undo Copy\tAlt+Bksp"},
    {211, "&Undo Paste\tAlt+Bksp"},
    {212, "&Undo Clear\tAlt+Bksp"},
    {213, "&Undo Spread\tAlt+Bksp"},
    {214, "&Redo Alignment\tAlt+Bksp"},
    {215, "&Redo Cut\tAlt+Bksp"},
    {216, "&Redo Copy\tAlt+Bksp"},
    {217, "&Redo Paste\tAlt+Bksp"},
    {218, "&Redo Clear\tAlt+Bksp"},
    {219, "&Redo Spread\tAlt+Bksp"},
    // The Close item and the status bar.
    {220, "&Close "},
    {221, "Nodes"},
    // Questions and dialog field checks.
    {223, "Replace existing file ?"},
    {224, "No printer specified in WIN.INI"},
    {225, "Invalid Width"},
    {226, "Invalid Height"},
    {227, "Invalid Page Number"},
    {228, "Page has children.  Still want to delete it?"},
    {229, "Page is attached to another.  Still want to delete it?"},
    {230, "Are you sure you want to delete this page?"},
    {231, "Box Width must be from 1 to 1000"},
    {232, "Box Height must be from 1 to 1000"},
    {233, "Ellipse Width must be from 1 to 1000"},
    {234, "Ellipse Height must be from 1 to 1000"},
    {235, "Rounded Box Curvature must be from 1 to 1000"},
    {236, "Block Size must be from 1 to 32512"},
    {237, "Minimum Chars/Block must be from 0 to 32512"},
    {238, "Non-numeric characters in numeric field"},
    {239, "Arrowhead Width must be from 1 to 64"},
    {240, "Arrowhead Height must be from 1 to 64"},
    {241, "Textbox Height must be from 1 to 511"},
    {242, "Segment Curvature must be from 0 to 999"},
    {243, "Font Size can't be zero"},
    {244, "Text Attributes Dialog general failure"},
    {245, "Polygon must be from 3 to 60"},
    {246, "Remaining free memory is dangerously low!"},
    {247, "Ouch! No more handles left!"},
    {248, "Textbox Width must be from 1 to 511"},
    // About box lines.
    {250, "Available Memory   : %dK"},
    {251, "Cache Size         : %d"},
    {252, "Picture too big for available memory"},
    {253, "Objects on Page    : %d"},
    {254, "Objects in Diagram : %d"},
    // Get Info.
    {262, "Group with %d items"},
    {263, "Object is a Region."},
    {264, "Object is a Node."},
    {265, "Object is a Connector."},
    // The start-up question about a recovery copy: the diagram's name and the date.
    {280,
     "A diagram was not saved when the editor last stopped: %s, changed %s. Open the recovered "
     "copy?"},
    {281, "(untitled)"},
    // Regions, text files, text links, connectors.
    {773, "Port Node cannot be made into a Region."},
    {1054, "There is not enough available memory to load this text file."},
    {1058, "Cannot attach text to a text child."},
    {1807, "No connector between port nodes."},
    // Template page fields: four spellings each of page number, page name, date and time.
    {2000, "Page Number"},
    {2001, "page number"},
    {2002, "P"},
    {2003, "p"},
    {2004, "Page Name"},
    {2005, "page name"},
    {2006, "N"},
    {2007, "n"},
    {2008, "Date"},
    {2009, "date"},
    {2010, "D"},
    {2011, "d"},
    {2012, "Time"},
    {2013, "time"},
    {2014, "T"},
    {2015, "t"},
    // Get Info.
    {4353, "Has no regions."},
    {4354, "Has one region."},
    {4355, "Has"},
    {4356, "regions."},
    {4357, "Is a text parent."},
    {4358, "Is not a text parent."},
    {4359, "Is a text child."},
    {4360, "Is not a text child."},
    {4361, "Is a coarse node for"},
    {4362, "Has an attachment to"},
    {4363, "#"},
    // Status bar: a command or tool chosen that is not built yet.
    {4400, "Not available yet."},
};

// Compares neighbours alone, which is enough: if each number is greater than the one before it,
// the whole table ascends. The test uses >= so that an equal pair fails as well as a falling one.
// The numbers 24 and 26 pass, because 24 >= 26 is false, while a second entry 26 after the first
// would give 26 >= 26 and fail. Gaps such as the missing 25 are allowed.
constexpr bool SortedAndUnique() {
  // Starts at 1 because each step looks back at entry i - 1; from 0 that index would fall outside
  // the array, which a constant expression rejects.
  for (size_t i = 1; i < std::size(kStrings); i++)
    if (kStrings[i - 1].number >= kStrings[i].number) return false;
  // Reached when no neighbouring pair was out of order; a table of a single entry would get here
  // without one comparison.
  return true;
}

// Every text fits the shared 128-byte message buffer with its terminator.
constexpr bool FitsMessageBuffer() {
  // The string_view measures each text up to its terminating zero without counting it, so the
  // limit of 127 leaves the last of the 128 bytes for the terminator. Bytes are counted as stored:
  // \t is one, which makes "&Turn On\tF2" 11 long, and the two adjacent literals of entry 280 are
  // a single text of 94. Placeholders such as %s and %d count as the two characters written here,
  // so the check says nothing about the length of a text once they are filled in.
  for (const StringEntry& e : kStrings)
    if (std::string_view(e.text).size() > MESSAGE_TEXT_MAX) return false;
  // A text of exactly 127 bytes still passes, since the loop rejects a size greater than the limit
  // and not one equal to it.
  return true;
}

// This is the precondition of the binary search in ResourceString. In an unsorted table the search
// could pass over an entry that exists and report its number as unknown, so a new text has to go
// in at its place by number and not at the end of the group it belongs to by subject.
static_assert(SortedAndUnique(), "string numbers must ascend without repeats");
// The limit is MESSAGE_TEXT_MAX from resources.h. Raising it would silence this assertion without
// enlarging a single buffer, so the constant and the 128-byte buffers it describes have to change
// together.
static_assert(FitsMessageBuffer(), "a string is longer than the message buffer holds");

}  // namespace

// Returns a view of the array and no copy. The entries are constant and have static storage, so
// the span may be kept; walking it gives the texts in ascending order of number, as the assertion
// above guarantees.
std::span<const StringEntry> StringTable() {
  return kStrings;
}

// Finds the place where the number would stand in the sorted table and then checks whether it
// really stands there. An unknown number gives nullptr, not an empty text, so a caller has to test
// the result before using it as a string. The pointer refers to a string literal: it must not be
// freed or written to.
const char* ResourceString(int16_t number) {
  // One past the last entry, which is also what the search returns when the number is greater than
  // the whole table.
  const StringEntry* end = std::end(kStrings);
  // lower_bound halves the range until it reaches the first entry whose number is not less than
  // the one asked for. The comparison takes an entry on the left and a bare number on the right,
  // so no StringEntry has to be built for the search. For 26 it stops at "Page Scale: "; for 25,
  // which is not in the table, it stops at the same entry.
  const StringEntry* it =
      std::lower_bound(std::begin(kStrings), end, number,
                       [](const StringEntry& e, int16_t n) { return e.number < n; });
  // The end test must come first, because the end position has no entry to read. Asking for 5000
  // passes the last number, 4400, and ends there, giving nullptr. Asking for 25 lands on entry 26,
  // where the numbers differ, and gives nullptr too, as does a negative number, which lands on the
  // first entry, 3.
  return it != end && it->number == number ? it->text : nullptr;
}
