// The faces a device offers: the display's and every printer's are the families
// Qt's font database knows (Qt offers no printer-only fonts); tests give a device
// a list of its own, as they give printers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DeviceFace {
  std::string face;
  uint8_t pitchAndFamily = 0x22;  // pitch in the low bits (1 fixed, 2 variable), family
  bool device = false;            // a font of the device itself
  bool bitmap = false;            // offered only at the sizes listed
  bool scalable = true;           // scaled continuously
  bool bold = false;              // the face itself is bold (or italic)
  bool italic = false;
  bool boldRealizable = true;       // false: asking for bold gives the regular face
  std::vector<int16_t> pointSizes;  // a bitmap face's sizes, repeats allowed
};

// The faces of the display ("display") or of a printer (its WIN.INI name).
std::vector<DeviceFace> EnumerateDeviceFaces(const char* device);

// Whether realising this face in bold gives its regular weight.
bool FaceRealizesRegularOnly(const char* face);

// --- Test support ---------------------------------------------------------------
// The device's faces before the font database's; cleared with ClearTestDeviceFaces.
void SetTestDeviceFaces(const std::string& device, const std::vector<DeviceFace>& faces);
void ClearTestDeviceFaces();
