// The document settings that travel in every diagram file and whose owners keep
// them nowhere else yet: stored here exactly as read and written back unchanged.
// An owner that arrives takes its field out of this record into its own variable
// and reads and writes it in format_settings.cpp.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

// The default attributes for new objects: the image of slots 6 to 11.
struct KeptAttributeRecord {
  int32_t kind;
  int32_t linePattern;
  int32_t lineThickness;  // Coord
  uint8_t penMode[4];
  int32_t fillPattern;
  int32_t flags;
};
static_assert(sizeof(KeptAttributeRecord) == 24);

// The settings for future connectors.
struct KeptConnectorSettings {
  int16_t initialised;
  int32_t arrowWidth;
  int32_t arrowHeight;
  int32_t arrowMode;
  int32_t shape;
  int16_t ratioX;
  int16_t ratioY;
  int32_t curvature;
};
static_assert(sizeof(KeptConnectorSettings) == 26);

// The text defaults, named by their byte offsets until the text engine names them.
struct KeptTextDefaults {
  int16_t word0;
  uint8_t byte2;
  uint8_t byte3;
  int16_t word4;
  int16_t word6;
  int16_t word8;
  int16_t word10;
};
static_assert(sizeof(KeptTextDefaults) == 12);

struct DocumentSettings {
  int16_t reserved12;        // stored and restored without effect
  int16_t textDisplay;       // 24
  int16_t connectorsFirst;   // 28 (read from version 17 on)
  int16_t groupDomain;       // 30
  int16_t useAttachGrammar;  // 36
  // 38, 62, 86: the default attributes and the two spare copies; 110: connectors.
  KeptAttributeRecord defaultAttributes;
  KeptAttributeRecord spareAttributes[2];
  KeptConnectorSettings connectorSettings;
  // 136 to 159, in file order.
  int16_t wedgeStart;
  int16_t wedgeEnd;
  int16_t polygonSides;   // 3 to 60
  int16_t polygonVertex;  // 0 vertex above the centre, 1 not
  int16_t mergeText;
  int16_t mergeConnectorText;
  KeptTextDefaults textDefaults;
  uint8_t reserved162[38];  // written back as read (zeros in a new diagram)
};

#pragma pack(pop)

extern DocumentSettings documentSettings;
// The start values (the program's start; New keeps the values in force).
void ResetDocumentSettings(DocumentSettings* settings);

// The pattern table of the last diagram read (16 names of up to 6 characters, each
// zero-terminated here); files are always written with the program's own names.
constexpr int16_t FILE_PATTERN_COUNT = 16;
constexpr int16_t FILE_PATTERN_NAME_SIZE = 6;
extern char readPatternNames[FILE_PATTERN_COUNT][FILE_PATTERN_NAME_SIZE + 1];
