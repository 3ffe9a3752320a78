#include "morse/sender.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "morse/state/morse_table.h"
#include "morse/state/timing.h"
#include "platform/host.h"
#include "shell/base/input.h"
#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

constexpr float kLogoFlashTicks = 0.5f;
constexpr char kBlank = ' ';
constexpr std::string_view kEchoTrailer = "    ";

// The logo colours that blink with the code: entries 4, 5 and 6 go dark, then come back
// with 5 and 6 swapped (values of the 64-colour graphics palette).
struct PaletteSetting {
  int entry;
  int value;
};
constexpr int kDark = 0;
constexpr std::array<PaletteSetting, 3> kLogoDark{{{4, kDark}, {5, kDark}, {6, kDark}}};
constexpr std::array<PaletteSetting, 3> kLogoLit{{{4, 4}, {5, 6}, {6, 5}}};

// The sounds of a text in the order they are requested. The tone and the space
// multiplier are read when a sound is worked out: at the start of the text, and again
// for the rest of it after a function key's action.
enum class SoundKind : std::uint8_t {
  kDit,
  kDah,
  kElementSpace,
  kLogoFlash,
  kCharacterGap,
  kWordGap,
};

PlannedSound Resolve(const Keyfox& k, SoundKind kind) {
  const double tone = k.settings.tone;
  switch (kind) {
    case SoundKind::kDit: return {tone, k.ditLength_ticks};
    case SoundKind::kDah: return {tone, k.dahLength_ticks};
    case SoundKind::kElementSpace: return {0, kDitsAfterElement * k.ditLength_ticks};
    case SoundKind::kLogoFlash: return {0, kLogoFlashTicks};
    case SoundKind::kCharacterGap:
      return {0, static_cast<float>(k.settings.spaceMultiplier) * k.ditLength_ticks};
    case SoundKind::kWordGap: return {0, kDitsPerWordGap * k.ditLength_ticks};
  }
  return {};
}

// A text's sounds, worked out at its start and handed to the host at once, and how far
// the requests have got.
class TextSounds {
 public:
  TextSounds(const Keyfox& k, std::string_view text) {
    for (const char c : text) AddCharacter(k, c);
  }

  void HandOverFromNext(Keyfox& k, bool continuing) const {
    std::vector<PlannedSound> sounds;
    sounds.reserve(kinds_.size() - next_);
    for (std::size_t i = next_; i < kinds_.size(); ++i) sounds.push_back(Resolve(k, kinds_[i]));
    k.host.HandOverSounds(sounds, continuing);
  }

  // Every request is a step point: function keys act here, between two sounds, while the
  // sound already begun plays on. When an action returns, the rest of the text is worked
  // out again, so a tone changed by F10 is heard at the next dit or dah, and a multiplier
  // changed by F4 at the next character gap.
  void Request(Keyfox& k) {
    if (StepPoint(k)) HandOverFromNext(k, true);
    ++next_;
    k.host.PlayHandedSound();
  }

 private:
  void AddCharacter(const Keyfox& k, char c) {
    if (c == kBlank) {
      kinds_.push_back(SoundKind::kWordGap);
      return;
    }
    const int code = static_cast<unsigned char>(c);
    if (!HasMorseEntry(code)) return;
    for (const char element : k.morseTable[static_cast<std::size_t>(code)]) {
      kinds_.push_back(element == kDahElement ? SoundKind::kDah : SoundKind::kDit);
      kinds_.push_back(SoundKind::kElementSpace);
      if (k.settings.logo) kinds_.push_back(SoundKind::kLogoFlash);
    }
    kinds_.push_back(SoundKind::kCharacterGap);
  }

  std::vector<SoundKind> kinds_;
  std::size_t next_ = 0;
};

void SetPalette(Keyfox& k, const std::array<PaletteSetting, 3>& colours) {
  for (const auto& [entry, value] : colours) k.screen.SetPalette(entry, value);
}

// A tone of one dit (of three for a dah), then a silence of one dit: two requests.
void SendDit(Keyfox& k, TextSounds& sounds) {
  sounds.Request(k);
  sounds.Request(k);
}

void SendDah(Keyfox& k, TextSounds& sounds) {
  sounds.Request(k);
  sounds.Request(k);
}

void SendWordGap(Keyfox& k, TextSounds& sounds) { sounds.Request(k); }

// Runs right after an element's trailing silence is heard to begin: the logo's colours
// go dark for that silence and come back as the half-tick silence after it begins.
void FlashLogo(Keyfox& k, TextSounds& sounds) {
  SetPalette(k, kLogoDark);
  sounds.Request(k);
  SetPalette(k, kLogoLit);
}

void SendCharacter(Keyfox& k, TextSounds& sounds, char c) {
  const int code = static_cast<unsigned char>(c);
  if (!HasMorseEntry(code)) return;  // nothing sent, no gap, no echo
  // A copy: an action run between two elements must not pull the pattern from under us.
  const std::string pattern = k.morseTable[static_cast<std::size_t>(code)];
  for (const char element : pattern) {
    if (element == kDahElement) {
      SendDah(k, sounds);
    } else {
      SendDit(k, sounds);
    }
    if (k.settings.logo) FlashLogo(k, sounds);
  }
  sounds.Request(k);  // the character gap
  // The gap is only just heard to begin: the character shows as its gap begins.
  if (k.settings.display) k.screen.Print(std::string_view(&c, 1));
}

}  // namespace

namespace {

// One text of a sending: its characters, each echoed as its gap starts, then the trailer.
void SendText(Keyfox& k, TextSounds& sounds, std::string_view text) {
  for (const char c : text) {
    ++k.test.charactersSent;
    if (c == kBlank) {
      SendWordGap(k, sounds);
      continue;
    }
    SendCharacter(k, sounds, c);
  }
  if (k.settings.display) k.screen.Print(kEchoTrailer);
}

}  // namespace

void SendMorse(Keyfox& k, std::string_view text) {
  const std::string_view texts[] = {text};
  SendMorseTexts(k, texts, {});
}

void SendMorseTexts(Keyfox& k, std::span<const std::string_view> texts,
                    const AfterText& afterText) {
  if (k.settings.spaceMultiplier < 1) k.settings.spaceMultiplier = 1;
  // The speed is read here only: a change during the text is heard with the next text.
  k.ditLength_ticks = DitTicks(k.settings.speed);
  k.dahLength_ticks = kDitsPerDah * k.ditLength_ticks;
  // The texts are fixed now, even if an action run between two sounds changes the
  // strings the caller handed in: one copy of them all, sent a text's length at a time.
  std::string whole;
  for (const std::string_view text : texts) whole += text;
  TextSounds sounds(k, whole);
  sounds.HandOverFromNext(k, false);
  const std::string_view fixed = whole;
  std::size_t start = 0;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SendText(k, sounds, fixed.substr(start, texts[i].size()));
    start += texts[i].size();
    if (afterText && !afterText(i)) {
      // The gap begun plays out; nothing after it does.
      k.host.WithdrawSounds();
      return;
    }
  }
}

}  // namespace keyfox
