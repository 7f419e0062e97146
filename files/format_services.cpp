// The format's services and their quiet stand-ins for a program without the editor:
// no alert is shown, messages are empty, pictures can be neither read nor written,
// fonts are taken as they stand and the pattern names are empty.
#include "files/format_services.h"

#include "files/fileio.h"

namespace {

void NoAlert(int16_t) {}
void NoAlertText(const char*) {}
const char* NoMessage(int16_t) {
  return "";
}
int16_t NoPictureRead(int16_t, bool, int32_t, Handle* picture) {
  *picture = 0;
  return ERR_IO;
}
int16_t NoPictureWrite(int16_t, Handle) {
  return ERR_IO;
}
void NoPictureKill(Handle) {}
int16_t FontAsItStands(int16_t font) {
  return font < 0 ? 0 : font;
}
const char* NoPatternName(int16_t) {
  return "";
}
void NoPageWindowState(BlockNum) {}

constexpr FormatServices kStandIns = {NoAlert,        NoAlertText,    NoMessage,
                                      NoPictureRead,  NoPictureWrite, NoPictureKill,
                                      FontAsItStands, NoPatternName,  NoPageWindowState};

}  // namespace

FormatServices formatServices = kStandIns;

void SetFormatServices(const FormatServices* services) {
  formatServices = services ? *services : kStandIns;
}
