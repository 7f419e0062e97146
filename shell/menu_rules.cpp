// The rules that grey and retitle menu items for a MenuState. They run in order and
// a later rule overrides an earlier one for the same item.
#include <initializer_list>

#include "editor/menu_table.h"
#include "platform/menu.h"
#include "resources/commands.h"
#include "resources/resources.h"
#include "shell/menus.h"
#include "store/store.h"

namespace {

void Enable(std::initializer_list<int16_t> commands, bool on) {
  for (int16_t command : commands)
    EnableCommand(command, on);
}

// A null string from ResourceString becomes an empty text here, so SetCommandText is not handed a
// null pointer.
void SetText(int16_t command, int16_t message) {
  const char* text = ResourceString(message);
  SetCommandText(command, text ? text : "");
}

// The Undo item's text by the kind of operation waiting to be undone.
int16_t UndoTextMessage(int16_t undoType) {
  // The messages follow the types by no fixed offset, so they are listed one by one: type 2 takes
  // 213 while 3 to 6 take 209 to 212, and 12 takes 219 while 13 to 16 take 215 to 218. Any other
  // value, such as 0 or 7, gets 207.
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

// Runs with or without a page and before the other rules. What it sets for Make Region stands only
// without a page; otherwise ApplyObjectRules sets that item again.
void ApplyGroupRules(const MenuState& s) {
  SetText(CMD_REGROUP, s.groupMode ? 9 : 8);
  // One list serves two cases because groupMode itself is passed as the state: in group mode the
  // seven items go on, and with neither a group nor an object they go off.
  if (s.groupMode || !s.hasObject) {
    Enable({CMD_REGROUP, CMD_FORM, CMD_ADD, CMD_SUBTRACT, CMD_DUPLICATE, CMD_SPREAD, CMD_COARSEN},
           s.groupMode);
    Enable({CMD_REFINE, CMD_ATTACH, CMD_DETACH}, false);
    // A frame around nothing leaves nothing current: Regroup must still bring the
    // kept group back.
    if (s.hasGroupList) EnableCommand(CMD_REGROUP, true);
    return;
  }
  bool connectorOrRegion = s.kind == KIND_CONNECTOR || s.kind == KIND_REGION;
  Enable({CMD_REGROUP, CMD_FORM}, true);
  Enable({CMD_ADD, CMD_SUBTRACT, CMD_SPREAD}, false);
  EnableCommand(CMD_DUPLICATE, !connectorOrRegion);
  if (connectorOrRegion) Enable({CMD_ATTACH, CMD_DETACH}, false);
  // Overrides the rule just above when the text of a connector or region is edited: with the
  // cursor off a link, Attach was turned off a moment ago and now comes back on, while Detach
  // stays off.
  if (s.textEditing) {
    Enable({CMD_REFINE, CMD_DETACH}, s.onTextLink);
    Enable({CMD_COARSEN, CMD_ATTACH}, !s.onTextLink);
  } else if (s.kind != KIND_NODE) {
    Enable({CMD_COARSEN, CMD_REFINE}, false);
  } else if (s.isPortNode) {
    // Tested before isCoarseNode because both facts can hold for one node, and a port node must
    // lose all four items even when it has a subpage.
    Enable({CMD_COARSEN, CMD_REFINE, CMD_ATTACH, CMD_DETACH}, false);
  } else if (s.isCoarseNode) {
    EnableCommand(CMD_MAKE_REGION, false);
    // Refine and Detach are opposites for a coarse node: without an attachment it offers Refine,
    // with one it offers Detach.
    EnableCommand(CMD_REFINE, s.notAttached);
    Enable({CMD_ATTACH, CMD_COARSEN}, false);
    EnableCommand(CMD_DETACH, !s.notAttached);
  } else {
    Enable({CMD_COARSEN, CMD_ATTACH}, true);
    Enable({CMD_REFINE, CMD_DETACH}, false);
  }
}

// The MakeUp menu for the current object's kind, for a group, or for nothing.
void ApplyMakeUpRules(const MenuState& s, bool group) {
  // A current object is ignored when a group is asked for, so the tests on object below hold for a
  // single object only, and a group takes the last branch of the chain.
  bool object = !group && s.hasObject;
  if (!group && !object) {
    Enable({CMD_SELECT, CMD_ADJUST, CMD_CHANGE_SHAPE, CMD_DRAG, CMD_DISPLACE, CMD_MOVE_TO,
            CMD_HIDE_SUBSTRUCTURE, CMD_SHOW_SUBSTRUCTURE, CMD_NEXT_OBJECT, CMD_BRING_FORWARD,
            CMD_MERGE},
           false);
  } else if (object && s.kind == KIND_CONNECTOR) {
    EnableCommand(CMD_SELECT, true);
    Enable({CMD_ADJUST, CMD_CHANGE_SHAPE, CMD_DISPLACE}, false);
    Enable({CMD_DRAG, CMD_MOVE_TO}, s.textEditing);
    EnableCommand(CMD_MERGE, false);
  } else {
    Enable({CMD_ADJUST, CMD_CHANGE_SHAPE, CMD_DRAG, CMD_DISPLACE}, true);
    // Off only for a current region whose text is not being edited; a group passes because object
    // is false for it.
    EnableCommand(CMD_MOVE_TO, !(object && s.kind == KIND_REGION) || s.textEditing);
    EnableCommand(CMD_SELECT, !s.groupMode);
    // Not final for nodes: outside text editing, ApplyObjectRules takes Merge away again from port
    // nodes and from coarse nodes without an attachment.
    EnableCommand(CMD_MERGE, s.groupMode || (object && s.kind == KIND_NODE));
  }
  EnableCommand(CMD_BRING_FORWARD, true);
  if (object) {
    // With text display on, both items stay available whatever the object's place among its
    // siblings.
    EnableCommand(CMD_NEXT_OBJECT, s.textMode || s.hasNextSibling);
    EnableCommand(CMD_PREVIOUS_OBJECT, s.textMode || s.notFirstChild);
    if (s.hasRegions && !s.textMode) {
      // Exactly one of the pair is on, by the present state. An object without regions, or any
      // object while text display is on, gets neither.
      EnableCommand(CMD_SHOW_SUBSTRUCTURE, s.substructureHidden);
      EnableCommand(CMD_HIDE_SUBSTRUCTURE, !s.substructureHidden);
    } else {
      Enable({CMD_HIDE_SUBSTRUCTURE, CMD_SHOW_SUBSTRUCTURE}, false);
    }
  } else if (group) {
    // substructureHidden describes the current object alone, so for a group both directions are
    // offered.
    Enable({CMD_HIDE_SUBSTRUCTURE, CMD_SHOW_SUBSTRUCTURE}, true);
    Enable({CMD_NEXT_OBJECT, CMD_PREVIOUS_OBJECT}, false);
  }
}

void ApplyTextRules(const MenuState& s) {
  bool editingForm = s.textEditing || s.groupMode;
  SetText(CMD_TEXT_TURN_ON, s.textMode ? 4 : 3);
  SetCommandText(CMD_SELECT_ALL_NODES,
                 editingForm ? "&Select All Text\tF11" : "&Select All Nodes\tF11");
  Enable({CMD_FIT_BOX_TO_TEXT, CMD_SELECT_TO_MATCHING_BRACKET, CMD_SELECT_TO, CMD_FIND,
          CMD_FIND_NEXT, CMD_FIND_BEGINNING},
         editingForm);
  // Holds only while nothing is current: with an object, ApplyObjectRules decides Parent anew from
  // the object.
  if (!editingForm) EnableCommand(CMD_PARENT, s.hasParentPage);
}

// Works through the cases from group to no object, edited text, other kinds and at last nodes,
// returning as soon as one is settled. Each calls ApplyMakeUpRules before its own exceptions,
// which would otherwise be overwritten.
void ApplyObjectRules(const MenuState& s) {
  if (s.groupMode) {
    ApplyMakeUpRules(s, true);
    EnableCommand(9, true);
    EnableCommand(CMD_ALIGN_RADIAL, false);
    Enable({CMD_CONNECTOR, CMD_PICTURE, CMD_MAKE_REGION}, true);
    EnableCommand(CMD_CHILD, false);
    return;
  }
  if (!s.hasObject) {
    ApplyMakeUpRules(s, false);
    EnableCommand(9, false);
    Enable({CMD_SELECT_ALL_NODES, CMD_CONNECTOR, CMD_PICTURE, CMD_MAKE_REGION, CMD_CHILD}, false);
    return;
  }
  bool connector = s.kind == KIND_CONNECTOR;
  bool node = s.kind == KIND_NODE;
  Enable({CMD_CONNECTOR, CMD_PICTURE}, true);
  EnableCommand(CMD_FIT_BOX_TO_TEXT, s.notLabel);
  ApplyMakeUpRules(s, false);
  EnableCommand(CMD_MAKE_REGION, !connector);
  EnableCommand(9, !connector);
  EnableCommand(CMD_ALIGN_RADIAL, false);
  if (s.textEditing) {
    // While a text is edited, Child depends on the cursor standing on a link and Parent on the
    // object being a text child; regions play no part.
    EnableCommand(CMD_CHILD, s.onTextLink);
    EnableCommand(CMD_PARENT, !s.notTextChild);
    EnableCommand(CMD_FIT_BOX_TO_TEXT, s.notLabel);
    return;
  }
  EnableCommand(CMD_PARENT, s.kind == KIND_REGION);
  EnableCommand(CMD_CHILD, s.hasRegions);
  if (!node) return;
  if (s.isPortNode) {
    Enable({CMD_MAKE_REGION, CMD_MERGE}, false);
    EnableCommand(CMD_CHILD, s.isCoarseNode);
  } else if (s.isCoarseNode) {
    EnableCommand(CMD_MAKE_REGION, false);
    // A coarse node offers Child even when it has no regions, which the general rule above would
    // have refused.
    EnableCommand(CMD_CHILD, true);
    if (s.notAttached) EnableCommand(CMD_MERGE, false);
  } else {
    EnableCommand(CMD_MAKE_REGION, true);
  }
  if (!s.hasRegions && !s.isCoarseNode) EnableCommand(CMD_CHILD, false);
}

}  // namespace

void ApplyMenuState(const MenuState& s) {
  SetText(CMD_UNDO, UndoTextMessage(s.undoType));
  EnableCommand(CMD_UNDO, s.undoType != 0);
  ApplyGroupRules(s);
  if (!s.hasPage) {
    Enable({3, 4, 5, 6, 7, 8, 9}, false);
    Enable({CMD_CLOSE, CMD_SAVE, CMD_SAVE_AS, CMD_REVERT, CMD_GET_INFO, CMD_PRINT,
            CMD_PRINT_PREVIEW, CMD_LOAD_TEXT, CMD_SAVE_TEXT, CMD_LOAD_PAGE, CMD_SAVE_PAGE},
           false);
  } else {
    // Item 9 is left out because ApplyObjectRules sets it in each of its cases.
    Enable({2, 3, 4, 5, 6, 7, 8}, true);
    Enable({CMD_WEDGE, CMD_SET_WEDGE_ANGLES}, false);
    Enable({CMD_CLOSE, CMD_SAVE_AS, CMD_PAGE_SETUP, CMD_PRINT, CMD_PRINT_PREVIEW, CMD_LOAD_TEXT,
            CMD_LOAD_PAGE, CMD_SAVE_PAGE},
           true);
    EnableCommand(CMD_GET_INFO, s.hasObject);
    EnableCommand(CMD_SAVE_TEXT, !s.groupMode);
    Enable({CMD_SAVE, CMD_REVERT}, s.diagramChanged);
    EnableCommand(CMD_SELECT_ALL_NODES, true);
    // 1024 and 64 are the ends of the scale range for these items: at 1024 only Reduce is left, at
    // 64 only Blowup, and at any scale between them both are on.
    EnableCommand(CMD_BLOWUP, !s.scaleIs1024);
    EnableCommand(CMD_REDUCE, !s.scaleIs64);
    // The text rules must come first: both functions set Fit Box To Text and Parent, and the
    // object's answer has to win.
    ApplyTextRules(s);
    ApplyObjectRules(s);
  }
  // The bar is drawn once for all the changes above.
  if (menuBarChanged) {
    DrawMenuBar();
    menuBarChanged = false;
  }
}
