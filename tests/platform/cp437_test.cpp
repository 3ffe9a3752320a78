#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace keyfox {
namespace {

struct Cp437Case {
  std::uint8_t byte;
  char32_t ch;
  const char* utf8;  // the same character written out as UTF-8 bytes
};

// Bytes the program's screens rely on (window frames, shades, the full block) and
// samples from every region of the table, each with a hand-written expectation.
constexpr Cp437Case kKnownBytes[] = {
    {0x01, 0x263A, "\xE2\x98\xBA"},  // smiling face
    {0x03, 0x2665, "\xE2\x99\xA5"},  // heart
    {0x10, 0x25BA, "\xE2\x96\xBA"},  // right-pointing pointer
    {0x1F, 0x25BC, "\xE2\x96\xBC"},  // down-pointing triangle
    {0x20, U' ', " "},
    {0x41, U'A', "A"},
    {0x5F, U'_', "_"},
    {0x7A, U'z', "z"},
    {0x7F, 0x2302, "\xE2\x8C\x82"},  // house
    {0x80, 0x00C7, "\xC3\x87"},      // C cedilla
    {0x9B, 0x00A2, "\xC2\xA2"},      // cent sign
    {0xB0, 0x2591, "\xE2\x96\x91"},  // light shade
    {0xB3, 0x2502, "\xE2\x94\x82"},  // single vertical
    {0xBA, 0x2551, "\xE2\x95\x91"},  // double vertical
    {0xBB, 0x2557, "\xE2\x95\x97"},  // double down and left
    {0xBC, 0x255D, "\xE2\x95\x9D"},  // double up and left
    {0xBF, 0x2510, "\xE2\x94\x90"},  // single down and left
    {0xC4, 0x2500, "\xE2\x94\x80"},  // single horizontal
    {0xC8, 0x255A, "\xE2\x95\x9A"},  // double up and right
    {0xC9, 0x2554, "\xE2\x95\x94"},  // double down and right
    {0xCD, 0x2550, "\xE2\x95\x90"},  // double horizontal
    {0xD5, 0x2552, "\xE2\x95\x92"},  // down single and right double
    {0xDA, 0x250C, "\xE2\x94\x8C"},  // single down and right
    {0xDB, 0x2588, "\xE2\x96\x88"},  // full block
    {0xE1, 0x00DF, "\xC3\x9F"},      // sharp s
    {0xE3, 0x03C0, "\xCF\x80"},      // pi
    {0xFE, 0x25A0, "\xE2\x96\xA0"},  // black square
    {0xFF, 0x00A0, "\xC2\xA0"},      // no-break space
};

TEST(Cp437Test, KnownBytesShowTheirCharacters) {
  for (const Cp437Case& c : kKnownBytes) {
    SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.ch);
    EXPECT_EQ(UnicodeToCp437(c.ch), c.byte);
    EXPECT_EQ(Cp437ToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8);
  }
}

TEST(Cp437Test, ByteZeroShowsAsBlank) {
  EXPECT_EQ(Cp437ToUnicode(0x00), U' ');
  EXPECT_EQ(Cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437Test, PrintableAsciiIsItself) {
  for (int byte = 0x20; byte <= 0x7E; ++byte) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(byte)), static_cast<char32_t>(byte));
  }
}

TEST(Cp437Test, EveryByteFrom0x20RoundTrips) {
  for (int byte = 0x20; byte <= 0xFF; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(b)), b) << "byte " << byte;
  }
}

TEST(Cp437Test, PictureCharactersOfControlCodesRoundTrip) {
  for (int byte = 0x01; byte <= 0x1F; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_GT(Cp437ToUnicode(b), char32_t{0x7F}) << "byte " << byte;
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(b)), b) << "byte " << byte;
  }
}

TEST(Cp437Test, EveryByteButZeroShowsADistinctCharacter) {
  for (int a = 0x01; a <= 0xFF; ++a) {
    for (int b = a + 1; b <= 0xFF; ++b) {
      ASSERT_NE(Cp437ToUnicode(static_cast<std::uint8_t>(a)),
                Cp437ToUnicode(static_cast<std::uint8_t>(b)))
          << "bytes " << a << " and " << b;
    }
  }
}

TEST(Cp437Test, ControlCodesFromTheKeyboardPassThrough) {
  for (char32_t code : {U'\0', U'\b', U'\t', U'\r', char32_t{27}, char32_t{0x1F}}) {
    EXPECT_EQ(UnicodeToCp437(code), static_cast<std::uint8_t>(code))
        << "code " << std::uint32_t{code};
  }
}

TEST(Cp437Test, CharactersOutsideTheTableHaveNoByte) {
  for (char32_t ch : {char32_t{0x20AC} /* euro */, char32_t{0x00E3} /* a tilde */,
                      char32_t{0x0416} /* Cyrillic Zhe */, char32_t{0x1F600} /* emoji */,
                      char32_t{0x0080}, char32_t{0xFFFD}}) {
    EXPECT_FALSE(UnicodeToCp437(ch).has_value()) << "U+" << std::hex << std::uint32_t{ch};
  }
}

TEST(Cp437Test, Utf8OfAMixedLineJoinsEachByteInOrder) {
  const std::string line = "\xC9\xCD\xBB A\xB0\x01";
  EXPECT_EQ(Cp437ToUtf8(line), "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 A\xE2\x96\x91\xE2\x98\xBA");
  EXPECT_EQ(Cp437ToUtf8(""), "");
}

}  // namespace
}  // namespace keyfox
