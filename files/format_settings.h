// The document settings that travel in every diagram file. Settings with an owner
// elsewhere (the default attributes, the settings for future connectors, the wedge
// angles and the regular polygon settings) live in their owners' variables and are
// read and written there by format_settings.cpp; the rest, whose owners keep them
// nowhere else yet, are stored here exactly as read and written back unchanged.
#pragma once

#include <cstdint>

#pragma pack(push, 1)

// A spare copy of the default attributes: the image of slots 6 to 11.
struct KeptAttributeRecord {
  int32_t kind;
  int32_t linePattern;
  int32_t lineThickness;  // Coord
  uint8_t penMode[4];
  int32_t fillPattern;
  int32_t flags;
};
static_assert(sizeof(KeptAttributeRecord) == 24);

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
  // 62, 86: the two spare copies of the default attributes (those at 38 are
  // DefaultAttributes, the connector settings at 110 futureConnectorSettings, the
  // wedge angles and polygon settings at 136 to 142 their creation settings).
  KeptAttributeRecord spareAttributes[2];
  // 144 to 159, in file order.
  int16_t mergeText;
  int16_t mergeConnectorText;
  KeptTextDefaults textDefaults;
  uint8_t reserved162[38];  // written back as read (zeros in a new diagram)
};

#pragma pack(pop)

extern DocumentSettings documentSettings;
// The start values (the program's start; New keeps the values in force).
void ResetDocumentSettings(DocumentSettings* settings);
// Connectors are drawn before the nodes (1) or after them (0): the setting the
// diagram carries at offset 28.
void SetConnectorsFirst(int16_t on);
// Whether Merge moves the merged node's text to the target (1) or leaves it (0).
void SetMergeText(int16_t on);

// The pattern table of the last diagram read (16 names of up to 6 characters, each
// zero-terminated here); files are always written with the program's own names.
constexpr int16_t FILE_PATTERN_COUNT = 16;
constexpr int16_t FILE_PATTERN_NAME_SIZE = 6;
extern char readPatternNames[FILE_PATTERN_COUNT][FILE_PATTERN_NAME_SIZE + 1];
