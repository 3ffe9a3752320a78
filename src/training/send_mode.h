#pragma once
// Send mode ("HEAR WHAT YOU TYPE"): every key typed is heard at once as Morse.

namespace keyfox {

struct Keyfox;

// Practice choice 1, entered by the practice selection once the practice screen is
// painted. Never returns: its function keys lead away from it.
[[noreturn]] void RunSendMode(Keyfox& k);

}  // namespace keyfox
