// Every dialog template of the editor, built offscreen in the dialog font: no text
// cut, no item on another (but a group's own items inside its frame), nothing
// outside the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edit/edit.h"
#include "files/files.h"
#include "objects/objects.h"
#include "pages/pages.h"
#include "platform/testing.h"
#include "resources/resources.h"
#include "tests/shell/dialog_layout.h"
#include "text/text.h"

namespace {

std::vector<const DialogTemplate*> AllDialogTemplates() {
  std::vector<const DialogTemplate*> all = {&AboutDialogTemplate(), &MergeAttributesTemplate()};
  for (const auto& part : {FileDialogTemplates(), PageDialogTemplates(), ObjectDialogTemplates(),
                           EditDialogTemplates(), TextDialogTemplates(), GetInfoDialogTemplates()})
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

class DialogLayoutTest : public ::testing::TestWithParam<const DialogTemplate*> {
 protected:
  void SetUp() override { ASSERT_NE(StartTestFrame(), 0); }
  void TearDown() override {
    ClearDialogScripts();
    StopTestFrame();
  }
};

TEST_P(DialogLayoutTest, TextsFitAndItemsKeepApart) {
  TestDialogLayout layout;
  bool read = false;
  AnswerNextDialog({[&](DialogHandle) { read = ReadTestDialogLayout(&layout); }});
  DialogBox(*GetParam(), 0, nullptr, 0);  // no procedure: the template as it stands
  ASSERT_TRUE(read);
  ASSERT_EQ(layout.items.size(), GetParam()->items.size());
  for (const std::string& fault : dialog_layout::Faults(layout))
    ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Editor, DialogLayoutTest, ::testing::ValuesIn(AllDialogTemplates()),
                         [](const ::testing::TestParamInfo<const DialogTemplate*>& info) {
                           std::string name;
                           for (const char* c = info.param->caption; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           // Dialogs sharing a caption are told apart by their order.
                           int same = 0;
                           const auto all = AllDialogTemplates();
                           for (size_t i = 0; i < info.index; ++i)
                             if (std::string(all[i]->caption) == info.param->caption) ++same;
                           if (same) name += std::to_string(same + 1);
                           return name;
                         });

}  // namespace
