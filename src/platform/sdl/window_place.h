#pragma once
// Where the window was and how large, kept between runs in the user's configuration folder,
// ${XDG_CONFIG_HOME:-~/.config}/keyfox/window, never among the program's own files. It is
// a convenience: a file that is missing, damaged or made for another display is ignored,
// and one that cannot be written costs nothing but the memory.

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace keyfox {

struct WindowPlace {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullScreen = false;  // x, y, width and height are then the window's place out of it
  bool operator==(const WindowPlace&) const = default;
};

// The text of the file, and back; nothing for a text that is not such a file, or that
// names a size no window takes.
std::string WindowPlaceText(const WindowPlace& place);
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);

// Whether the window lies wholly on one of the displays (their bounds in SDL's desktop
// coordinates), so that it can be put back where it was.
bool FitsOnADisplay(const WindowPlace& place, std::span<const SDL_Rect> displays);

// $XDG_CONFIG_HOME/keyfox/window, or $HOME/.config/keyfox/window when XDG_CONFIG_HOME is
// unset, empty or relative; nothing when HOME gives no absolute path either. An empty text
// stands for an unset variable.
std::optional<std::filesystem::path> WindowPlaceFile(std::string_view xdgConfigHome,
                                                     std::string_view home);

// The place in the file, if it holds one that fits on the displays.
std::optional<WindowPlace> LoadWindowPlace(const std::filesystem::path& file,
                                           std::span<const SDL_Rect> displays);
// Writes the file whole under another name first and then renames it, so that the file is
// never seen half written; an empty text on success, otherwise what went wrong.
std::string SaveWindowPlace(const std::filesystem::path& file, const WindowPlace& place);

// The same for this process: its environment and SDL's displays.
std::optional<WindowPlace> RememberedWindowPlace();
void RememberWindowPlace(const WindowPlace& place);

}  // namespace keyfox
