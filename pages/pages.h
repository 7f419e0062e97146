// Pages, page windows, page numbering and naming, the Page menu, and the page
// hierarchy.
#pragma once

#include <cstdint>
#include <vector>

#include "files/settings_records.h"  // PageDefaults
#include "graphics/fixed.h"
#include "platform/dialog.h"
#include "store/kind_slots.h"
#include "store/store.h"

struct WindowRecord;

constexpr int16_t PAGE_NAME_MAX = 30;  // typed in Page Attributes

// The page defaults (PageDefaults, pageDefaults, ResetPageDefaults) travel with the
// diagram: they are declared in files/settings_records.h.
// Sets the print output form kept in the page defaults (FORM_*).
void SetOutputForm(int16_t form);
// Sets the block size and the fewest characters of a block that Load Text uses,
// kept in the page defaults.
void SetTextBlockSize(int32_t size);
void SetMinCharsPerBlock(int16_t chars);

// --- Pages --------------------------------------------------------------------------
// Makes the page current (0: none); a different page is shown first unless `show`
// is negative. Gives the current page.
BlockNum SetCurrentPage(BlockNum page, int16_t show);
// Makes the object current; negative flags only store it; 0x0001 no automatic
// scrolling; 0x0002 even when it is current already.
void SetCurrentObject(BlockNum object, int16_t flags);
// The page's window record: an open window comes to the front, else one is opened.
WindowRecord* ShowPage(BlockNum page);
// Mode 0: store the window's frame and scroll origin into the page and close the
// window; 1: store and keep it; 2: hand out the saved frame (into *frame) and clear it.
void StorePageWindowState(BlockNum page, int16_t mode, Rect* frame = nullptr);
void ReleasePageWindowSlot(int16_t slot);
int16_t FindFreeWindowSlot();
int16_t ReclaimWindowSlot();
void PlacePageWindow(Rect* rect, bool avoidPalettes);
int16_t NextFreePageNumber();
bool IsPageNumberFree(BlockNum page, int16_t number);
void SetPageNameAndNumber(BlockNum page, const char* name, int16_t number);
void SortPagesByNumber(BlockNum root);
void RenumberPages(BlockNum page, int16_t oldNumber, int16_t newNumber);
void DeletePage(BlockNum page);
// New Page (604): the new page, current and shown, or 0 (its message shown).
BlockNum NewPageCommand();
// New's reset: the new-page attributes take the printer's page size as their border
// and lose their two flags.
void ResetNewPageAttributes();
// Puts the pages library's state back to its start values: the new-page attributes,
// the printer's page size and the page defaults (tests; New resets only the above).
void ResetPagesState();
// The printer's page size changed (page setup): the border of new pages follows.
void SetPrinterPageSize(Coord width, Coord height);
// The printer's page size as the pages library keeps it.
void PrinterPageExtent(Coord* width, Coord* height);
// A page's name (a counted string) as text, at most `size` - 1 characters.
void PageName(BlockNum page, char* name, int16_t size);

BlockNum PageOf(BlockNum object);
BlockNum SubpageOf(BlockNum node);
BlockNum RefinedNodeOf(BlockNum page);

// The page structure window: with `showAndPick`, the user picks a page (0: none)
// after the prompt (a message number) and the window goes again; without, it is
// only shown.
BlockNum ChoosePage(int16_t showAndPick, int16_t prompt);
// Whether ChoosePage is running (the dispatcher then asks for no page of its own).
bool ChoosingPage();
// Repaints the page structure window from the structure it last showed.
void PaintPageStructure();
// Draws the page structure, centred on the origin, into the current port (the
// printed structure page); false when it could not be built (its message shown).
bool DrawPageStructurePage();

// --- The hierarchy ---------------------------------------------------------------
// Coarsens the group's members (members non-null) or one node with the nodes inside
// it: the new subpage, or 0 (its message shown, everything as it was).
BlockNum Coarsen(BlockNum page, const BlockNum* members, int16_t count, BlockNum node);
// The subpage of a coarse node, named "subpage" and numbered, without a window.
BlockNum CreateSubpage(BlockNum parent, int32_t options, BlockNum coarse);
// Refines the coarse node back into its page; false after its message.
bool Refine(BlockNum page, BlockNum node);
// Destroys the subpage with what is left on it and clears the node's link.
bool RemoveSubpage(BlockNum subpage, BlockNum node);
// Cuts the link between a coarse or attached node and its page (the page stays,
// a coarse node's without its port nodes), removing the connectors between them.
void DetachPage(BlockNum node);
// Cuts a coarse or attached node's link to its page on both sides (a coarse node's
// page no longer names it, an attached page counts one attachment less): the page,
// or 0 when the node names none. RestoreSubpageLink puts back what it cut.
BlockNum CutSubpageLink(BlockNum node);
void RestoreSubpageLink(BlockNum node, BlockNum page);
// A page whose coarse node went for good while its link was cut: its port nodes go,
// with their port connectors and their hidden originals, as Detach does.
void ReleaseCutSubpage(BlockNum page);
// Attach (711): the page picked in the structure window becomes the node's, with
// the attach grammar's port picks when it is on; 1 when attached.
int16_t AttachNode(BlockNum page, BlockNum node);
// A black copy of the port node, 4 points larger, in the same list (0: none made).
BlockNum MakePortMarker(BlockNum port);
// Links the node with the attached page, carrying over the page's port connectors
// whose port nodes are among `ports` (`named` the objects they stand for) as hidden
// cross connectors with coarse connectors from those objects to the node.
int16_t LinkAttachment(BlockNum node, BlockNum page, int16_t count, const BlockNum* named,
                       const BlockNum* ports);
// The Group menu's Coarsen, Refine, Attach, Detach and Subpage Options (709 to 714)
// without text editing.
void HierarchyCommand(int16_t command);

// Blowup (factor 2.0) and Reduce (0.5): the page's stored geometry and scale, the
// view kept on the same content. Scales stay within 64 to 1024.
void ZoomPage(BlockNum page, Fixed factor);
// Recomputes and redraws every object on the page; the page counts as cleaned.
void CleanupPage(BlockNum page);

// The Page menu's handler (601 to 615).
void PageCommand(int16_t command);
// The Page Attributes and Page Defaults dialog templates.
std::vector<const DialogTemplate*> PageDialogTemplates();
