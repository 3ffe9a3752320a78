#pragma once

namespace keyfox {

struct Keyfox;

// Seeds the random generator from the clock, builds the Morse code table and loads the
// stored sending settings. Run at start-up and at every main-menu entry.
void InitMorseEngine(Keyfox& k);

}  // namespace keyfox
