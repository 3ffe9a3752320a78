#pragma once
// The Morse sender: turns a text into timed tones and silences on the tone generator.
// A text's sounds are all handed to the host at its start, so the sound does not wait
// for the program's thread; every request of one of them is still a step point, so
// function keys act between any two sounds.

#include <string_view>

namespace keyfox {

struct Keyfox;

void SendMorse(Keyfox& k, std::string_view text);

}  // namespace keyfox
