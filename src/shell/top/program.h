#pragma once

namespace keyfox {

struct Keyfox;

// Runs Keyfox from start-up until the user quits or a missing file ends it.
void RunProgram(Keyfox& k);

}  // namespace keyfox
