// Merge: nodes folded into a target node the user picks, which takes over their
// connectors (those it already has to the same place are merged), their regions and
// their texts; the merged nodes are then deleted.
#include <algorithm>
#include <vector>

#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "files/format_settings.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "render/render.h"
#include "text/text.h"

namespace {

constexpr int16_t kMsgCoarse = 123;
constexpr int16_t kMsgPort = 124;
constexpr int16_t kPromptTarget = 198;

bool IsKindOf(BlockNum block, int32_t kind) {
  return block > BLOCK_ROOT && IsValidBlock(block) && GetBlockField(block, SEL_KIND) == kind;
}

bool Contains(const std::vector<BlockNum>& list, BlockNum b) {
  return std::find(list.begin(), list.end(), b) != list.end();
}

// A connector's arrows as seen going from `from` to the other end: the arrows at
// the source and at the destination change places when it runs the other way.
int32_t ArrowsFrom(BlockNum connector, BlockNum from) {
  const int32_t arrows = GetBlockField(connector, SEL_ARROWS);
  if (GetBlockField(connector, SEL_SOURCE) == from) return arrows;
  if (arrows == ARROWS_DEST) return ARROWS_SOURCE;
  if (arrows == ARROWS_SOURCE) return ARROWS_DEST;
  return arrows;
}

// The first connector of the page, in list order, other than `except`, joining
// `target` and `other` with `arrows` as seen from the target; 0 when none.
BlockNum EquivalentConnector(BlockNum page, BlockNum target, BlockNum other, int32_t arrows,
                             BlockNum except) {
  for (BlockNum c = FirstChild(PageStub(page, CONNECTOR_STUB)); c; c = NextSibling(c)) {
    if (c == except || !IsKindOf(c, KIND_CONNECTOR) ||
        (GetBlockField(c, SEL_FLAGS) & FLAG_CROSS_LINK))
      continue;
    const BlockNum s = GetBlockField(c, SEL_SOURCE), d = GetBlockField(c, SEL_DEST);
    const bool joins = (s == target && d == other) || (s == other && d == target);
    if (joins && ArrowsFrom(c, target) == arrows) return c;
  }
  return 0;
}

// Appends the text of `from` to that of `to` (which gets a record when it has none);
// the text children of `from` it carries become those of `to`. False when it failed.
bool AppendText(BlockNum from, BlockNum to) {
  const Handle source = static_cast<Handle>(GetBlockField(from, SEL_TEXT));
  if (!IsLiveHandle(source) || TextLength(source) <= 0) return true;
  const std::vector<uint8_t> bytes(TextBytes(source), TextBytes(source) + TextLength(source));
  const Handle target = TextForObject(to);
  if (!target) return false;
  const int16_t at = TextLength(target);
  SetTextSelection(at, at, target);
  if (!TextInsert(bytes.data(), static_cast<int16_t>(bytes.size()), target)) return false;
  SetTextSelection(at, static_cast<int16_t>(at + bytes.size()), target);
  AdoptReferencesFrom(target, to, from);
  const int16_t end = TextLength(target);
  SetTextSelection(end, end, target);
  EraseObject(to);
  return true;
}

// The merged object's connectors to objects outside the merge go to the target,
// unless the target already has an equivalent one: then this one goes with the
// merged object (its text joined to the other's when asked). Connectors among the
// merged objects and the target would join the target to itself: they go too.
void TakeOverConnectors(BlockNum page, const std::vector<BlockNum>& merged, BlockNum target) {
  std::vector<BlockNum> connectors;
  for (BlockNum m : merged) {
    const std::vector<BlockNum> own = AttachedConnectors(page, m);
    // The hierarchy's links to it go to the target: port nodes standing for it on
    // its neighbours' subpages, and the hidden cross links of its connectors, on
    // this page and, for port connectors, on the pages above.
    RepointPortNodes(m, target);
    FollowCrossLinks(page, own, m, target, true);
    for (BlockNum c : own)
      if (!Contains(connectors, c)) connectors.push_back(c);
  }
  for (BlockNum c : connectors) {
    const BlockNum s = GetBlockField(c, SEL_SOURCE), d = GetBlockField(c, SEL_DEST);
    const bool fromMerged = Contains(merged, s);
    const BlockNum other = fromMerged ? d : s;
    if (Contains(merged, other) || other == target) continue;
    const BlockNum end = fromMerged ? s : d;
    const BlockNum same = EquivalentConnector(page, target, other, ArrowsFrom(c, end), c);
    if (same) {
      if (documentSettings.mergeConnectorText) AppendText(c, same);
      continue;
    }
    EraseObject(c);
    const int16_t owner = fromMerged ? SEL_SOURCE : SEL_DEST;
    const int16_t picked = fromMerged ? SEL_SOURCE_END : SEL_DEST_END;
    SetBlockField(c, owner, target);
    if (GetBlockField(c, picked) == end) SetBlockField(c, picked, target);
  }
}

// The regions of a merged object go to the target, keeping their places relative to
// its centre: the object is first moved onto the target's centre.
void TakeOverRegions(BlockNum object, BlockNum target) {
  const BlockNum list = FirstChild(object);
  if (!list || !FirstChild(list)) return;
  MoveObjectTo(object, GetBlockField(target, SEL_CENTER_X), GetBlockField(target, SEL_CENTER_Y));
  std::vector<BlockNum> regions;
  for (BlockNum r = FirstChild(list); r; r = NextSibling(r))
    if (IsKindOf(r, KIND_REGION)) regions.push_back(r);
  for (BlockNum r : regions)
    MakeRegion(target, r);
}

}  // namespace

void MergeCommand(BlockNum page, const BlockNum* objects, int16_t count) {
  if (!objects || count <= 0 || !IsKindOf(page, KIND_PAGE)) return;
  std::vector<BlockNum> merged(objects, objects + count);
  for (BlockNum m : merged) {
    if (GetBlockField(m, SEL_SUBPAGE) != 0) {
      ShowAlert(kMsgCoarse);
      return;
    }
    if (GetBlockField(m, SEL_PORT_OF) != 0 && IsKindOf(m, KIND_NODE)) {
      ShowAlert(kMsgPort);
      return;
    }
  }
  ShowSelection(currentObject, 0);
  const int16_t kind = static_cast<int16_t>(GetBlockField(merged.front(), SEL_KIND));
  const BlockNum target = PickObject(kind, page, kPromptTarget);
  if (!IsKindOf(target, KIND_NODE)) {
    ShowSelection(currentObject, 1);
    return;
  }
  if (Contains(merged, target)) {
    if (merged.size() == 1) {
      ShowSelection(currentObject, 1);
      return;
    }
    merged.erase(std::find(merged.begin(), merged.end(), target));
  }
  TakeOverConnectors(page, merged, target);
  for (BlockNum m : merged)
    TakeOverRegions(m, target);
  if (documentSettings.mergeText) {
    for (BlockNum m : merged) {
      if (!AppendText(m, target)) {
        ShowSelection(currentObject, 1);
        return;
      }
    }
    // A target left with an empty text keeps none.
    const Handle text = static_cast<Handle>(GetBlockField(target, SEL_TEXT));
    if (IsLiveHandle(text) && TextLength(text) == 0 && textEditing != text) {
      DisposeTextRecord(text);
      SetBlockField(target, SEL_TEXT, 0);
    }
  }
  for (BlockNum m : merged)
    DeleteNode(m, DELETE_NO_ASK);
  if (groupMode && GroupMemberCount() == 0) ClearGroup();
  UpdateConnectors(page, &target, 1);
  RederiveGeometry(target);
  DiagramChanged = true;
  SetCurrentObject(target, 0);
  RecordInHistory(ParentOf(target), target);
  ShowSelection(currentObject, 1);
}
