// What the files of pages/ share: the page template, making and opening pages,
// the new-page attributes, and small helpers over page blocks and window slots.
#pragma once

#include <cstdint>

#include "pages/pages.h"
#include "pages/structure.h"

// The image of slots 6 to 17 of a page (kind, attribute slots, saved frame,
// border height and width): the template of a new page and the working record of
// the Page Attributes dialog.
struct PageTemplate {
  int32_t slots[12];
  int32_t& at(int16_t selector) { return slots[selector - 6]; }
  int32_t at(int16_t selector) const { return slots[selector - 6]; }
};

// What New Page gives a new page, and the border size last derived from the
// printer's page.
extern PageTemplate& newPageAttributes;
extern Coord& printerPageWidth;
extern Coord& printerPageHeight;
// What the page structure window shows, and the entry boxed as the current page
// while a page is chosen (-1: none).
extern PageStructure& structureTable;
extern int16_t& structureMark;
extern bool& structureInUse;  // while ChoosePage runs

// A new page appended to PAGE_LIST with its four stubs, made from the template;
// 0 after its message.
// The Page Attributes dialog's template.
const DialogTemplate& PageAttributesTemplate();
BlockNum CreatePage(const PageTemplate& pageTemplate);
// The page (made from the template when 0) numbered uniquely and, unless flag
// 0x0001, shown in a page window; 0 on failure. Flag 0x0100 brings the page window
// that was in front back to the front afterwards.
BlockNum OpenPage(const PageTemplate& pageTemplate, BlockNum page, int16_t flags);

// A valid block of kind KIND_PAGE.
bool IsPage(BlockNum block);
// A page that is one of PAGE_LIST's children (a destroyed page keeps its links).
bool IsListedPage(BlockNum block);
// A valid block of the given kind.
bool IsKind(BlockNum block, int32_t kind);
// The record of the window showing the page, or nullptr (SEL_PAGE_WINDOW that
// names no window, or a window showing another page, counts as none).
WindowRecord* PageWindowOf(BlockNum page);
// Whether the page is a palette page.
bool IsPalettePage(BlockNum page);

// A point as one slot: v in the low word, h in the high word.
int32_t PackPoint(int16_t v, int16_t h);
Point UnpackPoint(int32_t packed);

// Whether renumbering the page from old to new keeps every number at or below
// 32767.
bool RenumberingFits(BlockNum page, int16_t oldNumber, int16_t newNumber);

// The page's window title "name  P. number", bounded by `size`.
void FormatPageTitle(BlockNum page, char* title, int16_t size);

// Whether Attach asks for the objects the attached page's port nodes stand for.
extern bool& useAttachGrammar;
const DialogTemplate& SubpageDialogTemplate();
void SubpageOptionsCommand();

// The Page menu's dialogs.
void PageAttributesCommand(BlockNum page);
void PageDefaultsCommand();
