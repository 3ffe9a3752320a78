#pragma once
// The logo screen: the picture, then the title spelled in Morse letter by letter, each
// letter drawn as its character gap starts, while the key's colours blink with the code;
// the whole title erased and spelled again until a key is pressed.

#include "platform/graphics.h"

namespace keyfox {

struct Keyfox;

// Spells the title over and over until a key is pressed, and takes that key. It sends with
// the logo's own speed, tone and spacing and the logo flag on; the settings in force
// before and the flag's "off" are back whichever way it ends, a function key's jump
// included.
void AnimateLogoTitle(Keyfox& k, GraphicsPen& pen);

// The picture and its animation, on a graphics screen the caller has set up.
void ShowLogo(Keyfox& k);

}  // namespace keyfox
