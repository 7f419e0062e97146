// The slots and flags of the kinds a diagram's pages and nodes keep in their blocks,
// named once for the objects that use them and the file format that checks them.
#pragma once

#include <cstdint>

// Node slots (besides those of the object store).
enum : int16_t {
  SEL_LINE_PATTERN = 7,
  SEL_LINE_THICKNESS = 8,  // Coord
  SEL_PEN_MODE = 9,        // byte 0 the combination logic, bytes 1-3 reserved
  SEL_FILL_PATTERN = 10,   // 0 = not filled
  SEL_CENTER_X = 14,       // Coord, page coordinates
  SEL_CENTER_Y = 15,
  SEL_SUBPAGE = 18,  // the page that refines this node
  SEL_PORT_OF = 19,  // the object this port node stands for
  SEL_RECT_OUTLINE = 20,
  SEL_ATTACHMENT = 21,     // non-zero when the coarse node is attached
  SEL_SHAPE_PARAM_A = 22,  // rounded box: corner width; wedge: start angle
  SEL_SHAPE_PARAM_B = 23,  // rounded box: corner height; wedge: arc
  SEL_TEXT_DX = 24,        // offset of the text box from its default place
  SEL_TEXT_DY = 25,
};

// Flags of nodes, connectors and regions (SEL_FLAGS); FLAG_NO_OUTLINE (0x8) is with
// the pages' flags below.
enum : int32_t {
  FLAG_NOT_SELECTABLE = 0x0002,
  FLAG_MARKED = 0x0004,      // not drawn while an operation works on the object
  FLAG_LABEL = 0x0080,       // a label: its shape cannot be changed
  FLAG_HIDDEN = 0x0100,      // hidden while picking
  FLAG_LABEL_TEXT = 0x0400,  // the label's text runs without word wrap
};
constexpr int32_t RECT_OUTLINE_BIT = 0x1;

// Page slots (besides those of the object store).
enum : int16_t {
  SEL_PAGE_FRAME_TOPLEFT = 14,  // saved (v, h) of the window's outer frame; 0 none
  SEL_PAGE_FRAME_BOTRIGHT = 15,
  SEL_COARSE_NODE = 18,  // the coarse node whose subpage this page is
  SEL_PAGE_NAME = 19,    // handle of a counted string
  SEL_PAGE_CLEANED = 20,
  SEL_PAGE_SCROLL = 23,  // saved scroll origin (two 16-bit coordinates); 0 none
  SEL_PAGE_ATTACH_COUNT = 27,
};
enum : int32_t {
  FLAG_NO_OUTLINE = 0x0008,
  FLAG_PALETTE_PAGE = 0x0200,
};

// Region slots: a region keeps the node slots except these.
enum : int16_t {
  SEL_REGION_CARRIED = 18,  // carried along unchanged when the region changes container
  SEL_REGION_REF_X = 19,    // the container's reference point when the region was placed
  SEL_REGION_REF_Y = 20,
};
