// Destroying what is held for undo (the children of DELETED_STUB), except what the
// diagram still refers to: a port node standing for a held object, a connector (a
// hidden cross link on another page, say) with an end on one, a text parent whose
// text names one, and what those kept objects refer to in turn. Destroyed, its number
// would be reused and the link would name an unrelated object.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "objects/connectors.h"
#include "render/render.h"
#include "render/scrap_internal.h"
#include "render/walk.h"
#include "store/kind_slots.h"

namespace {

// Each held block (the objects and the regions below them) with the child of
// DELETED_STUB it belongs to.
using HeldMap = std::unordered_map<BlockNum, BlockNum>;

// The blocks the block names by number.
std::vector<BlockNum> NamedBy(BlockNum b) {
  std::vector<BlockNum> named;
  switch (GetBlockField(b, SEL_KIND)) {
    case KIND_CONNECTOR:
      for (int16_t s : {SEL_CROSS_LINK, SEL_SOURCE, SEL_SOURCE_END, SEL_DEST, SEL_DEST_END})
        named.push_back(GetBlockField(b, s));
      break;
    case KIND_NODE:
      named.push_back(GetBlockField(b, SEL_PORT_OF));
      break;
    case KIND_PAGE:
      named.push_back(GetBlockField(b, SEL_COARSE_NODE));
      break;
    default:
      break;
  }
  // A text child names its parent, whose text names it.
  if (GetBlockField(b, SEL_FLAGS) & FLAG_TEXT_CHILD)
    named.push_back(GetBlockField(b, SEL_TEXT_PARENT));
  return named;
}

// Finds the held objects that the blocks it visits name, and those that these name in
// turn. The visits go on an explicit stack, in the order a recursive walk would make
// them (a block's names, each kept object's subtree at once, then the block's
// children), so that neither a deep tree nor a long chain of names exhausts the stack.
class Referrers {
 public:
  explicit Referrers(const HeldMap& held) : held_(held) {}

  // The held objects `b` or what hangs below it names, kept with what they name.
  void Visit(BlockNum b, std::vector<BlockNum>* kept) { Run({kVisit, b}, kept); }

  void Keep(BlockNum named, std::vector<BlockNum>* kept) { Run({kKeep, named}, kept); }

 private:
  enum Action { kVisit, kKeep };
  struct Task {
    Action action;
    BlockNum block;
  };

  void Run(Task first, std::vector<BlockNum>* kept) {
    std::vector<Task> pending = {first};
    std::vector<Task> next;  // one visit's tasks in order, pushed in reverse
    while (!pending.empty()) {
      const Task task = pending.back();
      pending.pop_back();
      next.clear();
      if (task.action == kVisit) {
        for (BlockNum n : NamedBy(task.block))
          next.push_back({kKeep, n});
        // The other way round: a held text child is named by its live parent's text.
        for (BlockNum c = FirstChild(task.block); c; c = NextSibling(c))
          next.push_back({kVisit, c});
      } else {
        const auto at = held_.find(task.block);
        if (at == held_.end()) continue;
        const BlockNum top = at->second;
        if (std::find(kept->begin(), kept->end(), top) != kept->end()) continue;
        kept->push_back(top);
        next.push_back({kVisit, top});  // what a kept object names is kept too
      }
      pending.insert(pending.end(), next.rbegin(), next.rend());
    }
  }

  const HeldMap& held_;
};

}  // namespace

void DestroyHeldObjects() {
  const BlockNum stub = RootStub(DELETED_STUB);
  HeldMap held;
  for (BlockNum b = FirstChild(stub); b; b = NextSibling(b))
    WalkSubtree(b, [&held, b](BlockNum block) {
      held[block] = b;
      return true;
    });
  std::vector<BlockNum> kept;
  if (!held.empty()) {
    Referrers referrers(held);
    // The live diagram: every page with its objects and their regions.
    referrers.Visit(RootStub(PAGE_LIST), &kept);
    // A held text child whose parent is live: the parent's text names it.
    for (const auto& [block, top] : held) {
      if (!(GetBlockField(block, SEL_FLAGS) & FLAG_TEXT_CHILD)) continue;
      const BlockNum parent = GetBlockField(block, SEL_TEXT_PARENT);
      if (parent && IsValidBlock(parent) && !held.count(parent)) referrers.Keep(block, &kept);
    }
  }
  BlockNum b = FirstChild(stub);
  while (b) {
    const BlockNum next = NextSibling(b);
    if (std::find(kept.begin(), kept.end(), b) == kept.end() && !DestroyBlock(b))
      UnlinkBlock(b);  // never loop on a block that will not go
    b = next;
  }
  // The kept ones go last, behind what the clipboards exchange.
  for (BlockNum k : kept)
    MoveBlock(k, stub, POS_LAST);
  heldForReferences = kept;
}
