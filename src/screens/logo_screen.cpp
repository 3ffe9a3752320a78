#include "screens/logo_screen.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "morse/sender.h"
#include "screens/logo_letters.h"
#include "screens/logo_picture.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// While the title is spelled the sender uses these, whatever the stored settings are.
constexpr std::int16_t kLogoSpaceMultiplier = 3;
constexpr std::int16_t kLogoTone = 1100;
constexpr std::int16_t kLogoSpeed = 20;

// The logo's sending: the flag on and the logo's settings in place of the current ones,
// all put back when it ends, also when a function key's action leaves the screen.
class LogoSending {
 public:
  explicit LogoSending(Keyfox& k)
      : k_(k), kept_{k.settings.spaceMultiplier, k.settings.tone, k.settings.speed} {
    k.settings.logo = true;
    k.settings.spaceMultiplier = kLogoSpaceMultiplier;
    k.settings.tone = kLogoTone;
    k.settings.speed = kLogoSpeed;
  }
  ~LogoSending() {
    k_.settings.logo = false;
    k_.settings.spaceMultiplier = kept_.spaceMultiplier;
    k_.settings.tone = kept_.tone;
    k_.settings.speed = kept_.speed;
  }
  LogoSending(const LogoSending&) = delete;
  LogoSending& operator=(const LogoSending&) = delete;

 private:
  struct Kept {
    std::int16_t spaceMultiplier;
    std::int16_t tone;
    std::int16_t speed;
  };
  Keyfox& k_;
  Kept kept_;
};

// Whether a key has been pressed; the key is taken. The animation does not wait for one.
bool KeyTaken(Keyfox& k) {
  if (PollKey(k)) return true;
  k.host.KeyCheckedWhileBusy();
  return PollKey(k).has_value();
}

void Capture(const Screen& screen, CapturedArea& buffer) {
  buffer = CaptureArea(screen, logo::kCaptureLeft, logo::kCaptureTop, logo::kCaptureRight,
                       logo::kCaptureBottom);
}

// A round of the title: each letter a text of its own, then a word gap.
constexpr auto kTitleRound = [] {
  std::array<std::string_view, logo::kTitle.size() + 1> texts{};
  for (std::size_t i = 0; i < logo::kTitle.size(); ++i) texts[i] = logo::kTitle.substr(i, 1);
  texts.back() = " ";  // a word gap
  return texts;
}();

// Spells one round of the title. A key is looked for before each letter and before the
// word gap; the letter is drawn as its gap begins. The sounds of the whole round are handed
// over at its start, so the gaps between letters keep their length when the program's
// thread is held up (drawing a letter, showing the screen). Returns whether a key was taken.
bool SpellTitleOnce(Keyfox& k, GraphicsPen& pen, CapturedArea& buffer) {
  if (KeyTaken(k)) return true;
  bool taken = false;
  SendMorseTexts(k, kTitleRound, [&](std::size_t i) {
    if (i == logo::kTitle.size()) {
      // Written back onto itself by exclusive or, the capture turns the rectangle to
      // colour 0: the whole title vanishes at once as the word gap starts.
      RestoreXor(k.screen, logo::kCaptureLeft, logo::kCaptureTop, buffer);
      return true;
    }
    // The letter's character gap has just started: the letter shows as it begins.
    DrawTitleLetter(k.screen, pen, i);
    if (i + 1 == logo::kTitle.size()) Capture(k.screen, buffer);
    taken = KeyTaken(k);
    return !taken;
  });
  return taken;
}

}  // namespace

void AnimateLogoTitle(Keyfox& k, GraphicsPen& pen) {
  const LogoSending sending(k);
  CapturedArea buffer;  // the whole title, to erase it with
  while (!SpellTitleOnce(k, pen, buffer)) {
  }
}

void ShowLogo(Keyfox& k) {
  GraphicsPen pen;
  DrawLogoPicture(k.screen, pen);
  AnimateLogoTitle(k, pen);
}

}  // namespace keyfox
