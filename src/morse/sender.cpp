#include "morse/sender.h"

#include <array>
#include <string>

#include "morse/state/morse_table.h"
#include "morse/state/timing.h"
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


// Every request to the tone generator is a step point: function keys act here, between
// two sounds, while the sound already started plays on. The tone is read after the step
// point, so a change made by F10 right there is heard at once.
void RequestTone(Keyfox& k, float ticks) {
  StepPoint(k);
  k.host.PlayTone(k.settings.tone, ticks);
}

void RequestSilence(Keyfox& k, float ticks) {
  StepPoint(k);
  k.host.PlaySilence(ticks);
}

// The silence after the last element of a character; the multiplier is read here, so a
// change made by F4 during the character is heard in this gap.
void SendCharacterGap(Keyfox& k) {
  StepPoint(k);
  k.host.PlaySilence(static_cast<float>(k.settings.spaceMultiplier) * k.ditLength_ticks);
}

void SetPalette(Keyfox& k, const std::array<PaletteSetting, 3>& colours) {
  for (const auto& [entry, value] : colours) k.screen.SetPalette(entry, value);
}

void SendCharacter(Keyfox& k, char c) {
  const int code = static_cast<unsigned char>(c);
  if (!HasMorseEntry(code)) return;  // nothing sent, no gap, no echo
  // A copy: an action run between two elements must not pull the pattern from under us.
  const std::string pattern = k.morseTable[static_cast<std::size_t>(code)];
  for (const char element : pattern) {
    if (element == kDahElement) {
      SendDah(k);
    } else {
      SendDit(k);
    }
    if (k.settings.logo) FlashLogo(k);
  }
  SendCharacterGap(k);
  // The gap has only just started: the character shows as its gap begins.
  if (k.settings.display) k.screen.Print(std::string_view(&c, 1));
}

}  // namespace

void SendMorse(Keyfox& k, std::string_view text) {
  if (k.settings.spaceMultiplier < 1) k.settings.spaceMultiplier = 1;
  // The speed is read here only: a change during the text is heard with the next text.
  k.ditLength_ticks = DitTicks(k.settings.speed);
  k.dahLength_ticks = kDitsPerDah * k.ditLength_ticks;
  // The text is fixed now, even if an action run between two sounds changes the string
  // the caller handed in.
  const std::string fixedText(text);
  for (const char c : fixedText) {
    ++k.test.charactersSent;
    if (c == kBlank) {
      SendWordGap(k);
      continue;
    }
    SendCharacter(k, c);
  }
  if (k.settings.display) k.screen.Print(kEchoTrailer);
}

void SendDit(Keyfox& k) {
  RequestTone(k, k.ditLength_ticks);
  RequestSilence(k, kDitsAfterElement * k.ditLength_ticks);
}

void SendDah(Keyfox& k) {
  RequestTone(k, k.dahLength_ticks);
  RequestSilence(k, kDitsAfterElement * k.ditLength_ticks);
}

void SendWordGap(Keyfox& k) { RequestSilence(k, kDitsPerWordGap * k.ditLength_ticks); }

void FlashLogo(Keyfox& k) {
  SetPalette(k, kLogoDark);
  RequestSilence(k, kLogoFlashTicks);
  SetPalette(k, kLogoLit);
}

}  // namespace keyfox
