#pragma once
// Keyboard codes as the program reads them: an ordinary key is its character; an
// extended key (function keys, arrows, ...) is character 0 followed by its scan code.

#include <cstdint>
#include <optional>
#include <string>

namespace keyfox {

struct Key {
  std::uint8_t ch = 0;    // character code; 0 marks an extended key
  std::uint8_t scan = 0;  // scan code of an extended key, 0 otherwise

  static constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }
  static constexpr Key Extended(std::uint8_t scanCode) { return Key{0, scanCode}; }

  constexpr bool IsExtended() const { return ch == 0; }
  // The code of the key's first character: 0 for extended keys.
  constexpr int FirstCode() const { return ch; }
  // One character, or two (character 0 and the scan code) for an extended key.
  std::string Text() const {
    return IsExtended() ? std::string{'\0', static_cast<char>(scan)}
                        : std::string(1, static_cast<char>(ch));
  }
  constexpr bool operator==(const Key&) const = default;
};

namespace scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
}  // namespace scan

inline constexpr std::uint8_t kEnterCode = 13;
inline constexpr std::uint8_t kEscCode = 27;
inline constexpr std::uint8_t kBackspaceCode = 8;
inline constexpr std::uint8_t kTabCode = 9;

// The extended key for function key n (1..12).
constexpr Key FunctionKey(int n) {
  if (n == 11) return Key::Extended(scan::kF11);
  if (n == 12) return Key::Extended(scan::kF12);
  return Key::Extended(static_cast<std::uint8_t>(scan::kF1 + n - 1));
}

// Which function key (1..12) a key is, if any.
constexpr std::optional<int> FunctionKeyNumber(Key key) {
  if (!key.IsExtended()) return std::nullopt;
  if (key.scan >= scan::kF1 && key.scan <= scan::kF10) return key.scan - scan::kF1 + 1;
  if (key.scan == scan::kF11) return 11;
  if (key.scan == scan::kF12) return 12;
  return std::nullopt;
}

// Names used by the headless runner and tests: F1-F12, Enter, Esc, Backspace, Tab,
// Space, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, or #N for character N.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace keyfox
