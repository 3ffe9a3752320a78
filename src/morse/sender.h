#pragma once
// The Morse sender: turns a text into timed tones and silences on the tone generator.
// A text's sounds are all handed to the host at its start, so the sound does not wait
// for the program's thread; every request of one of them is still a step point, so
// function keys act between any two sounds.

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

namespace keyfox {

struct Keyfox;

// Sends the text at the current speed, tone and space multiplier. Side effects: adds one
// to the copy test's characters-sent count for every character of the text (blanks
// included), raises a space multiplier below 1 to 1, sets the dit and dah lengths, and,
// with the display on, echoes each character as its gap starts. Function keys act
// between any two sounds.
void SendMorse(Keyfox& k, std::string_view text);

// Runs after a text of SendMorseTexts, its last gap just heard to begin, with the text's
// place in the list; false ends the sending there.
using AfterText = std::function<bool(std::size_t index)>;

// Sends the texts one after the other, each as SendMorse would, with `afterText` run
// after each; but every text's sounds are handed to the host at the start, so the gap
// between two texts keeps its length however late the program's thread comes back to
// the next one. When `afterText` ends the sending, the sounds not begun are withdrawn.
// The speed is read once, at the start, as if the texts were one; the tone and the
// multiplier as for one text.
void SendMorseTexts(Keyfox& k, std::span<const std::string_view> texts, const AfterText& afterText);

}  // namespace keyfox
