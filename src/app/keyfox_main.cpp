// keyfox: the Morse trainer on the desktop, in an SDL window, in the current directory.

#include <exception>
#include <iostream>
#include <memory>

#include "platform/sdl/sdl_host.h"
#include "shell/base/keyfox.h"
#include "shell/program.h"
#include "shell/screen_table.h"

int main() {
  try {
    keyfox::SdlHost host;
    const auto state = std::make_unique<keyfox::Keyfox>(host, keyfox::KeyfoxTables());
    keyfox::RunProgram(*state);
  } catch (const keyfox::WindowClosed&) {
    // Closing the window ends Keyfox as its exit does: every file the program writes is
    // written whole at once, so nothing stored is lost by stopping here.
  } catch (const std::exception& error) {
    std::cerr << "keyfox: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
