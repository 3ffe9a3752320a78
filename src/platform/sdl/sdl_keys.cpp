/*
 * Turns desktop keyboard events into PC keys. Key presses without a character are looked up in two
 * fixed tables, the keypad one only while Num Lock is off. Typed UTF-8 text is decoded one
 * character at a time and mapped through code page 437. Alt+Enter is recognised separately, so the
 * caller can keep it from the program.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>

#include "platform/cp437.h"

namespace keyfox {
namespace {

struct KeyMapping {
  SDL_Keycode keycode;
  Key key;
};

constexpr std::array kPlainKeys{
    KeyMapping{SDLK_RETURN, Key::Char(kEnterCode)},
    KeyMapping{SDLK_KP_ENTER, Key::Char(kEnterCode)},
    KeyMapping{SDLK_ESCAPE, Key::Char(kEscCode)},
    KeyMapping{SDLK_BACKSPACE, Key::Char(kBackspaceCode)},
    KeyMapping{SDLK_TAB, Key::Char(kTabCode)},
    KeyMapping{SDLK_F1, KeyOf(FunctionKey::kF1)},
    KeyMapping{SDLK_F2, KeyOf(FunctionKey::kF2)},
    KeyMapping{SDLK_F3, KeyOf(FunctionKey::kF3)},
    KeyMapping{SDLK_F4, KeyOf(FunctionKey::kF4)},
    KeyMapping{SDLK_F5, KeyOf(FunctionKey::kF5)},
    KeyMapping{SDLK_F6, KeyOf(FunctionKey::kF6)},
    KeyMapping{SDLK_F7, KeyOf(FunctionKey::kF7)},
    KeyMapping{SDLK_F8, KeyOf(FunctionKey::kF8)},
    KeyMapping{SDLK_F9, KeyOf(FunctionKey::kF9)},
    KeyMapping{SDLK_F10, KeyOf(FunctionKey::kF10)},
    KeyMapping{SDLK_F11, KeyOf(FunctionKey::kF11)},
    KeyMapping{SDLK_F12, KeyOf(FunctionKey::kF12)},
    KeyMapping{SDLK_UP, Key::Extended(scan::kUp)},
    KeyMapping{SDLK_DOWN, Key::Extended(scan::kDown)},
    KeyMapping{SDLK_LEFT, Key::Extended(scan::kLeft)},
    KeyMapping{SDLK_RIGHT, Key::Extended(scan::kRight)},
    KeyMapping{SDLK_PAGEUP, Key::Extended(scan::kPgUp)},
    KeyMapping{SDLK_PAGEDOWN, Key::Extended(scan::kPgDn)},
    KeyMapping{SDLK_HOME, Key::Extended(scan::kHome)},
    KeyMapping{SDLK_END, Key::Extended(scan::kEnd)},
    KeyMapping{SDLK_INSERT, Key::Extended(scan::kIns)},
    KeyMapping{SDLK_DELETE, Key::Extended(scan::kDel)},
};

// With Num Lock off the keypad is a second set of cursor keys, as on the PC; with it on
// the keypad types digits, which arrive as text.
constexpr std::array kKeypadCursorKeys{
    KeyMapping{SDLK_KP_8, Key::Extended(scan::kUp)},
    KeyMapping{SDLK_KP_2, Key::Extended(scan::kDown)},
    KeyMapping{SDLK_KP_4, Key::Extended(scan::kLeft)},
    KeyMapping{SDLK_KP_6, Key::Extended(scan::kRight)},
    KeyMapping{SDLK_KP_9, Key::Extended(scan::kPgUp)},
    KeyMapping{SDLK_KP_3, Key::Extended(scan::kPgDn)},
    KeyMapping{SDLK_KP_7, Key::Extended(scan::kHome)},
    KeyMapping{SDLK_KP_1, Key::Extended(scan::kEnd)},
    KeyMapping{SDLK_KP_0, Key::Extended(scan::kIns)},
    KeyMapping{SDLK_KP_PERIOD, Key::Extended(scan::kDel)},
};

// Linear scan where the first matching keycode wins; nullopt when the keycode is not in the table.
template <std::size_t N>
std::optional<Key> Lookup(const std::array<KeyMapping, N>& table, SDL_Keycode keycode) {
  for (const KeyMapping& mapping : table) {
    if (mapping.keycode == keycode) return mapping.key;
  }
  return std::nullopt;
}

// Decodes one UTF-8 character and moves past it; malformed bytes are skipped one by one
// and give nothing.
std::optional<char32_t> NextCodePoint(std::string_view& text) {
  // Precondition: text is not empty, since front() on an empty view is undefined; KeysFromText's
  // loop guarantees it.
  const auto lead = static_cast<unsigned char>(text.front());
  int length = 1;
  char32_t value = lead;
  // The lead byte gives the length and its payload bits: 0xF0-0xF7 means four bytes keeping 3
  // bits, 0xE0 and up three keeping 4, 0xC0 and up two keeping 5.
  if (lead >= 0xF0 && lead < 0xF8) {
    length = 4;
    value = lead & 0x07;
  } else if (lead >= 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0x80) {
    // A stray continuation byte (0x80-0xBF) cannot start a character.
    text.remove_prefix(1);
    return std::nullopt;
  }
  // Leads of 0xF8 and above first pass the three-byte branch and are rejected here, as is a
  // character cut short at the end.
  if (lead >= 0xF8 || text.size() < static_cast<std::size_t>(length)) {
    text.remove_prefix(1);
    return std::nullopt;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
    // Only the lead byte is dropped, so the next byte is retried as a lead of its own.
    if ((next & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return std::nullopt;
    }
    // Example: C3 A9 starts with value 0x03, then (0x03 << 6) | 0x29 gives 0xE9.
    value = (value << 6) | (next & 0x3F);
  }
  text.remove_prefix(static_cast<std::size_t>(length));
  return value;
}

}  // namespace

std::optional<Key> KeyFromKeyPress(const SDL_Keysym& keysym) {
  if (const auto key = Lookup(kPlainKeys, keysym.sym)) return key;
  // With Num Lock on, keypad keys give nothing here, because their digits arrive as text.
  if ((keysym.mod & KMOD_NUM) == 0) return Lookup(kKeypadCursorKeys, keysym.sym);
  return std::nullopt;
}

bool IsFullScreenToggle(const SDL_Keysym& keysym) {
  return (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER) && (keysym.mod & KMOD_ALT) != 0;
}

std::vector<Key> KeysFromText(std::string_view utf8) {
  std::vector<Key> keys;
  while (!utf8.empty()) {
    const auto ch = NextCodePoint(utf8);
    // NextCodePoint always consumes at least one byte, so the loop ends even on malformed input.
    if (!ch) continue;
    // Nothing when code page 437 has no such character, so it is dropped.
    const auto byte = UnicodeToCp437(*ch);
    // Character 0 would read as the start of an extended key.
    if (byte && *byte != 0) keys.push_back(Key::Char(*byte));
  }
  return keys;
}

}  // namespace keyfox
