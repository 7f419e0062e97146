// Byte-coded pictures built opcode by opcode, shared by the picture tests and the
// fuzz target's seeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

// Builds byte-coded picture data: big-endian words, points vertical first,
// rectangles top, left, bottom, right.
struct Pict {
  std::vector<uint8_t> bytes;

  Pict& Op(int op) { return Byte(op); }
  Pict& Byte(int b) {
    bytes.push_back(static_cast<uint8_t>(b));
    return *this;
  }
  Pict& Word(int w) { return Byte((w >> 8) & 0xFF).Byte(w & 0xFF); }
  Pict& Point(int v, int h) { return Word(v).Word(h); }
  Pict& Rect(int top, int left, int bottom, int right) {
    return Word(top).Word(left).Word(bottom).Word(right);
  }
  Pict& Fill(int count, int value = 0) {
    for (int i = 0; i < count; ++i)
      Byte(value);
    return *this;
  }
  // A count byte and the characters.
  Pict& Text(const char* s) {
    Byte(static_cast<int>(std::strlen(s)));
    for (const char* p = s; *p; ++p)
      Byte(*p);
    return *this;
  }
  // A region of `extra` bytes beyond its size word and bounding rectangle.
  Pict& Region(int top, int left, int bottom, int right, int extra = 0) {
    return Word(10 + extra).Rect(top, left, bottom, right).Fill(extra, 0x5A);
  }
  Pict& End() { return Op(255); }
};

// Lines and text: opcodes 32 to 35 and 40 to 43.
inline std::vector<uint8_t> LinesAndTextPicture() {
  return Pict()
      .Op(17)
      .Byte(1)
      .Op(32)
      .Point(10, 20)
      .Point(30, 40)
      .Op(33)
      .Point(50, 60)
      .Op(34)
      .Point(5, 5)
      .Byte(3)
      .Byte(0xFE)
      .Op(35)
      .Byte(0xFF)
      .Byte(4)
      .Op(40)
      .Point(50, 100)
      .Text("AB")
      .Op(41)
      .Byte(10)
      .Text("C")
      .Op(42)
      .Byte(12)
      .Text("D")
      .Op(43)
      .Byte(1)
      .Byte(1)
      .Text("E")
      .End()
      .bytes;
}

// Every shape family with operands and from the last shape, in all five variants.
inline std::vector<uint8_t> ShapesPicture() {
  Pict p;
  for (int op = 48; op <= 52; ++op)
    p.Op(op).Rect(op, 1, op + 10, 11);
  for (int op = 56; op <= 60; ++op)
    p.Op(op);
  p.Op(11).Point(6, 8);
  for (int op = 64; op <= 68; ++op)
    p.Op(op).Rect(op, 2, op + 10, 12);
  p.Op(72);
  for (int op = 80; op <= 84; ++op)
    p.Op(op).Rect(op, 3, op + 10, 13);
  p.Op(92);
  p.Op(96).Rect(0, 0, 20, 40).Word(180).Word(90);
  p.Op(98).Rect(0, 0, 20, 40).Word(90).Word(-90);
  p.Op(105);
  p.Op(99).Rect(0, 0, 20, 40).Word(45).Word(10);
  p.Op(106);
  p.Op(113).Word(10 + 3 * 4).Rect(0, 0, 9, 9).Point(1, 2).Point(3, 4).Point(5, 6);
  p.Op(114).Word(10 + 4 + 2).Rect(0, 0, 9, 9).Point(7, 8).Word(0);  // 2 bytes left over
  p.Op(120).Op(124);
  p.Op(129).Region(70, 71, 72, 73, 4);
  p.Op(130).Region(1, 1, 2, 2);
  p.Op(140);
  return p.End().bytes;
}

// Pens, fonts and brushes.
inline std::vector<uint8_t> StatePicture() {
  return Pict()
      .Op(7)
      .Point(3, 4)
      .Op(7)
      .Point(1, 5)
      .Op(8)
      .Word(0)
      .Op(9)
      .Fill(8)
      .Op(13)
      .Word(27)
      .Op(4)
      .Byte(0x21)
      .Op(3)
      .Word(0)
      .Op(16)
      .Fill(8)
      .Op(10)
      .Fill(8)
      .Op(2)
      .Fill(8)
      .End()
      .bytes;
}

// Opcodes whose operands are skipped, each followed by a line that shows the
// stream is still in step.
inline std::vector<uint8_t> SkippedPicture() {
  Pict p;
  auto line = [&p](int n) { p.Op(32).Point(n, n).Point(n, n + 1); };
  p.Op(0);
  line(1);
  for (int op : {6, 12, 14, 15})
    p.Op(op).Fill(4, 0x20);
  line(2);
  p.Op(16).Fill(8, 0x20).Op(17).Byte(0x20).Op(160).Word(0x2020);
  line(3);
  p.Op(161).Word(7).Word(3).Fill(3, 0x20);
  line(4);
  p.Op(144).Fill(28, 0x20).Word(2).Fill(2, 0x20);
  line(5);
  p.Op(145).Fill(28, 0x20).Region(0, 0, 1, 1, 2).Word(1).Byte(0x20);
  line(6);
  p.Op(153).Fill(28, 0x20).Region(0, 0, 1, 1).Word(0);
  line(7);
  p.Op(152).Word(2).Fill(16, 0x20).Rect(5, 6, 15, 16).Word(0);
  p.Byte(2).Fill(2, 0x20).Byte(0);  // two runs
  line(8);
  p.Op(1).Region(70, 80, 90, 100, 2);
  return p.End().bytes;
}

// A round rectangle before any corner size: the corner is read with it.
inline std::vector<uint8_t> CornerPicture() {
  return Pict().Op(65).Rect(1, 2, 30, 40).Point(4, 6).Op(48).Rect(0, 0, 5, 5).End().bytes;
}
// A corner size set first: the round rectangle has no corner operand.
inline std::vector<uint8_t> CornerSetPicture() {
  return Pict().Op(11).Point(3, 9).Op(65).Rect(1, 2, 30, 40).End().bytes;
}

inline std::vector<std::vector<uint8_t>> SamplePictures() {
  return {LinesAndTextPicture(), ShapesPicture(),    StatePicture(),
          SkippedPicture(),      CornerSetPicture(), CornerPicture()};
}
