// keyfox-sim: runs Keyfox on the headless host in the current directory and answers line
// commands on standard input (type, key, after, wait, screen, cell, cursor, mode,
// palette, tones, clock, printer, printout, image, help, quit); "help" describes them.

#include <iostream>
#include <string>

#include "app/sim_session.h"

int main() {
  std::ios::sync_with_stdio(false);
  keyfox::SimSession session;
  for (std::string line; std::getline(std::cin, line);) {
    std::cout << session.Command(line) << '\n' << std::flush;
    if (session.QuitRequested()) break;
  }
  return 0;
}
