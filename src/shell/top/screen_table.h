#pragma once
// The program's screens and function keys, in one place: a new screen is one entry in
// the screen table plus its own file.

#include "shell/base/navigation.h"

namespace keyfox {

const ProgramTables& KeyfoxTables();

}  // namespace keyfox
