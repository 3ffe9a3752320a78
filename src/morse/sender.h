#pragma once
// The Morse sender: turns a text into timed tones and silences on the tone generator.
// Every tone request is a step point, so function keys act between any two sounds.

#include <string_view>

namespace keyfox {

struct Keyfox;

void SendMorse(Keyfox& k, std::string_view text);
void SendDit(Keyfox& k);
void SendDah(Keyfox& k);
void SendWordGap(Keyfox& k);
void FlashLogo(Keyfox& k);

}  // namespace keyfox
