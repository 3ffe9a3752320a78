#pragma once
// What each function key does when it is trapped.

namespace keyfox {

struct Keyfox;
using KeyActionFn = void (*)(Keyfox&);

// The action of function key 1..12, or nullptr where the key has none.
KeyActionFn KeyAction(int key);

}  // namespace keyfox
