#pragma once
// The Morse sender: turns a text into timed tones and silences on the tone generator.
// A text's sounds are all handed to the host at its start, so the sound does not wait
// for the program's thread; every request of one of them is still a step point, so
// function keys act between any two sounds.

#include <string_view>

namespace keyfox {

struct Keyfox;

// Sends the text at the current speed, tone and space multiplier. Side effects: adds one
// to the copy test's characters-sent count for every character of the text (blanks
// included), raises a space multiplier below 1 to 1, sets the dit and dah lengths, and,
// with the display on, echoes each character as its gap starts. Function keys act
// between any two sounds.
void SendMorse(Keyfox& k, std::string_view text);

}  // namespace keyfox
