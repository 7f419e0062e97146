// The texts the group forms of the text commands act on: those of the extended
// group in the group domain, as Fit Box to Text takes them.
#include "edit/edit.h"
#include "editor/state.h"
#include "editor/status.h"
#include "text/text.h"
#include "text/text_internal.h"
#include "text/text_links.h"

namespace {

constexpr int16_t kGroupNotFormed = 55;  // "Extended group could not be formed."

}  // namespace

bool text_internal::CollectGroupTexts(std::vector<BlockNum>* objects) {
  objects->clear();
  BlockList* list = TakeBlockList();
  const bool collected = list && ExtendedGroupOfMembers(GroupDomain(), list);
  if (collected) objects->assign(list->items, list->items + list->count);
  if (list) GiveBackBlockList(list);
  if (!collected) ShowAlert(kGroupNotFormed);
  return collected;
}

bool text_internal::CommandTexts(std::vector<Handle>* records) {
  records->clear();
  if (!groupMode) {
    const Handle record = textEditing ? textEditing : TextRecordOf(currentObject);
    if (record) records->push_back(record);
    return true;
  }
  std::vector<BlockNum> objects;
  if (!CollectGroupTexts(&objects)) return false;
  for (BlockNum object : objects)
    if (const Handle record = TextRecordOf(object)) records->push_back(record);
  return true;
}
