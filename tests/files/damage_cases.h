// Damaged diagram files of the reader's tests: each with the message it gives.
#pragma once

#include <functional>
#include <vector>

#include "tests/files/format_builder.h"

namespace damage_cases {

namespace fb = format_builder;

// Each case pairs the alert number a damaged file must give with an edit that does the damage.
// DamagedDiagram builds the sample diagram, lets `blocks` change its block list or settings, turns
// the result into file bytes and then lets `bytes` change those. Either edit may be null and is
// then skipped. CommonDamage touches only blocks 6 to 16, and DiagramDamage adds cases to that
// list.
struct Damage {
  const char* what;
  int16_t message;  // the alert shown
  std::function<void(std::vector<fb::Block>*, fb::Settings*)> blocks;
  std::function<void(std::vector<uint8_t>*)> bytes;
};

// Returns null for an absent number, which the edits don't check, so they must name blocks the
// list holds. The pointer goes stale once the vector is erased from or resized.
inline fb::Block* Find(std::vector<fb::Block>* d, int32_t n) {
  for (fb::Block& k : *d)
    if (k.number == n) return &k;
  return nullptr;
}

// Damage that both a diagram and a page file can carry (blocks 6 to 16).
inline std::vector<Damage> CommonDamage() {
  using V = std::vector<fb::Block>*;
  using S = fb::Settings*;
  return {
      {"block number 0", 47, [](V d, S) { Find(d, 16)->number = 0; }, nullptr},
      {"block number seen twice", 47, [](V d, S) { Find(d, 16)->number = 14; }, nullptr},
      {"a sibling chain that loops", 46, [](V d, S) { Find(d, 10)->Link(0, 7, 6); }, nullptr},
      {"a child under two parents", 46, [](V d, S) { Find(d, 12)->Link(0, 13, 9); }, nullptr},
      {"a block its own child", 46, [](V d, S) { Find(d, 13)->Link(13, 14, 8); }, nullptr},
      {"a data buffer longer than the file", 46,
       [](V d, S) { Find(d, 14)->slots[26] = 0xFFFFFFF0u; }, nullptr},
      {"polygon data of half points", 46, [](V d, S) { Find(d, 13)->polygon.resize(7); }, nullptr},
      {"a polygon of two points", 46, [](V d, S) { Find(d, 13)->polygon.resize(4); }, nullptr},
      {"a negative text length", 46, [](V d, S) { Find(d, 12)->lengthField = -5; }, nullptr},
      {"a text longer than the file", 46, [](V d, S) { Find(d, 12)->lengthField = 30000; },
       nullptr},
      {"a page at scale 0", 46, [](V d, S) { Find(d, 6)->slots[1] &= 0xFFFF; }, nullptr},
      {"a picture of 5 bytes", 46,
       [](V d, S) {
         // The size is the record's first 16-bit value, low byte first, so setting p[0] makes 0
         // into 5.
         std::vector<uint8_t>& p = Find(d, 15)->picture;
         p[0] = 5;
       },
       nullptr},
      {"a record cut short", 65, nullptr,
       [](std::vector<uint8_t>* b) { b->resize(b->size() - 150); }},
  };
}

// Every damage a diagram file can carry: the common ones and those of the header
// and the root.
inline std::vector<Damage> DiagramDamage() {
  using V = std::vector<fb::Block>*;
  using S = fb::Settings*;
  std::vector<Damage> cases = CommonDamage();
  // The version is the file's first 16-bit value, low byte first, so byte 0 alone turns 19 into 7.
  cases.push_back({"version 7", 67, nullptr, [](std::vector<uint8_t>* b) { (*b)[0] = 7; }});
  cases.push_back({"version 20", 67, nullptr, [](std::vector<uint8_t>* b) { (*b)[0] = 20; }});
  cases.push_back(
      {"more numbers than links can hold", 68, [](V, S s) { s->highest = 40000; }, nullptr});
  cases.push_back({"a negative highest number", 68, [](V, S s) { s->highest = -2; }, nullptr});
  // The sample's highest block is 16. DiagramFile works out the highest number only when it is 0,
  // so 15 stays.
  cases.push_back(
      {"a number at the highest plus one", 47, [](V, S s) { s->highest = 15; }, nullptr});
  cases.push_back({"no root", 46, [](V d, S) { d->erase(d->begin()); }, nullptr});
  // Stub 4 no longer links on to stub 5, which is still written.
  cases.push_back(
      {"a stub that is never reached", 46, [](V d, S) { Find(d, 4)->Link(0, 0, 1); }, nullptr});
  cases.push_back({"a root with one stub", 46,
                   [](V d, S) {
                     Find(d, 1)->Link(3, 0, 0);
                     // Block 1 stands first, so stub 2 is at index 1.
                     d->erase(d->begin() + 1);  // stub 2
                     Find(d, 3)->Link(6, 0, 1);
                     d->resize(d->size() - 2);  // stubs 4 and 5
                   },
                   nullptr});

  return cases;
}

// The bytes of the sample diagram with the damage done.
inline std::vector<uint8_t> DamagedDiagram(const Damage& c) {
  std::vector<fb::Block> d = fb::SampleDiagram(fb::NoPicture(false));
  fb::Settings settings;
  if (c.blocks) c.blocks(&d, &settings);
  std::vector<uint8_t> bytes = fb::DiagramFile(d, false, settings);
  // Runs last, as the cut and the version bytes exist only in the finished file.
  if (c.bytes) c.bytes(&bytes);
  return bytes;
}

}  // namespace damage_cases
