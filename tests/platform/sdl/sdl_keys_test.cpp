#include "platform/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace keyfox {
namespace {

SDL_Keysym Press(SDL_Keycode keycode, Uint16 mod = KMOD_NONE) {
  SDL_Keysym keysym{};
  keysym.sym = keycode;
  keysym.scancode = SDL_GetScancodeFromKey(keycode);
  keysym.mod = mod;
  return keysym;
}

struct PressCase {
  SDL_Keycode keycode;
  Uint16 mod;
  Key expected;
};

TEST(SdlKeysTest, KeysWithoutACharacterArriveAsThePcCodes) {
  const PressCase cases[] = {
      {SDLK_RETURN, KMOD_NONE, Key::Char(13)},
      {SDLK_KP_ENTER, KMOD_NUM, Key::Char(13)},
      {SDLK_ESCAPE, KMOD_NONE, Key::Char(27)},
      {SDLK_BACKSPACE, KMOD_NONE, Key::Char(8)},
      {SDLK_TAB, KMOD_NONE, Key::Char(9)},
      {SDLK_F1, KMOD_NONE, Key::Extended(59)},
      {SDLK_F10, KMOD_NONE, Key::Extended(68)},
      {SDLK_F11, KMOD_NONE, Key::Extended(133)},
      {SDLK_F12, KMOD_NONE, Key::Extended(134)},
      {SDLK_UP, KMOD_NONE, Key::Extended(72)},
      {SDLK_DOWN, KMOD_NONE, Key::Extended(80)},
      {SDLK_LEFT, KMOD_NONE, Key::Extended(75)},
      {SDLK_RIGHT, KMOD_NONE, Key::Extended(77)},
      {SDLK_PAGEUP, KMOD_NONE, Key::Extended(73)},
      {SDLK_PAGEDOWN, KMOD_NONE, Key::Extended(81)},
      {SDLK_HOME, KMOD_NONE, Key::Extended(71)},
      {SDLK_END, KMOD_NONE, Key::Extended(79)},
      {SDLK_INSERT, KMOD_NONE, Key::Extended(82)},
      {SDLK_DELETE, KMOD_NONE, Key::Extended(83)},
      // Function keys with a modifier held are still the function key.
      {SDLK_F5, KMOD_LSHIFT, Key::Extended(63)},
      // The keypad's cursor keys while Num Lock is off.
      {SDLK_KP_8, KMOD_NONE, Key::Extended(72)},
      {SDLK_KP_3, KMOD_NONE, Key::Extended(81)},
      {SDLK_KP_PERIOD, KMOD_NONE, Key::Extended(83)},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.keycode));
    EXPECT_EQ(KeyFromKeyPress(Press(c.keycode, c.mod)), c.expected);
  }
}

TEST(SdlKeysTest, KeysThatTypeACharacterAreLeftToTextInput) {
  // Taking them here as well would deliver every letter twice.
  for (const SDL_Keycode keycode :
       {SDLK_a, SDLK_1, SDLK_SPACE, SDLK_MINUS, SDLK_LSHIFT, SDLK_CAPSLOCK}) {
    SCOPED_TRACE(SDL_GetKeyName(keycode));
    EXPECT_EQ(KeyFromKeyPress(Press(keycode)), std::nullopt);
  }
  // With Num Lock on the keypad types digits.
  EXPECT_EQ(KeyFromKeyPress(Press(SDLK_KP_8, KMOD_NUM)), std::nullopt);
}

TEST(SdlKeysTest, AltEnterSwitchesTheScreenInsteadOfReachingTheProgram) {
  EXPECT_TRUE(IsFullScreenToggle(Press(SDLK_RETURN, KMOD_LALT)));
  EXPECT_TRUE(IsFullScreenToggle(Press(SDLK_KP_ENTER, KMOD_RALT)));
  EXPECT_FALSE(IsFullScreenToggle(Press(SDLK_RETURN)));
  EXPECT_FALSE(IsFullScreenToggle(Press(SDLK_F11, KMOD_LALT)));
  EXPECT_FALSE(IsFullScreenToggle(Press(SDLK_F11)));
}

TEST(SdlKeysTest, TypedTextBecomesCodePage437Characters) {
  struct TextCase {
    const char* utf8;
    std::vector<std::uint8_t> codes;
  };
  const TextCase cases[] = {
      {"a", {'a'}},
      {"Q?", {'Q', '?'}},
      {" ", {' '}},
      {"\xC3\xA9", {0x82}},                // e acute
      {"\xC3\xBC\xC3\x9F", {0x81, 0xE1}},  // u umlaut, sharp s
      {"\xC2\xA3", {0x9C}},                // pound sign
      {"\xE2\x82\xAC", {}},                // the euro sign has no code
      {"x\xF0\x9F\x98\x80y", {'x', 'y'}},  // nor has an emoji
      {"\xC3", {}},                        // a cut-off character gives nothing
      {"\x80z", {'z'}},                    // a stray continuation byte is skipped
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.utf8);
    std::vector<Key> expected;
    for (const auto code : c.codes) expected.push_back(Key::Char(code));
    EXPECT_EQ(KeysFromText(c.utf8), expected);
  }
}

}  // namespace
}  // namespace keyfox
