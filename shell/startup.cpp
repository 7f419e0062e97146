// Start-up: the single-instance check, the classes, the frame and the start
// message's work once the frame is on screen; the main loop.
#include <cstdint>
#include <string>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/menu_table.h"
#include "editor/status.h"
#include "files/files.h"
#include "pages/pages.h"
#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/dialog.h"
#include "platform/frame.h"
#include "platform/instance.h"
#include "platform/keyboard.h"
#include "platform/menu.h"
#include "platform/profile.h"
#include "print/print.h"
#include "render/render.h"
#include "resources/resources.h"
#include "shell/dispatch.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "store/handles.h"
#include "text/text.h"

namespace {

std::string g_commandLine;

constexpr int32_t kDefaultReqMem = 168;  // kilobytes

// A class that already exists counts as success, so start-up can run again in the same process.
bool RegisterOnce(const WindowClass& windowClass) {
  return IsWindowClass(windowClass.name) || RegisterWindowClass(windowClass);
}

// Rectangles of the auxiliary windows, inside the frame's client area.
Rect Inside(int16_t top, int16_t left, int16_t bottomGap, int16_t rightGap) {
  Rect r;
  // With a client area of 640 by 400, Inside(42, 125, 20, 12) gives left 125, top 42, right 628,
  // bottom 380. RectSet takes left before top, the reverse of this function's parameters.
  RectSet(&r, left, top, static_cast<int16_t>(frameClient.right - rightGap),
          static_cast<int16_t>(frameClient.bottom - bottomGap));
  return r;
}

void MakeCounted(const char* text, uint8_t* counted) {
  MakeCountedString(text, counted);
}

void CreateAuxiliaryWindows() {
  uint8_t title[256];
  MakeCounted("PM", title);
  CreateWindowRecord(&spareRecord, Inside(42, 125, 20, 12), title, false, WINDOW_TYPE_SPARE,
                     WK_SPARE, false, 0, 0, 0, 0);
  MakeCounted(" ", title);
  CreateWindowRecord(&structureRecord, Inside(STATUS_HEIGHT, 4, 6, 6), title, false,
                     WINDOW_TYPE_BORDER, WK_STRUCTURE, false, 0, 0, 0, 0);
  ReadPrinterDefaults();
  MakeCounted("Page", title);
  CreateWindowRecord(&pageViewRecord, Inside(STATUS_HEIGHT, 4, 6, 6), title, false,
                     WINDOW_TYPE_PAGE_VIEW, WK_PAGE_VIEW, true, 0, 0, 0, 0);
}

}  // namespace

bool RegisterEditorClasses() {
  return RegisterOnce({"Zozadi", VEZEZEWNDPROC, CLASS_HREDRAW | CLASS_VREDRAW | CLASS_OWN_DC, 1}) &&
         RegisterOnce({"Page", PAGEWNDPROC, CLASS_DOUBLE_CLICKS | CLASS_OWN_DC, 1}) &&
         RegisterOnce({"Status", STATWNDPROC, CLASS_HREDRAW | CLASS_VREDRAW | CLASS_OWN_DC, 1});
}

// Without a live frame, frameClient keeps its last value.
void MeasureFrame() {
  if (!frameWindow || !IsWindow(frameWindow)) return;
  WinRect client = GetClientRect(frameWindow);
  WinRect screen = GetWindowRectOnScreen(frameWindow);
  RectSet(&frameClient, 0, 0, client.right, client.bottom);
  MeasureDisplay({0, 0, client.right, client.bottom}, {screen.left, screen.top});
  if (statusRecord.window && IsWindow(statusRecord.window)) {
    MoveWindow(statusRecord.window, 0, 0, client.right, STATUS_HEIGHT);
    // The port area must follow the window's new width, since clearing the status bar fills just
    // this rectangle.
    RectSet(&statusRecord.port.portArea, 0, 0, client.right, STATUS_HEIGHT);
  }
}

bool MakeEmptyDiagram() {
  // Marks and page windows go before the store is emptied, because window records name pages in
  // it.
  ForgetSelectionMarks();  // their windows go
  for (WindowRecord& r : PageWindowTable) {
    if (r.window) DisposeWindowRecord(&r);
    r = {};
  }
  if (!InitObjectStore() || !MakeRootStubs()) return false;
  // Block numbers from the old store mean nothing in the new one.
  currentPage = 0;
  currentObject = 0;
  return true;
}

namespace {

bool StartUnlocked(const char* commandLine, bool fixedSize, int16_t width, int16_t height);

}  // namespace

bool StartEditor(const char* commandLine, bool* secondInstance, bool fixedSize, int16_t width,
                 int16_t height) {
  *secondInstance = false;
  if (!TakeSingleInstanceLock()) {
    *secondInstance = true;
    return false;
  }
  return StartUnlocked(commandLine, fixedSize, width, height);
}

bool StartEditorForTools() {
  return StartUnlocked("", true, 1024, 768);
}

namespace {

bool StartUnlocked(const char* commandLine, bool fixedSize, int16_t width, int16_t height) {
  g_commandLine = commandLine ? commandLine : "";
  startDone = false;
  EnsurePlatformStarted();
  SetStoreAlertHandler(ShowAlertText);
  // The file format links no display: its alerts, pictures and page windows are
  // the editor's through these.
  InstallFormatServices();
  // Node geometry lays texts out through these; releasing a block keeps the text
  // references of the others consistent, and a copy's references become plain text.
  InstallTextHooks();
  InstallTextLinkHooks();
  // The editor library sits below the dispatcher and the group list: it reaches
  // them only through these.
  eventDispatcher = DispatchEvent;
  groupMemberCounter = GroupMemberCount;
  // Printing draws the structure page with the structure window's own drawing.
  drawStructurePageHook = DrawPageStructurePage;
  if (!RegisterEditorClasses()) return false;
  LoadCursors();

  const char* productName = ResourceString(5);
  if (!productName) return false;
  WindowHandle frame =
      CreateWindowIn("Zozadi", productName, STYLE_CLIP_CHILDREN, 0, 0, width, height, 0);
  if (!frame) return false;
  frameWindow = frame;
  SetWindowWord(frame, 0, WK_FRAME);
  if (!OpenFrame(frame, fixedSize)) return false;
  if (!SetFrameMenu(MainMenuTemplate().data())) return false;
  BuildMenuTable();
  if (!fixedSize) MaximizeFrame();
  WinRect client = GetClientRect(frame);
  WinRect screen = GetWindowRectOnScreen(frame);
  InitDrawing({0, 0, client.right, client.bottom}, {screen.left, screen.top});
  MeasureFrame();
  ShowWindow(frame, SHOW_NORMAL);
  UpdateWindow(frame);
  return PostMessage(frame, MSG_START, 0, 0);
}

}  // namespace

void StartMessageWork() {
  RemoveLeftoverTempFiles();  // before this editor's own, which it holds locked anyway
  InitHandles();
  uint32_t freeBytes = MemCompact(UINT32_MAX);
  MakePrintPort();
  int64_t required =
      static_cast<int64_t>(ReadProfileInt("Zozadi", "reqmem", kDefaultReqMem)) * 1024;
  if (required > static_cast<int64_t>(freeBytes)) {
    ShowAlert(149);
    DestroyWindow(frameWindow);
    return;
  }
  SetBlockListCapacity(freeBytes);
  InitBlockListPool();
  SetDefaultDelimiters();
  if (!OpenObjectStore()) {
    DestroyWindow(frameWindow);
    return;
  }
  AddHandlePools(4);
  InitGroupList();
  CreateAuxiliaryWindows();
  MakeEmptyDiagram();
  BuildFontTable();
  UpdateMenus();
  MeasureFrame();
  // A recovered diagram comes first: after Yes, the command line's file is not opened.
  bool recovered = OfferRecoveredCopies();
  if (!recovered && !g_commandLine.empty()) OpenCommandLineFile(g_commandLine.c_str());
  SetTimer(frameWindow, RECOVERY_TIMER, RECOVERY_TIMER_MILLISECONDS);
  DispatchFollowUpNull(frameWindow);
  WatchClipboard(frameWindow);
  startDone = true;
}

void NoteUserInput() {
  lastInputTime = CurrentTime();
}

bool MainLoopStep(int* exitCode) {
  QueuedMessage m;
  if (!GetMessage(&m, 0, 0, 0)) {
    *exitCode = static_cast<int16_t>(m.wParam);
    return false;
  }
  lastLoopMessage = m;
  if ((m.message >= MSG_KEY_FIRST && m.message <= MSG_KEY_LAST) ||
      (m.message >= MSG_MOUSE_FIRST && m.message <= MSG_MOUSE_LAST)) {
    NoteUserInput();
  }
  if (IsDialogMessage(m)) return true;
  std::span<const AcceleratorEntry> accelerators = VezezeAccelerators();
  if (TranslateAccelerator(frameWindow, accelerators.data(), static_cast<int>(accelerators.size()),
                           m))
    return true;
  if (m.message == MSG_KEY_DOWN || m.message == MSG_SYS_KEY_DOWN) TranslateKeyMessage(m);
  DispatchMessage(m);
  return true;
}

void RecoveryTimer() {
  uint32_t now = CurrentTime();
  // A dialog, a held button (a drag), a command running or keys just typed: later.
  if (!startDone || AnyDialogOpen() || ButtonHeld() || runningCommand) return;
  if (now - lastInputTime < RECOVERY_QUIET_MILLISECONDS) return;
  RecoveryIdle(now);
}

int RunMainLoop() {
  int exitCode = 0;
  while (MainLoopStep(&exitCode)) {
  }
  return exitCode;
}

bool RunEditorUntilIdle(int* exitCode) {
  QueuedMessage m;
  // The peek leaves the message queued for MainLoopStep to take, so GetMessage finds one waiting
  // and does not block.
  while (PeekMessage(&m, 0, 0, 0, PEEK_KEEP))
    if (!MainLoopStep(exitCode)) return false;
  return true;
}

void StopEditorForTests() {
  DiscardRecoveryCopy();
  ForgetSelectionMarks();
  CloseFrame();
  ResetWindowSystem();
  ResetWindowRecords();
  CloseObjectStore();
  FreeAllHandles();
  ResetDispatcherState();
  ResetStatus();
  InvalidateMenuState();
  SetStoreAlertHandler(nullptr);
  eventDispatcher = nullptr;
  groupMemberCounter = nullptr;
  startDone = false;
}
