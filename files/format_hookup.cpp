// The editor's services for the file format: alerts and messages, pictures through
// render, the font table and pattern names of the drawing port, and the page
// windows' state through pages.
#include "editor/status.h"
#include "files/files.h"
#include "files/format_services.h"
#include "graphics/port.h"
#include "pages/pages.h"
#include "render/picture_io.h"

namespace {

// An index beyond this machine's table is another machine's face: it is kept, so
// that the diagram takes it back there, and drawn here in the default face.
int16_t ClampToFontTable(int16_t font) {
  if (font < 0) return fontTable.defaultEntry;
  return font;
}

const char* PatternNameOf(int16_t index) {
  return kPatternNames[index].name;
}

void StoreShownPageState(BlockNum page) {
  StorePageWindowState(page, 1);
}

constexpr FormatServices kEditorServices = {ShowAlert,        ShowAlertText, MessageText,
                                            ReadPicture,      WritePicture,  PictureKill,
                                            ClampToFontTable, PatternNameOf, StoreShownPageState};

}  // namespace

void InstallFormatServices() {
  SetFormatServices(&kEditorServices);
}
