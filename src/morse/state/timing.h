#pragma once
// The sender's timing, in dits: what a speed setting sounds like. Shared by the sender and
// by the translation of its speeds into the PARIS terms other trainers use.

namespace keyfox {

// Ticks of one dit at one word per minute, as the single-precision number 18.1818
// (0x41917454): 1000 / speed milliseconds expressed in ticks of 1/18.2 second.
inline constexpr float kDitTicksAtOneWpm = 18.1818f;
inline constexpr float kDitsPerDah = 3;
// Every element is followed by one dit of silence; a character then by the space
// multiplier's dits, and a blank by this many more.
inline constexpr float kDitsAfterElement = 1;
inline constexpr float kDitsPerWordGap = 5;

// The dit at a speed setting, in ticks, as the sender computes it.
inline float DitTicks(int wpm) { return kDitTicksAtOneWpm / static_cast<float>(wpm); }

}  // namespace keyfox
