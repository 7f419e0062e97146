// Builds diagram and page files byte by byte from the file layout, in either byte
// order, so that tests and fuzz seeds do not depend on the writer under test.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace format_builder {

struct Block {
  int32_t number = 0;
  uint32_t slots[28] = {};
  std::string name;              // pages
  std::vector<int32_t> polygon;  // shapes 3 and 20: the 32-bit values
  bool hasText = false;
  std::string text;
  int32_t lengthField = INT32_MIN;  // the header's length; INT32_MIN: the text's own
  // Line height, ascent, justification, selection end, font, flags, attribute word,
  // size, selection start (the length comes from the text).
  int16_t header[9] = {14, 11, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> data;
  std::vector<uint8_t> picture;  // shape 6: the bytes as they stand in the file

  void Link(int32_t firstChild, int32_t next, int32_t parent) {
    slots[0] = static_cast<uint16_t>(firstChild) | (static_cast<uint32_t>(next) << 16);
    slots[1] = static_cast<uint16_t>(parent) | (slots[1] & 0xFFFF0000u);
  }
};

inline uint32_t Words(int32_t low, int32_t high) {
  return static_cast<uint16_t>(low) | (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16);
}

struct Bytes {
  std::vector<uint8_t> v;
  bool big = false;
  void U8(uint8_t b) { v.push_back(b); }
  void W16(int32_t x) {
    auto u = static_cast<uint16_t>(x);
    if (big) {
      U8(static_cast<uint8_t>(u >> 8));
      U8(static_cast<uint8_t>(u));
    } else {
      U8(static_cast<uint8_t>(u));
      U8(static_cast<uint8_t>(u >> 8));
    }
  }
  void W32(int64_t x) {
    auto u = static_cast<uint32_t>(x);
    if (big) {
      W16(static_cast<int32_t>(u >> 16));
      W16(static_cast<int32_t>(u & 0xFFFF));
    } else {
      W16(static_cast<int32_t>(u & 0xFFFF));
      W16(static_cast<int32_t>(u >> 16));
    }
  }
  // A raw byte run; the other byte order writes the link brackets as 199 and 200.
  void Run(const std::string& s) {
    for (char c : s) {
      auto b = static_cast<uint8_t>(c);
      if (big && b == 171)
        b = 199;
      else if (big && b == 187)
        b = 200;
      U8(b);
    }
  }
};

// The settings record: 200 bytes, fields in their widths.
inline const std::vector<int>& SettingsWidths() {
  static const std::vector<int> w = {4, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4,
                                     4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4,
                                     2, 4, 4, 4, 4, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 1, 1,
                                     2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4};
  return w;
}

// Settings values by offset; everything else 0.
struct Settings {
  int32_t highest = 0;
  int16_t scrollRate = 24;
  int16_t sides = 3;
  std::vector<std::pair<int, int32_t>> extra;  // (offset, value) of other fields
};

inline void PutSettings(Bytes* b, const Settings& s) {
  std::vector<std::pair<int, int64_t>> values = {
      {0, s.highest}, {4, 10}, {8, 200},       {14, s.scrollRate}, {22, 1},
      {26, 1},        {30, 1}, {140, s.sides}, {144, 1},           {146, 1}};
  for (auto [o, x] : s.extra)
    values.emplace_back(o, x);
  int offset = 0;
  for (int width : SettingsWidths()) {
    int64_t x = 0;
    for (auto [o, value] : values)
      if (o == offset) x = value;
    if (width == 4) b->W32(x);
    if (width == 2) b->W16(static_cast<int32_t>(x));
    if (width == 1) b->U8(static_cast<uint8_t>(x));
    offset += width;
  }
}

struct PageDefaultValues {
  int32_t boxWidth = 20 << 15;
  int32_t blockSize = 10000;
  std::string openDelimiter = "{";
  bool terminated = true;
};

inline void PutPageDefaults(Bytes* b, const PageDefaultValues& d) {
  int32_t first[20] = {d.boxWidth, 20 << 15, 20 << 15, 20 << 15, 5 << 15, d.blockSize, 4};
  for (int32_t x : first)
    b->W32(x);
  b->W16(1);   // output form
  b->W16(30);  // min chars/block
  for (int i = 0; i < 14; ++i)
    b->W32(0);
  std::string open = d.openDelimiter;
  open.resize(12, d.terminated ? '\0' : 'x');
  b->Run(open);
  std::string close = "}";
  close.resize(12, '\0');
  b->Run(close);
  b->Run(std::string(240, '\0'));
}

inline void PutBlock(Bytes* b, const Block& k) {
  b->W16(k.number);
  int32_t kind = static_cast<int32_t>(k.slots[6]);
  for (int slot = 0; slot < 28; ++slot) {
    uint32_t value = slot == 3 && k.hasText && k.slots[3] == 0 ? 1 : k.slots[slot];
    bool words = slot <= 2 || slot == 4 || slot == 5 ||
                 (kind == 2 && (slot == 14 || slot == 15 || slot == 22));
    if (words) {
      b->W16(static_cast<int32_t>(value & 0xFFFF));
      b->W16(static_cast<int32_t>(value >> 16));
    } else {
      b->W32(value);
    }
  }
  if (kind == 2) {
    b->U8(static_cast<uint8_t>(k.name.size()));
    b->Run(k.name);
  }
  if (kind == 0) return;
  int32_t shape = static_cast<int32_t>(k.slots[12]);
  if (shape == 3 || shape == 20) {
    b->W16(static_cast<int32_t>(k.polygon.size() * 4));
    for (int32_t x : k.polygon)
      b->W32(x);
  }
  if (shape == 6) b->v.insert(b->v.end(), k.picture.begin(), k.picture.end());
  if (k.hasText) {
    for (int i = 0; i < 3; ++i)
      b->W16(k.header[i]);
    b->W16(k.lengthField != INT32_MIN ? k.lengthField : static_cast<int32_t>(k.text.size()));
    b->W16(k.header[4]);
    b->U8(static_cast<uint8_t>(k.header[5]));
    if (b->big) b->U8(0);  // the pad byte after the flags
    for (int i = 6; i < 9; ++i)
      b->W16(k.header[i]);
    b->W16(k.header[3]);  // selection end is kept in [3]
    b->Run(k.text);
  }
  if (k.slots[11] & 0x40) b->v.insert(b->v.end(), k.data.begin(), k.data.end());
}

inline std::vector<uint8_t> DiagramFile(const std::vector<Block>& blocks, bool big,
                                        Settings settings = {}, int16_t version = 19,
                                        PageDefaultValues defaults = {}) {
  Bytes b;
  b.big = big;
  b.W16(version);
  if (settings.highest == 0)
    for (const Block& k : blocks)
      settings.highest = std::max(settings.highest, k.number);
  if (version >= 14) {
    PutSettings(&b, settings);
  } else {
    b.W32(settings.highest);
    b.v.resize(b.v.size() + 76, 0);
  }
  const char* names[16] = {"WHITE", "BLACK", "GRAY",  "LTGRAY", "DKGRAY", "FWD",  "BACK", "HORL",
                           "VERT",  "VERTX", "DIAGX", "NULL",   "DOT",    "DASH", "DDOT", "DDDOT"};
  if (version >= 16)
    for (const char* n : names) {
      std::string s = n;
      s.resize(6, '\0');
      b.Run(s);
    }
  // The printer record: a printable Rect of 756 by 576 points, device type 1.
  std::vector<uint8_t> printer(big ? 120 : 123, 0);
  Bytes rect;
  rect.big = big;
  for (int x : {0, 0, 756, 576})
    rect.W16(x);
  std::memcpy(printer.data() + 8, rect.v.data(), 8);
  printer[25] = 1;
  b.v.insert(b.v.end(), printer.begin(), printer.end());
  PutPageDefaults(&b, defaults);
  for (const Block& k : blocks)
    PutBlock(&b, k);
  return b.v;
}

inline std::vector<uint8_t> PageFile(const std::vector<Block>& blocks, bool big,
                                     int32_t highest = 0) {
  Bytes b;
  b.big = big;
  b.W16(19);
  if (highest == 0)
    for (const Block& k : blocks)
      highest = std::max(highest, k.number);
  b.W32(highest);
  for (const Block& k : blocks)
    PutBlock(&b, k);
  return b.v;
}

// A kind-0 stub, a page, a node: their numbers and links.
inline Block Stub(int32_t n, int32_t first, int32_t next, int32_t parent) {
  Block k;
  k.number = n;
  k.Link(first, next, parent);
  k.slots[1] |= 256u << 16;
  k.slots[2] = 256;
  return k;
}

inline Block Page(int32_t n, int32_t next, int32_t parent, int16_t number,
                  const std::string& name) {
  Block k = Stub(n, n + 1, next, parent);
  k.slots[6] = 2;
  k.slots[7] = 1;
  k.slots[9] = 8;
  k.slots[12] = 1;
  k.slots[19] = 1;
  k.slots[22] = Words(number, 0);
  k.name = name;
  return k;
}

inline Block Node(int32_t n, int32_t next, int32_t parent, int32_t shape = 1) {
  Block k = Stub(n, 0, next, parent);
  k.slots[6] = 4;
  k.slots[7] = 1;
  k.slots[9] = 8;
  k.slots[12] = static_cast<uint32_t>(shape);
  return k;
}

// Root 1 with stubs 2 to 5; page 6 (number 1) with stubs 7 to 10 on PAGE_LIST 3;
// on its node stub 8: node 11 with a text that links to node 12 (its text child),
// polygon 13, data node 14, picture node 15; connector 16 from 11 to 12 on stub 9.
inline std::vector<Block> SampleDiagram(const std::vector<uint8_t>& picture) {
  std::vector<Block> d;
  d.push_back(Stub(1, 2, 0, 0));
  d.push_back(Stub(2, 0, 3, 1));
  Block list = Stub(3, 6, 4, 1);
  for (int i = 18; i < 22; ++i)
    list.slots[i] = 1;
  list.slots[18] = 6;
  d.push_back(list);
  d.push_back(Page(6, 0, 3, 1, "Main \xAB\xAB"));
  d.push_back(Stub(7, 0, 8, 6));
  Block nodes = Stub(8, 11, 9, 6);
  for (int i = 18; i < 22; ++i)
    nodes.slots[i] = 1;
  nodes.slots[18] = 13;
  d.push_back(nodes);
  Block node = Node(11, 12, 8);
  node.slots[11] = 0x10;
  node.hasText = true;
  node.text =
      "one \xAB\xAB"
      "12\xBB\xBB two";
  node.header[7] = 12;  // size
  node.header[8] = 2;   // selection start
  node.header[3] = 5;   // selection end
  d.push_back(node);
  Block child = Node(12, 13, 8, 2);
  child.slots[11] = 0x20;
  child.slots[27] = 11;
  child.hasText = true;
  child.text = "child";
  d.push_back(child);
  Block poly = Node(13, 14, 8, 3);
  poly.polygon = {0, 0, 10 << 15, 0, 0, 10 << 15, 0, 0};
  d.push_back(poly);
  Block data = Node(14, 15, 8);
  data.slots[11] = 0x40;
  data.slots[26] = 5;
  data.data = {'D', 'A', 'T', 'A', 200};
  d.push_back(data);
  Block pic = Node(15, 0, 8, 6);
  pic.picture = picture;
  d.push_back(pic);
  Block connectors = Stub(9, 16, 10, 6);
  for (int i = 18; i < 22; ++i)
    connectors.slots[i] = 1;
  d.push_back(connectors);
  Block c = Node(16, 0, 9, 20);
  c.slots[6] = 8;
  c.slots[22] = 11;
  c.slots[23] = 11;
  c.slots[24] = 12;
  c.slots[25] = 12;
  d.push_back(c);
  d.push_back(Stub(10, 0, 0, 6));
  d.push_back(Stub(4, 0, 5, 1));
  d.push_back(Stub(5, 0, 0, 1));
  return d;
}

// A picture as the other byte order stores it: size, frame, then byte-coded data
// (one framed rectangle and the end).
inline std::vector<uint8_t> ByteCodedPicture() {
  Bytes b;
  b.big = true;
  b.W16(20);
  for (int x : {0, 0, 40, 60})
    b.W16(x);
  b.U8(48);
  for (int x : {5, 5, 30, 50})
    b.W16(x);
  b.U8(255);
  return b.v;
}

// "No picture": a record of size 0 in this system's order.
inline std::vector<uint8_t> NoPicture(bool big) {
  return big ? std::vector<uint8_t>(10, 0) : std::vector<uint8_t>(16, 0);
}

}  // namespace format_builder
