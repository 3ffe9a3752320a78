#pragma once
// Word tests: the word-list menu in pages, and copy tests of whole words.

#include "shell/base/navigation.h"

namespace keyfox {

struct Keyfox;

// The screen of the "SelectWords" state.
void PaintWordMenu(Keyfox& k);
KeySet WordMenuKeys(const Keyfox& k);
KeySet WordTestKeys(const Keyfox& k);

}  // namespace keyfox
