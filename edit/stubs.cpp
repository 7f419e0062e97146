// Editing operations as the shell calls them, before they are built: the Align
// commands and picking from a palette say that they are not available yet.
#include "edit/edit.h"

#include "editor/not_built.h"
#include "editor/state.h"
#include "render/render.h"
#include "resources/commands.h"

void HighlightPaletteNode(BlockNum, int16_t) {}

BlockNum PickUpPaletteNode(BlockNum) {
  NotBuilt("PickUpPaletteNode");
  return 0;
}

namespace {

constexpr NotBuiltCommand kAlignCommands[] = {
    {CMD_ALIGN_HORIZONTAL, "Align Horizontal"},
    {CMD_ALIGN_VERTICAL, "Align Vertical"},
    {CMD_ALIGN_LEFT_TO_LEFT, "Align Left to Left"},
    {CMD_ALIGN_LEFT_TO_RIGHT, "Align Left to Right"},
    {CMD_ALIGN_RIGHT_TO_LEFT, "Align Right to Left"},
    {CMD_ALIGN_RIGHT_TO_RIGHT, "Align Right to Right"},
    {CMD_ALIGN_TOP_TO_TOP, "Align Top to Top"},
    {CMD_ALIGN_TOP_TO_BOTTOM, "Align Top to Bottom"},
    {CMD_ALIGN_BOTTOM_TO_TOP, "Align Bottom to Top"},
    {CMD_ALIGN_BOTTOM_TO_BOTTOM, "Align Bottom to Bottom"},
    {CMD_ALIGN_CENTER, "Align Center"},
    {CMD_ALIGN_BETWEEN, "Align Between"},
    {CMD_ALIGN_PROJECTION, "Align Projection"},
    {CMD_ALIGN_RADIAL, "Align Radial"},
};

}  // namespace

void AlignCommand(int16_t command, BlockNum, const BlockNum*, int16_t) {
  NotBuiltIn(kAlignCommands, command);
}
