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

// The function keys F1 to F12, numbered as on the keyboard.
enum class FunctionKey : std::uint8_t {
  kF1 = 1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12
};
inline constexpr int kFunctionKeyCount = 12;

constexpr int KeyNumber(FunctionKey key) { return static_cast<int>(key); }
// F1..F12 from 1..12.
constexpr FunctionKey FunctionKeyNumbered(int n) { return static_cast<FunctionKey>(n); }

// The extended key a function key sends.
constexpr Key KeyOf(FunctionKey key) {
  if (key == FunctionKey::kF11) return Key::Extended(scan::kF11);
  if (key == FunctionKey::kF12) return Key::Extended(scan::kF12);
  return Key::Extended(static_cast<std::uint8_t>(scan::kF1 + KeyNumber(key) - 1));
}

// Which function key a key is, if any.
constexpr std::optional<FunctionKey> FunctionKeyOf(Key key) {
  if (!key.IsExtended()) return std::nullopt;
  if (key.scan >= scan::kF1 && key.scan <= scan::kF10)
    return FunctionKeyNumbered(key.scan - scan::kF1 + 1);
  if (key.scan == scan::kF11) return FunctionKey::kF11;
  if (key.scan == scan::kF12) return FunctionKey::kF12;
  return std::nullopt;
}

// Names used by the headless runner and tests: F1-F12, Enter, Esc, Backspace, Tab,
// Space, Up, Down, Left, Right, PgUp, PgDn, Home, End, Ins, Del, or #N for character N.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace keyfox
