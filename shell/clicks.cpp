// Presses in the content of a window: a window behind the front one is brought
// forward (or picked from, for a palette page); in the front window the press goes
// to the tool, to the text being edited, or selects and groups objects.
#include "edit/edit.h"
#include "editor/preferences.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/window.h"
#include "render/render.h"
#include "render/scrollbars.h"
#include "resources/commands.h"
#include "shell/dispatch.h"
#include "text/text.h"

namespace {

constexpr int16_t kHitAnything = 0x1C;  // nodes, connectors and regions
constexpr int16_t kHitNodes = KIND_NODE;

bool IsNode(BlockNum object) {
  return object && GetBlockField(object, SEL_KIND) == KIND_NODE;
}

Point LocalPoint() {
  Point p = inputEvent.pos;
  GlobalToPort(&p);
  return p;
}

void MakeCurrentAndRecord(BlockNum object) {
  SetCurrentObject(object, 0);
  RecordInHistory(ParentOf(object), object);
}

// A click on a palette page's window takes a copy of the node under it, to be
// dropped by the next click on an ordinary page.
void PickFromPalette(WindowRecord* w, BlockNum palette) {
  SelectPort(&w->port);
  ClearMode();
  DiscardPickedObject();
  BlockNum node = HitTestPage(palette, kHitNodes, LocalPoint());
  if (!node) return;
  doubleClick = false;
  HighlightPaletteNode(node, 1);
  PickedSource = node;
  SetMode(TOOL_PALETTE_DROP);
  CommandGroup = 4;
  PickedObject = PickUpPaletteNode(node);
}

void ClickWithTool(int16_t tool, Point local, bool shift) {
  if (textEditing && tool == TOOL_LABEL && PointInEditedText(local)) {
    TextClickAt(local, shift);
  } else if ((tool >= TOOL_CONNECTOR && tool <= TOOL_LABEL) || tool == TOOL_PALETTE_DROP) {
    CreateWithTool(tool);
  } else if (tool == TOOL_DRAG || (tool >= TOOL_GROUP_FORM && tool <= TOOL_GROUP_SUBTRACT)) {
    ToolClick(tool);
  }
}

void ClickWhileEditing(BlockNum page, Point local, bool shift) {
  if (PointInEditedTextScroll(local) || PointInEditedText(local)) {
    TextClickAt(local, shift);
    return;
  }
  BlockNum hit = HitTestPage(page, kHitAnything, local);
  if (hit && hit != currentObject) {
    DiscardUndo();
    MakeCurrentAndRecord(hit);
  }
}

void ClickInGroupMode(BlockNum hit, bool shift) {
  DiscardUndo();
  if (!IsNode(hit)) {
    // Group mode ends; the list stays for Regroup.
    SetCurrentObject(hit, 0);
    SetGroupMode(false);
    RefreshGroupDisplay();
  } else if (!IsGroupMember(hit)) {
    if (!shift) ClearGroup();
    AddToGroup(hit);
  } else if (shift) {
    RemoveFromGroup(hit);
  }
}

// Selection: a handle resizes, a hit selects (Shift groups), a double click opens
// the child, holding the button drags; a press on nothing draws a rubber band.
void ClickToSelect(BlockNum page, Point local, bool shift) {
  ShowSelection(currentObject, 0);
  if (currentObject) {
    int16_t handle = HandleAt(currentObject, local);
    if (handle >= 0) {
      ResizeByHandle(currentObject, handle);
      return;
    }
  }
  BlockNum hit = HitTestPage(page, kHitAnything, local);
  if (!hit) {
    DiscardUndo();
    int16_t band = shift ? CMD_GROUP_BAND_ADD : CMD_GROUP_BAND;
    SetMode(band);
    GroupCommand(band);
    ClearMode();
    return;
  }
  if (groupMode) {
    ClickInGroupMode(hit, shift);
    return;
  }
  if (shift && IsNode(currentObject) && IsNode(hit) && hit != currentObject) {
    DiscardUndo();
    AddToGroup(currentObject);
    AddToGroup(hit);
    return;
  }
  MakeCurrentAndRecord(hit);
  if (doubleClick) {
    doubleClick = false;
    DiscardUndo();
    PostMessage(frameWindow, MSG_COMMAND, CMD_CHILD, 0);
  }
  // A press held for a moment becomes a drag of the object.
  WaitTicks(4);
  QueuedMessage waiting;
  PeekMessage(&waiting, 0, 0, 0, PEEK_KEEP);
  if (ButtonHeld()) ToolClick(TOOL_DRAG);
}

}  // namespace

void ContentClick() {
  WindowRecord* w = eventWindow;
  if (!w) return;
  BlockNum page = WindowPage(w);
  if (w != TopWindow()) {
    DiscardUndo();
    ShowSelection(currentObject, 0);
    if (w == &statusRecord) return;
    if (page && TestBlockFlag(page, FLAG_PALETTE_PAGE)) {
      PickFromPalette(w, page);
    } else {
      EndTextEditing();
      if (page) {
        SetCurrentPage(page, 0);
      } else {
        RaiseWindowRecord(w);
      }
    }
    DiagramChanged = true;
    return;
  }
  if (!page) return;

  SelectPort(&w->port);
  Point local = LocalPoint();
  int16_t bar = ScrollBarAt(w, local);
  if (bar >= 0) {
    ShowSelection(currentObject, 0);
    TrackScrollBar(w, bar, local);
    return;
  }
  bool shift = (inputEvent.mods & MOD_SHIFT) != 0;
  if (int16_t tool = GetMode()) {
    ClickWithTool(tool, local, shift);
  } else if (textEditing) {
    ClickWhileEditing(page, local, shift);
  } else {
    ClickToSelect(page, local, shift);
  }
}
