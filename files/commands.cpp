// The File menu: its commands by number, and the Close item that names the
// diagram's file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "edit/edit.h"
#include "editor/menu_table.h"
#include "editor/not_built.h"
#include "editor/state.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "files/file_internal.h"
#include "files/format_settings.h"
#include "files/recovery.h"
#include "pages/pages.h"
#include "platform/dialog.h"
#include "platform/keyboard.h"
#include "platform/memory.h"
#include "platform/scoped_change.h"
#include "print/print.h"
#include "render/render.h"
#include "resources/commands.h"
#include "resources/resources.h"
#include "text/text.h"
#include "text/text_links.h"

namespace {

// The files library's global state: the names of the diagram's file and of the
// page text file last chosen, and whether reading shows the diagram's pages.
struct FilesState {
  FileSpec DiagramFile = {};
  FileSpec PageTextFile = {};
  bool readShowsPages = true;
  FileSpec TextFile = {};
};

FilesState g_files;

}  // namespace

FileSpec& DiagramFile = g_files.DiagramFile;
FileSpec& PageTextFile = g_files.PageTextFile;
bool& readShowsPages = g_files.readShowsPages;
FileSpec& TextFile = g_files.TextFile;

void ResetFilesState() {
  g_files = {};
  ResetRecoveryState();
  ResetDocumentSettings(&documentSettings);
  std::memset(readPatternNames, 0, sizeof readPatternNames);
}

namespace {

constexpr const char* kDiagramPattern = "\\*.DSD";
constexpr const char* kPagePattern = "\\*.DSP";

// The About box's values, in the order of AboutLines().
int32_t g_aboutValues[4];

int16_t ABOUT(DialogHandle dialog, uint16_t message, uint16_t wParam, int32_t) {
  if (message == MSG_INIT_DIALOG) {
    std::span<const AboutLine> lines = AboutLines();
    for (size_t i = 0; i < lines.size(); ++i) {
      char text[MESSAGE_BUFFER_SIZE];
      snprintf(text, sizeof text, MessageText(lines[i].message),
               static_cast<int>(g_aboutValues[i]));
      SetDialogItemText(dialog, lines[i].control, text);
    }
    return 1;
  }
  // Button 1 closes the box; so do Escape and the close box (command 2).
  if (message == MSG_COMMAND && (wParam == ABOUT_CLOSE_BUTTON || wParam == kDialogCancel)) {
    EndDialog(dialog, 1);
    return 1;
  }
  return 0;
}

// The contents of the root's other stubs go too: their memory objects are
// released before the store starts numbering afresh.
void ReleaseRootStubs() {
  SetTeardown(1);
  const ScopedSetting endTeardown(int16_t{0}, SetTeardown);
  for (BlockNum stub = FirstChild(BLOCK_ROOT); stub != 0; stub = NextSibling(stub)) {
    for (BlockNum child = FirstChild(stub); child != 0;) {
      BlockNum next = NextSibling(child);
      DestroyBlock(child);
      child = next;
    }
  }
}

void NewCommand() {
  if (DiagramHasPages()) {
    if (AskSaveChanges() == 2) return;
    CloseDiagram();
  }
  DiscardRecoveryCopy();
  SetSpecName(&DiagramFile, "");
  DiagramChanged = false;

  ReleaseRootStubs();
  InitObjectStore();
  for (int16_t slot = 0; slot < MAX_PAGE_WINDOWS; ++slot)
    if (PageWindowTable[slot].window) ReleasePageWindowSlot(slot);
  MakeRootStubs();
  SetCurrentObject(0, -1);
  SetCurrentPage(0, -1);
  ResetNewPageAttributes();

  NewPageCommand();  // current and shown, with an empty selection; reports its failures
  SetCloseItemName("");
}

void OpenCommand() {
  if (AskSaveChanges() == 2) return;
  FileSpec kept = DiagramFile;
  if (!RunOpenDialog(kDiagramPattern, &DiagramFile)) return;
  std::string name = SpecName(DiagramFile);
  bool opened = false;
  int16_t code = ReadFromFile(name.c_str(), LOAD_OPEN_DIAGRAM, &opened);
  // The diagram is given up once another one is read over it (a cancelled dialog
  // or a file that cannot be opened leaves it, and its copy, as they were).
  if (opened) DiscardRecoveryCopy();
  if (code == FILE_OK) {
    SetCloseItemName(name.c_str());
  } else if (opened) {
    SetCloseItemName("");  // the reader has left an empty diagram
  } else {
    // The file could not be opened: the diagram is untouched and keeps its own name,
    // so that a later Save cannot write it over the file that was chosen.
    DiagramFile = kept;
  }
}

void CloseCommand() {
  if (!DiagramHasPages()) return;
  if (AskSaveChanges() == 2) return;
  CloseDiagram();
  DiscardRecoveryCopy();
  DiagramChanged = false;
  SetCloseItemName("");
}

void RevertCommand() {
  if (!DiagramChanged) return;
  if (RunQuestionDialog(DLG_REVERT) != 1) return;
  if (!DiagramHasFileName()) return;
  std::string name = SpecName(DiagramFile);
  bool opened = false;
  int16_t code = ReadFromFile(name.c_str(), LOAD_OPEN_DIAGRAM, &opened);
  if (opened) DiscardRecoveryCopy();
  if (code != FILE_OK && opened) SetCloseItemName("");
}

void LoadPageCommand() {
  if (!currentPage) return;
  if (RunOpenDialog(kPagePattern, &PageTextFile))
    LoadFromFile(SpecName(PageTextFile).c_str(), LOAD_PAGE_FILE);
}

}  // namespace

void FileCommand(int16_t command) {
  switch (command) {
    case CMD_NEW:
      NewCommand();
      break;
    case CMD_OPEN:
      OpenCommand();
      break;
    case CMD_CLOSE:
      CloseCommand();
      break;
    case CMD_SAVE:
    case CMD_SAVE_AS:
      SaveCommand(command);
      break;
    case CMD_REVERT:
      RevertCommand();
      break;
    case CMD_GET_INFO:
      GetInfoCommand(currentObject);
      break;
    case CMD_LOAD_PAGE:
      LoadPageCommand();
      break;
    case CMD_SAVE_PAGE:
      SaveToFile(FILE_KIND_PAGE, &PageTextFile, true);
      break;
    case CMD_EXIT:
      ExitCommand();
      break;
    case CMD_ABOUT:
      AboutCommand();
      break;
    case CMD_PRINT_PREVIEW:
      PrintPreviewCommand();
      break;
    case CMD_PAGE_SETUP:
      PageSetupCommand();
      break;
    case CMD_PRINT:
      PrintDiagram((GetKeyState(KEY_SHIFT) & KEY_STATE_DOWN) != 0 ? PRINT_CURRENT_PAGE : PRINT_ASK);
      break;
    case CMD_PREFERENCES:
      PreferencesCommand();
      break;
    case CMD_LOAD_TEXT:
      LoadTextCommand();
      break;
    case CMD_SAVE_TEXT:
      if (currentObject && TextRecordOf(currentObject)) SaveToFile(FILE_KIND_TEXT, &TextFile, true);
      break;
    default:
      break;
  }
}

int16_t SaveCommand(int16_t command) {
  int16_t saved = 1;  // a named, unchanged diagram is not written
  if (command == CMD_SAVE_AS || !DiagramHasFileName()) {
    saved = SaveToFile(FILE_KIND_DIAGRAM, &DiagramFile, true);
  } else if (DiagramChanged) {
    saved = SaveToFile(FILE_KIND_DIAGRAM, &DiagramFile, false);
  }
  if (!saved) return 2;
  SetCloseItemName(SpecName(DiagramFile).c_str());
  DiagramChanged = false;
  DiscardRecoveryCopy();
  return 1;
}

void SetCloseItemName(const char* name) {
  std::string text = MessageText(220);  // "&Close "
  for (const char* c = name; c && *c; ++c) {
    if (*c == '&') text += '&';  // shown as itself, not as a mnemonic
    text += *c;
  }
  SetCommandText(CMD_CLOSE, text.c_str());
}

void ExitCommand() {
  if (DiagramHasPages() && AskSaveChanges() == 2) return;
  DiscardRecoveryCopy();
  PostMessage(frameWindow, MSG_DESTROY, 0, 0);
}

void AboutCommand() {
  g_aboutValues[0] = static_cast<int32_t>(MemCompact(UINT32_MAX) / 1024);
  g_aboutValues[1] = CacheSlotCount();
  g_aboutValues[2] = currentPage ? CountPageObjects(currentPage) : 0;
  g_aboutValues[3] = BlockMaximum() - CountFreeBlocks() - 1;
  DialogBox(AboutDialogTemplate(), frameWindow, ABOUT, 0);
}

bool DiagramHasFileName() {
  return DiagramFile.name[0] != 0;
}

void OpenCommandLineFile(const char* name) {
  // The diagram keeps no file name: its first Save asks for one.
  SetSpecName(&DiagramFile, "");
  if (name && *name && LoadFromFile(name, LOAD_OPEN_DIAGRAM) == FILE_OK) {
    SetCloseItemName(name);
    SetRecoveryName(name);  // what a copy of it is called
  }
}
