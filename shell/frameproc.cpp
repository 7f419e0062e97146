// The procedures of the frame window and the status bar.
#include <cstdio>

#include "edit/edit.h"
#include "editor/cursors.h"
#include "editor/status.h"
#include "files/files.h"
#include "graphics/port.h"
#include "platform/msgbox.h"
#include "print/print.h"
#include "render/render.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "shell/startup.h"
#include "store/handles.h"
#include "text/text.h"

namespace {

WindowHandle g_nextViewer = 0;  // the next window of the clipboard viewer chain

bool DiagramHasPages() {
  return FirstChild(RootStub(PAGE_LIST)) != 0;
}

// The session is ending: offer to save a changed diagram, then shut down.
int32_t SystemShuttingDown() {
  if (DiagramHasPages() && DiagramChanged) {
    char text[MESSAGE_BUFFER_SIZE];
    char caption[MESSAGE_BUFFER_SIZE];
    snprintf(text, sizeof text, "%s", MessageText(7));
    snprintf(caption, sizeof caption, "%s", MessageText(6));
    if (ShowMessageBox(text, caption, BOX_YESNO | BOX_ICONQUESTION) == ANSWER_YES) {
      DoCommand(DiagramHasFileName() ? CMD_SAVE : CMD_SAVE_AS, 2);
    } else {
      DiscardRecoveryCopy();  // the user gave the changes up
    }
  }
  CloseObjectStore();
  PostMessage(frameWindow, MSG_DESTROY, 0, 0);
  return 1;
}

// WIN.INI, the printer's settings or the system's fonts changed.
int32_t SettingsChanged(bool printer) {
  SetCursorShape(CURSOR_BUSY);
  if (printer) ReadPrinterDefaults();
  BuildFontTable();
  SetCursorShape(CURSOR_ARROW);
  return 1;
}

void FrameDestroyed() {
  g_nextViewer = 0;
  KillTimer(frameWindow, RECOVERY_TIMER);
  FreeBlockListPool();
  // The store goes before the handles: its records still name handles as it closes.
  CloseObjectStore();
  FreeAllHandles();
  PostQuitMessage(0);
}

// A menu command: the event carries the message the main loop last took, so the
// command knows where the pointer was when it was chosen.
void MenuCommandMessage(WindowHandle window, uint16_t wParam, int32_t lParam) {
  currentMessage.time = lastLoopMessage.time;
  currentMessage.point = lastLoopMessage.point;
  MakeEvent(window, MSG_COMMAND, wParam, lParam);
  DispatchEvent();
  DispatchFollowUpNull(window);
}

}  // namespace

int32_t VEZEZEWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  frameWindow = window;
  switch (message) {
    case MSG_START:
      StartMessageWork();
      return 0;
    case MSG_DESTROY:
      FrameDestroyed();
      return 0;
    case MSG_MOVE:
    case MSG_SIZE:
      MeasureFrame();
      break;
    case MSG_SET_FOCUS: {
      WindowHandle child = GetFirstChild(window);
      if (child && IsWindowVisible(child)) SetFocus(child);
      return 1;
    }
    case MSG_PAINT: {
      PaintInfo info;
      BeginPaint(window, &info);
      EndPaint(window, &info);
      break;
    }
    case MSG_CLOSE:
      DoCommand(CMD_EXIT, 2);
      return 0;
    case MSG_SHUTDOWN:
      if (wParam != 0) return SystemShuttingDown();
      return 1;
    case MSG_SYSTEM_ERROR:
      // Compacts, warns with message 246 and marks memory as critical.
      LowMemoryWarning();
      return 0;
    case MSG_PROFILE_CHANGE:
    case MSG_DEVICE_MODE_CHANGE:
      return SettingsChanged(true);
    case MSG_FONT_CHANGE:
      return SettingsChanged(false);
    case MSG_COMMAND:
      MenuCommandMessage(window, wParam, lParam);
      return 0;
    case MSG_TIMER:
      if (wParam != RECOVERY_TIMER) break;
      RecoveryTimer();
      return 0;
    case MSG_RENDER_FORMAT:
      RenderClipboardFormat(wParam);
      return 0;
    case MSG_RENDER_ALL_FORMATS:
      RenderAllClipboardFormats();
      return 0;
    case MSG_DRAW_CLIPBOARD:
      if (g_nextViewer) SendMessage(g_nextViewer, message, wParam, lParam);
      ClipboardChangedElsewhere();
      return 0;
    case MSG_CHANGE_CLIPBOARD_CHAIN:
      if (wParam == g_nextViewer) {
        g_nextViewer = static_cast<WindowHandle>(LowWord(lParam));
      } else if (g_nextViewer) {
        SendMessage(g_nextViewer, message, wParam, lParam);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

int32_t STATWNDPROC(WindowHandle window, uint16_t message, uint16_t wParam, int32_t lParam) {
  statusRecord.window = window;
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      return 0;
    case MSG_PAINT: {
      PaintInfo info;
      BeginPaint(window, &info);
      if (!creatingWindow) UpdateStatus(true);
      EndPaint(window, &info);
      break;
    }
    default:
      if (!creatingWindow) SetCursorShape(CURSOR_ARROW);
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}
