// The text engine as the shell calls it, before it is built: nothing is ever being
// edited, and the Text menu says that its commands are not available yet.
#include "text/text.h"

#include "editor/not_built.h"
#include "editor/state.h"
#include "resources/commands.h"

void EndTextEditing() {
  textEditing = 0;
}

void ShowTextCaret() {}

bool PointInEditedText(Point) {
  return false;
}

bool PointInEditedTextScroll(Point) {
  return false;
}

void TextClickAt(Point, bool) {}
void TextKeyTyped(uint8_t) {}
void SetDefaultDelimiters() {}
namespace {

constexpr NotBuiltCommand kTextCommands[] = {
    {CMD_TEXT_TURN_ON, "Turn On"},
    {CMD_FIT_BOX_TO_TEXT, "Fit Box to Text"},
    {CMD_TEXT_ATTRIBUTES, "Text Attributes"},
    {CMD_SELECT_TO_MATCHING_BRACKET, "Select to Matching Bracket"},
    {CMD_SELECT_TO, "Select To"},
    {CMD_FIND, "Find"},
    {CMD_FIND_NEXT, "Find Next"},
    {CMD_FIND_BEGINNING, "Find Beginning"},
};

}  // namespace

void TextCommand(int16_t command) {
  NotBuiltIn(kTextCommands, command);
}
