/*
 * Keeps the window's place in a small text file between runs. RememberedWindowPlace finds the file
 * from XDG_CONFIG_HOME or HOME, reads at most kLongestFile bytes through ReadOnlyFile, parses
 * exactly six newline-ended lines, and keeps the place only if it lies wholly on one of SDL's
 * displays. RememberWindowPlace writes the same text under a per-process name and renames it over
 * the file. Every failure yields no place or only a message on standard error, so the caller
 * carries on without a remembered place.
 */
#include "platform/sdl/window_place.h"

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/errors.h"
#include "platform/files.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;

// The file must start with exactly this line, or it is not read at all.
constexpr std::string_view kHeader = "keyfox window 1";
// The smallest window the program allows, and a bound no real display comes near.
constexpr int kLeastWidth = 320;
constexpr int kLeastHeight = 240;
// Coordinates may lie from -kLargestSide to kLargestSide. Sizes run from the least allowed up to
// kLargestSide.
constexpr int kLargestSide = 32768;
// The longest valid text is far shorter than this. For example, "keyfox window 1", "x -32768", "y
// -32768", "width 32768", "height 32768" and "fullscreen 1", each with its newline, come to 72
// bytes.
constexpr std::size_t kLongestFile = 256;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The number after the key, if it lies within [least, most]. It is read into a wider type
// than the place's, so that no number in the file can overflow what it is compared with.
std::optional<int> NumberAfter(std::string_view line, std::string_view key, int least, int most) {
  // The key must be followed by exactly one space. "width 800" gives the digits "800", while
  // "widthx 800" and "width  800" fail, the second because from_chars takes no leading blank.
  if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ' ')
    return std::nullopt;
  const std::string_view digits = line.substr(key.size() + 1);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Trailing characters reject the line: a "\r" left by a CRLF line end makes "800\r" fail.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return static_cast<int>(value);
}

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final '\n' makes no empty last line: "a\nb\n" and "a\nb" both give {"a", "b"}. This is why
  // ParseWindowPlace also checks the text's end. Empty lines in the middle stay in as empty views.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(text);  // no line end after the last line: cut short
      break;
    }
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  return lines;
}

bool Contains(const SDL_Rect& outer, const WindowPlace& place) {
  // The edges count as inside, so a window exactly the size of a display fits on it.
  return place.x >= outer.x && place.y >= outer.y && place.x + place.width <= outer.x + outer.w &&
         place.y + place.height <= outer.y + outer.h;
}

std::vector<SDL_Rect> DisplayBounds() {
  std::vector<SDL_Rect> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int index = 0; index < count; ++index) {
    SDL_Rect bounds{};
    // Displays whose bounds SDL cannot give are left out. With none left, no place fits and none
    // is loaded.
    if (SDL_GetDisplayBounds(index, &bounds) == 0) displays.push_back(bounds);
  }
  return displays;
}

std::optional<fs::path> FileOfThisProcess() {
  return WindowPlaceFile(Variable("XDG_CONFIG_HOME"), Variable("HOME"));
}

}  // namespace

std::string WindowPlaceText(const WindowPlace& place) {
  std::ostringstream text;
  // For example: "keyfox window 1\nx 100\ny 50\nwidth 960\nheight 720\nfullscreen 0\n".
  text << kHeader << "\nx " << place.x << "\ny " << place.y << "\nwidth " << place.width
       << "\nheight " << place.height << "\nfullscreen " << (place.fullScreen ? 1 : 0) << '\n';
  return text.str();
}

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
  const std::vector<std::string_view> lines = Lines(text);
  // Exactly six lines, the last ended by '\n'. Extra or missing lines reject the whole file.
  if (lines.size() != 6 || lines[0] != kHeader || !text.ends_with('\n')) return std::nullopt;
  const auto x = NumberAfter(lines[1], "x", -kLargestSide, kLargestSide);
  const auto y = NumberAfter(lines[2], "y", -kLargestSide, kLargestSide);
  const auto width = NumberAfter(lines[3], "width", kLeastWidth, kLargestSide);
  const auto height = NumberAfter(lines[4], "height", kLeastHeight, kLargestSide);
  const auto fullScreen = NumberAfter(lines[5], "fullscreen", 0, 1);
  if (!x || !y || !width || !height || !fullScreen) return std::nullopt;
  return WindowPlace{*x, *y, *width, *height, *fullScreen == 1};
}

bool FitsOnADisplay(const WindowPlace& place, std::span<const SDL_Rect> displays) {
  for (const SDL_Rect& display : displays) {
    if (Contains(display, place)) return true;
  }
  return false;
}

std::optional<fs::path> WindowPlaceFile(std::string_view xdgConfigHome, std::string_view home) {
  const fs::path configHome(xdgConfigHome);
  // An empty path is not absolute, so an unset variable falls through to HOME.
  if (configHome.is_absolute()) return configHome / "keyfox" / "window";
  const fs::path homeFolder(home);
  if (homeFolder.is_absolute()) return homeFolder / ".config" / "keyfox" / "window";
  return std::nullopt;
}

std::optional<WindowPlace> LoadWindowPlace(const fs::path& file,
                                           std::span<const SDL_Rect> displays) {
  // Only a plain file is read: the open of a pipe put in its place would otherwise wait for
  // a writer before the window ever opens.
  std::string text(kLongestFile + 1, '\0');
  try {
    ReadOnlyFile in(file);
    // The buffer is one byte longer than the limit, so reading kLongestFile + 1 bytes shows that
    // the file is too long.
    text.resize(in.Read({reinterpret_cast<std::uint8_t*>(text.data()), text.size()}));
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
  if (text.size() > kLongestFile) return std::nullopt;
  const auto place = ParseWindowPlace(text);
  if (!place || !FitsOnADisplay(*place, displays)) return std::nullopt;
  return place;
}

std::string SaveWindowPlace(const fs::path& file, const WindowPlace& place) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return "cannot make " + file.parent_path().string() + ": " + error.message();
  // Named for this process, so that two keyfox closing at once do not write into one file.
  fs::path partial = file;
  // For example, ".../window" becomes ".../window.4321.part", next to the file so that the rename
  // stays within one folder.
  partial += "." + std::to_string(getpid()) + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out << WindowPlaceText(place);
    out.close();
    // Checked after close, so an error met while flushing also counts.
    if (!out) {
      fs::remove(partial, error);
      return "cannot write " + partial.string();
    }
  }
  // Replaces an existing file, so the old place stays whole until the new one is complete.
  fs::rename(partial, file, error);
  if (error) {
    const std::string message =
        "cannot rename " + partial.string() + " to " + file.string() + ": " + error.message();
    // The message is built before remove reuses `error`, so the rename's cause is kept.
    fs::remove(partial, error);
    return message;
  }
  return {};
}

std::optional<WindowPlace> RememberedWindowPlace() {
  const auto file = FileOfThisProcess();
  if (!file) return std::nullopt;
  return LoadWindowPlace(*file, DisplayBounds());
}

void RememberWindowPlace(const WindowPlace& place) {
  const auto file = FileOfThisProcess();
  if (!file) return;
  const std::string error = SaveWindowPlace(*file, place);
  if (!error.empty())
    std::cerr << "keyfox: the window's place is not remembered: " << error << '\n';
}

}  // namespace keyfox
