// The rules that grey and retitle menu items for a MenuState. They run in order and
// a later rule overrides an earlier one for the same item.
#include <initializer_list>

#include "editor/menu_table.h"
#include "platform/menu.h"
#include "resources/resources.h"
#include "shell/menus.h"
#include "store/store.h"

namespace {

void Enable(std::initializer_list<int16_t> commands, bool on) {
  for (int16_t command : commands)
    EnableCommand(command, on);
}

void SetText(int16_t command, int16_t message) {
  const char* text = ResourceString(message);
  SetCommandText(command, text ? text : "");
}

// The Undo item's text by the kind of operation waiting to be undone.
int16_t UndoTextMessage(int16_t undoType) {
  switch (undoType) {
    case 1:
      return 208;
    case 2:
      return 213;
    case 3:
      return 209;
    case 4:
      return 210;
    case 5:
      return 211;
    case 6:
      return 212;
    case 11:
      return 214;
    case 12:
      return 219;
    case 13:
      return 215;
    case 14:
      return 216;
    case 15:
      return 217;
    case 16:
      return 218;
    default:
      return 207;
  }
}

void ApplyGroupRules(const MenuState& s) {
  SetText(701, s.groupMode ? 9 : 8);
  if (s.groupMode || !s.hasObject) {
    Enable({701, 702, 703, 704, 706, 707, 709}, s.groupMode);
    Enable({710, 711, 712}, false);
    return;
  }
  bool connectorOrRegion = s.kind == KIND_CONNECTOR || s.kind == KIND_REGION;
  Enable({701, 702}, true);
  Enable({703, 704, 707}, false);
  EnableCommand(706, !connectorOrRegion);
  if (connectorOrRegion) Enable({711, 712}, false);
  if (s.textEditing) {
    Enable({710, 712}, s.onTextLink);
    Enable({709, 711}, !s.onTextLink);
  } else if (s.kind != KIND_NODE) {
    Enable({709, 710}, false);
  } else if (s.isPortNode) {
    Enable({709, 710, 711, 712}, false);
  } else if (s.isCoarseNode) {
    EnableCommand(411, false);
    EnableCommand(710, s.notAttached);
    Enable({711, 709}, false);
    EnableCommand(712, !s.notAttached);
  } else {
    Enable({709, 711}, true);
    Enable({710, 712}, false);
  }
}

// The MakeUp menu for the current object's kind, for a group, or for nothing.
void ApplyMakeUpRules(const MenuState& s, bool group) {
  bool object = !group && s.hasObject;
  if (!group && !object) {
    Enable({501, 502, 503, 504, 505, 506, 508, 509, 510, 512, 515}, false);
  } else if (object && s.kind == KIND_CONNECTOR) {
    EnableCommand(501, true);
    Enable({502, 503, 505}, false);
    Enable({504, 506}, s.textEditing);
    EnableCommand(515, false);
  } else {
    Enable({502, 503, 504, 505}, true);
    EnableCommand(506, !(object && s.kind == KIND_REGION) || s.textEditing);
    EnableCommand(501, !s.groupMode);
    EnableCommand(515, s.groupMode || (object && s.kind == KIND_NODE));
  }
  EnableCommand(512, true);
  if (object) {
    EnableCommand(510, s.textMode || s.hasNextSibling);
    EnableCommand(511, s.textMode || s.notFirstChild);
    if (s.hasRegions && !s.textMode) {
      EnableCommand(509, s.substructureHidden);
      EnableCommand(508, !s.substructureHidden);
    } else {
      Enable({508, 509}, false);
    }
  } else if (group) {
    Enable({508, 509}, true);
    Enable({510, 511}, false);
  }
}

void ApplyTextRules(const MenuState& s) {
  bool editingForm = s.textEditing || s.groupMode;
  SetText(801, s.textMode ? 4 : 3);
  SetCommandText(307, editingForm ? "&Select All Text\tF11" : "&Select All Nodes\tF11");
  Enable({802, 806, 807, 808, 809, 810}, editingForm);
  if (!editingForm) EnableCommand(609, s.hasParentPage);
}

void ApplyObjectRules(const MenuState& s) {
  if (s.groupMode) {
    ApplyMakeUpRules(s, true);
    EnableCommand(9, true);
    EnableCommand(914, false);
    Enable({401, 408, 411}, true);
    EnableCommand(608, false);
    return;
  }
  if (!s.hasObject) {
    ApplyMakeUpRules(s, false);
    EnableCommand(9, false);
    Enable({307, 401, 408, 411, 608}, false);
    return;
  }
  bool connector = s.kind == KIND_CONNECTOR;
  bool node = s.kind == KIND_NODE;
  Enable({401, 408}, true);
  EnableCommand(802, s.notLabel);
  ApplyMakeUpRules(s, false);
  EnableCommand(411, !connector);
  EnableCommand(9, !connector);
  EnableCommand(914, false);
  if (s.textEditing) {
    EnableCommand(608, s.onTextLink);
    EnableCommand(609, !s.notTextChild);
    EnableCommand(802, s.notLabel);
    return;
  }
  EnableCommand(609, s.kind == KIND_REGION);
  EnableCommand(608, s.hasRegions);
  if (!node) return;
  if (s.isPortNode) {
    Enable({411, 515}, false);
    EnableCommand(608, s.isCoarseNode);
  } else if (s.isCoarseNode) {
    EnableCommand(411, false);
    EnableCommand(608, true);
    if (s.notAttached) EnableCommand(515, false);
  } else {
    EnableCommand(411, true);
  }
  if (!s.hasRegions && !s.isCoarseNode) EnableCommand(608, false);
}

}  // namespace

void ApplyMenuState(const MenuState& s) {
  SetText(301, UndoTextMessage(s.undoType));
  EnableCommand(301, s.undoType != 0);
  ApplyGroupRules(s);
  if (!s.hasPage) {
    Enable({3, 4, 5, 6, 7, 8, 9}, false);
    Enable({203, 204, 205, 206, 208, 211, 212, 215, 216, 217, 218}, false);
  } else {
    Enable({2, 3, 4, 5, 6, 7, 8}, true);
    Enable({407, 415}, false);
    Enable({203, 205, 210, 211, 212, 215, 217, 218}, true);
    EnableCommand(208, s.hasObject);
    EnableCommand(216, !s.groupMode);
    Enable({204, 206}, s.diagramChanged);
    EnableCommand(307, true);
    EnableCommand(602, !s.scaleIs1024);
    EnableCommand(603, !s.scaleIs64);
    ApplyTextRules(s);
    ApplyObjectRules(s);
  }
  // The bar is drawn once for all the changes above.
  if (menuBarChanged) {
    DrawMenuBar();
    menuBarChanged = false;
  }
}
