// What the file format asks of the editor above it: the alerts and numbered
// messages it shows, the pictures of picture nodes, the fonts and pattern names of
// the drawing port, and the page windows' state kept in the pages written. The
// format library links no display; the files library installs the editor's
// services (InstallFormatServices), and until then each one is a quiet stand-in,
// so that the format also reads and writes in a program with no display at all.
#pragma once

#include <cstdint>

#include "store/store.h"

// Results of reading a picture besides file error codes (negative).
enum : int16_t {
  PICTURE_READ = 1,     // *picture holds the new record
  PICTURE_NONE = 0,     // the file holds no picture here (size 0)
  PICTURE_DAMAGED = 2,  // sizes or contents are not acceptable
};

struct FormatServices {
  void (*alert)(int16_t message);       // the numbered message as an alert
  void (*alertText)(const char* text);  // a text as an alert
  const char* (*messageText)(int16_t message);
  // As ReadPicture and WritePicture of the pictures in diagram files.
  int16_t (*readPicture)(int16_t file, bool foreign, int32_t bytesLeft, Handle* picture);
  int16_t (*writePicture)(int16_t file, Handle picture);
  void (*killPicture)(Handle picture);
  // A text's font number as the font table takes it (the default for a bad one).
  int16_t (*clampFont)(int16_t font);
  // The name of pattern `index` of the program's table (at most 6 characters).
  const char* (*patternName)(int16_t index);
  // Called for a page shown in a window as it is written: its frame and scroll go
  // into its block.
  void (*storePageWindowState)(BlockNum page);
};

// The services in force.
extern FormatServices formatServices;
// Installs `services` (nullptr: the stand-ins again).
void SetFormatServices(const FormatServices* services);
