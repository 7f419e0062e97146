// Metafile bits from outside checked before they are accepted: a table of crafted
// headers and records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/metafile.h"
#include "render/picture_io.h"

namespace {

// Builds metafile bits: a standard header and the records added, little-endian.
struct Meta {
  // The words after the 9-word header, in the order added. Bits() works on a copy, so a Meta can
  // be turned into bytes more than once.
  std::vector<uint16_t> records;

  // A record's size counts its own two size words and the function word, hence the 3: META_LINETO
  // with {3, 4} is 5 words long.
  Meta& Add(uint16_t function, std::vector<uint16_t> params) {
    return Raw(static_cast<uint32_t>(params.size() + 3), function, params);
  }
  // A record whose size word says `words`, whatever follows.
  Meta& Raw(uint32_t words, uint16_t function, const std::vector<uint16_t>& params) {
    // The size goes in low half first, so 0x80000003 becomes 0x0003, 0x8000. It is not compared
    // with `params`, which lets a case lie about its length.
    records.push_back(static_cast<uint16_t>(words & 0xFFFF));
    records.push_back(static_cast<uint16_t>(words >> 16));
    records.push_back(function);
    records.insert(records.end(), params.begin(), params.end());
    return *this;
  }
  Meta& End() { return Add(META_EOF, {}); }

  // Header (type, header words, version, total words, objects, largest record,
  // parameters) then the records; `edit` may change words before they become bytes.
  std::vector<uint8_t> Bits(const std::function<void(std::vector<uint16_t>&)>& edit = {}) const {
    // The total is in words and includes the header, so Meta().Bits() says 9. The largest-record
    // field below stays at 3 although Drawing() holds longer records, so acceptance also depends
    // on that field not being held against the bits.
    auto total = static_cast<uint32_t>(9 + records.size());
    std::vector<uint16_t> w = {
        1, 9, 0x0300, static_cast<uint16_t>(total & 0xFFFF), static_cast<uint16_t>(total >> 16), 0,
        3, 0, 0};
    w.insert(w.end(), records.begin(), records.end());
    if (edit) edit(w);
    std::vector<uint8_t> out(w.size() * 2);
    std::memcpy(out.data(), w.data(), out.size());
    return out;
  }
};

// Mixes fixed layouts with ones whose length depends on their content. Text packs two characters
// to a word: 3 characters in META_TEXTOUT take a count word, 2 text words and 2 position words.
Meta Drawing() {
  return Meta()
      .Add(META_MOVETO, {1, 2})
      .Add(META_LINETO, {3, 4})
      .Add(META_POLYGON, {2, 0, 0, 5, 5})
      .Add(META_TEXTOUT, {3, 'A' | ('B' << 8), 'C', 9, 9})
      .Add(META_EXTTEXTOUT, {9, 9, 2, 0, 'A' | ('B' << 8), 6, 6})
      .Add(META_EXTTEXTOUT, {9, 9, 1, 4, 0, 0, 5, 5, 'A'})  // clipped, no widths
      .Add(META_ROUNDRECT, {4, 4, 20, 20, 0, 0})
      .Add(META_ARC, {0, 0, 0, 0, 10, 10, 0, 0})
      .Add(META_BITBLT, {0x20, 0xCC, 0, 0, 0, 5, 5, 0, 0})  // no bitmap: one more word
      .End();
}

TEST(MetafileCheckTest, AcceptsWellFormedBits) {
  std::vector<uint8_t> bits = Drawing().Bits();
  EXPECT_TRUE(CheckMetafileBits(bits.data(), static_cast<uint32_t>(bits.size())));
  bits.resize(bits.size() + 18, 0xEE);  // the trailer a file carries after them
  EXPECT_TRUE(CheckMetafileBits(bits.data(), static_cast<uint32_t>(bits.size())));
  Metafile mf = MetafileFromBits(bits.data(), static_cast<uint32_t>(bits.size()));
  EXPECT_NE(mf, 0);
  DeleteMetafile(mf);
}

TEST(MetafileCheckTest, RefusesBitsThatDoNotHoldWhatTheySay) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bits;
  };
  // Gives an edit that overwrites one word of the finished bits: 0 is the type, 1 the header's
  // length, 3 the low half of the total. Capture is by copy because the edit runs after this call
  // has returned.
  auto set = [](size_t at, uint16_t value) {
    return [=](std::vector<uint16_t>& w) { w[at] = value; };
  };
  // Some rows aim at arithmetic: 0x80000003 words doubled is 0x100000006 bytes, which wraps in 32
  // bits to 6, exactly the length of the 3-word record present. Three polygon points need 1 + 2 *
  // 3 = 7 words but get 5. Three extended characters fill two words, and the single width after
  // them is neither none nor three. Rows about a record's content still close with End(), so a
  // missing end record cannot be why they are refused.
  const Case cases[] = {
      {"shorter than a header", std::vector<uint8_t>(17, 0)},
      {"type 3", Drawing().Bits(set(0, 3))},
      {"header of 8 words", Drawing().Bits(set(1, 8))},
      {"total beyond the bytes", Drawing().Bits(set(3, 0x7FFF))},
      {"total of the header alone", Meta().Bits()},
      {"record size 0", Meta().Raw(0, META_LINETO, {1, 2}).End().Bits()},
      {"record size 2", Meta().Raw(2, META_LINETO, {1, 2}).End().Bits()},
      {"record beyond the total", Meta().Raw(50, META_LINETO, {1, 2}).End().Bits()},
      {"record size beyond 32 bits of bytes",
       Meta().Raw(0x80000003u, META_LINETO, {}).End().Bits()},
      {"no end record", Meta().Add(META_LINETO, {1, 2}).Bits()},
      {"records after the end record", Meta().End().Add(META_LINETO, {1, 2}).Bits()},
      {"end record longer than the rest", Meta().Raw(4, META_EOF, {}).Bits()},
      {"polygon count beyond its record", Meta().Add(META_POLYGON, {3, 0, 0, 1, 1}).End().Bits()},
      {"polygon count 0xFFFF", Meta().Add(META_POLYGON, {0xFFFF}).End().Bits()},
      {"polyline without a count", Meta().Add(META_POLYLINE, {}).End().Bits()},
      {"text count beyond its record", Meta().Add(META_TEXTOUT, {9, 0, 1, 1}).End().Bits()},
      {"text without its position", Meta().Add(META_TEXTOUT, {2, 0x4141, 1}).End().Bits()},
      {"extended text count beyond",
       Meta().Add(META_EXTTEXTOUT, {1, 1, 7, 0, 0x4141}).End().Bits()},
      {"extended text missing its clip",
       Meta().Add(META_EXTTEXTOUT, {1, 1, 0, 2, 0, 0}).End().Bits()},
      {"extended text with some widths",
       Meta().Add(META_EXTTEXTOUT, {1, 1, 3, 0, 0x4141, 0x41, 5}).End().Bits()},
      {"line to of one word", Meta().Add(META_LINETO, {1}).End().Bits()},
      {"rectangle of three words", Meta().Add(META_RECTANGLE, {1, 2, 3}).End().Bits()},
      {"round rectangle of five words", Meta().Add(META_ROUNDRECT, {1, 2, 3, 4, 5}).End().Bits()},
      {"arc of seven words", Meta().Add(META_ARC, {1, 2, 3, 4, 5, 6, 7}).End().Bits()},
      {"block transfer without destination",
       Meta().Add(META_BITBLT, {0x20, 0xCC, 0, 0, 0, 5, 5}).End().Bits()},
      {"pen without width", Meta().Add(META_CREATEPENINDIRECT, {0}).End().Bits()},
      {"window origin of one word", Meta().Add(META_SETWINDOWORG, {1}).End().Bits()},
  };
  for (const Case& c : cases) {
    // An exact copy, so that AddressSanitizer sees any read past the bits.
    std::vector<uint8_t> bits(c.bits);
    EXPECT_FALSE(CheckMetafileBits(bits.data(), static_cast<uint32_t>(bits.size()))) << c.what;
  }
  // A null pointer must be refused even when the size claims 100 bytes.
  EXPECT_FALSE(CheckMetafileBits(nullptr, 100));
}

}  // namespace
