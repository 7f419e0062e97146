// Picking objects: hit testing a click, the picking loop with temporary hiding, the
// next and previous object, the drawing order and hiding substructure.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/events.h"
#include "editor/status.h"
#include "editor/windows.h"
#include "objects/nodes.h"
#include "pages/pages.h"
#include "platform/scoped_change.h"
#include "render/render.h"

namespace {

constexpr int16_t kHiddenLimit = 30;
constexpr int32_t kCrossLinkFlags = 0x7;

// The highlight of the object under the pointer: its outline with a 4 x 4 black pen
// in XOR, so that drawing it again takes it off.
void DrawHighlight(BlockNum object) {
  if (!object) return;
  Rect r;
  if (GetBlockField(object, SEL_KIND) == KIND_PAGE)
    r = PageBorderRect(object);  // a page is picked by its border
  else
    GetBlockRect(object, &r);
  PenState pen;
  SavePen(&pen);
  SetPenMode(PEN_XOR);
  SetPenSize(4, 4);
  SetPenPattern(kPatternNames[PAT_BLACK]);
  DrawShape(1, GetBlockField(object, SEL_SHAPE), r, GetBlockField(object, SEL_SHAPE_PARAM_A),
            GetBlockField(object, SEL_SHAPE_PARAM_B), object);
  RestorePen(pen);
  SetPenMode(pen.mode);
}

Point LocalOf(const InputEvent& event) {
  Point p = event.pos;
  GlobalToPort(&p);
  return p;
}

// Shows the hidden objects again: their flags cleared and their areas redrawn.
void ShowHidden(const std::vector<BlockNum>& hidden) {
  for (BlockNum b : hidden) {
    SetBlockFlag(b, FLAG_HIDDEN | FLAG_MARKED, 0);
    EraseObject(b);
  }
}

// Hidden cross links stand for connectors on other pages; they are not visited.
bool IsHiddenCrossLink(BlockNum object) {
  // A connector's cross-link flag comes with connectors; the hidden flags already
  // tell these apart.
  return GetBlockField(object, SEL_KIND) == KIND_CONNECTOR &&
         (GetBlockField(object, SEL_FLAGS) & kCrossLinkFlags) == kCrossLinkFlags;
}

void MakeCurrent(BlockNum object) {
  ShowSelection(currentObject, 0);
  SetCurrentObject(object, 0);
  RecordInHistory(ParentOf(object), object);
}

// The objects Bring Forward and Hide Substructure work on: the group's members in
// group mode, else the current object.
std::vector<BlockNum> Selection() {
  std::vector<BlockNum> objects;
  if (groupMode) {
    for (int16_t i = 0; i < GroupMemberCount(); ++i)
      objects.push_back(GroupMember(i));
  } else if (currentObject) {
    objects.push_back(currentObject);
  }
  return objects;
}

int16_t BringForwardPrompt(int32_t kind) {
  if (groupMode) return 193;
  if (kind == KIND_REGION) return 194;
  if (kind == KIND_CONNECTOR) return 195;
  return 192;
}

void SetSubstructureHidden(bool hide) {
  for (BlockNum o : Selection()) {
    const BlockNum regions = FirstChild(o);
    if (!regions) continue;
    SetBlockFlag(regions, FLAG_MARKED | FLAG_NOT_SELECTABLE, hide);
    EraseObject(o);
  }
}

}  // namespace

BlockNum HitTestPage(BlockNum page, int16_t kindMask, Point local) {
  BlockNum found = 0;
  FindObjectAt(page, kindMask, local, &found, 0);
  return found;
}

BlockNum PickObject(int16_t kinds, BlockNum page, int16_t prompt) {
  WindowRecord* record = WindowOfPage(page);
  if (!record) return 0;
  const ScopedSetting port(CurrentPort(), SelectPort);
  SelectPort(&record->port);
  if (prompt) ShowStatusMessage(prompt);

  std::vector<BlockNum> hidden;
  BlockNum lit = 0;
  BlockNum result = 0;
  for (;;) {
    InputEvent event;
    const int16_t got = PollEvent(MASK_MOUSE_DOWN | MASK_KEY_DOWN, &event);
    if (got && event.type == EV_KEY_DOWN) {
      const uint8_t c = static_cast<uint8_t>(event.detail & 0xFF);
      if (c == '.' && (event.mods & MOD_ALT)) break;
      if (c != ' ' || (event.mods & MOD_ALT)) continue;
      // The object under the pointer now, whether or not the highlight has caught
      // up with it yet (a key event carries no position).
      Point pointer;
      MousePosition(&pointer);
      const BlockNum under = HitTestPage(page, kinds, pointer);
      if (!under) continue;
      DrawHighlight(lit);
      lit = 0;
      if (static_cast<int16_t>(hidden.size()) >= kHiddenLimit) break;  // one too many: nothing
      SetBlockFlag(under, FLAG_HIDDEN, 1);
      EraseObject(under);
      hidden.push_back(under);
      continue;
    }
    const Point at = LocalOf(event);
    if (got && event.type == EV_MOUSE_DOWN) {
      result = HitTestPage(page, kinds, at);
      break;
    }
    if (!RectContainsPoint(at, record->port.portArea)) {
      DrawHighlight(lit);
      AutoScroll(record, at);
      DrawHighlight(lit);
    }
    const BlockNum under = HitTestPage(page, kinds, at);
    if (under != lit) {
      DrawHighlight(lit);
      DrawHighlight(under);
      lit = under;
    }
  }
  DrawHighlight(lit);
  ShowHidden(hidden);
  if (prompt) RestoreStatus();
  return result;
}

// With text display on, the next object's text opens as it becomes current.
void NextObject() {
  if (groupMode || !currentObject) return;
  BlockNum next = NextSibling(currentObject);
  while (next && IsHiddenCrossLink(next))
    next = NextSibling(next);
  if (next) MakeCurrent(next);
}

void PreviousObject() {
  if (groupMode || !currentObject) return;
  BlockNum previous = PreviousSibling(currentObject);
  while (previous && IsHiddenCrossLink(previous))
    previous = PreviousSibling(previous);
  if (previous) MakeCurrent(previous);
}

void BringForward() {
  const std::vector<BlockNum> objects = Selection();
  if (objects.empty()) return;
  const BlockNum list = ParentOf(objects[0]);
  const int32_t kind = GetBlockField(objects[0], SEL_KIND);
  ShowSelection(currentObject, 0);
  // Picking for a region: the substructure of the regions beside it is neither
  // drawn nor picked meanwhile.
  std::vector<BlockNum> covered;
  if (kind == KIND_REGION) {
    for (BlockNum r = FirstChild(list); r; r = NextSibling(r)) {
      const BlockNum sub = FirstChild(r);
      if (sub && !(GetBlockField(sub, SEL_FLAGS) & FLAG_MARKED)) {
        SetBlockFlag(sub, FLAG_MARKED, 1);
        covered.push_back(sub);
      }
    }
  }
  const BlockNum picked =
      PickObject(static_cast<int16_t>(kind), currentPage, BringForwardPrompt(kind));
  for (BlockNum sub : covered)
    SetBlockFlag(sub, FLAG_MARKED, 0);
  if (!picked || ParentOf(picked) != list) return;
  for (BlockNum o : objects)
    if (o == picked) return;
  // After the picked object, in their list order, so that they are drawn above it.
  std::vector<BlockNum> ordered;
  for (BlockNum b = FirstChild(list); b; b = NextSibling(b))
    if (std::find(objects.begin(), objects.end(), b) != objects.end()) ordered.push_back(b);
  BlockNum after = picked;
  for (BlockNum o : ordered) {
    if (!MoveBlock(o, list, after)) return;
    after = o;
  }
  for (BlockNum o : objects)
    EraseObject(o);
}

void HideSubstructure() {
  SetSubstructureHidden(true);
}

void ShowSubstructure() {
  SetSubstructureHidden(false);
}
