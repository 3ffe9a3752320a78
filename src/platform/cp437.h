#pragma once

// Code page 437, the character set of the PC text screen, and its link to Unicode:
// the screen model stores code page 437 bytes, the desktop delivers typed text as
// Unicode and terminals and logs want UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace keyfox {

// The character a byte shows on the screen. Every byte has one: 0x00 shows as a
// blank (U+0020), 0x01 to 0x1F and 0x7F as their picture characters (U+263A, ...,
// U+2302), 0x80 to 0xFF as the standard code page 437 characters.
char32_t Cp437ToUnicode(std::uint8_t byte);

// The byte for a character. ASCII, control codes 0x00 to 0x1F and 0x7F included,
// maps to itself so that keyboard codes such as Enter, Esc and Backspace pass
// through; every other character of the table maps to its byte; anything else
// has no byte.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// The UTF-8 text of a string of code page 437 bytes, one character per byte.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace keyfox
