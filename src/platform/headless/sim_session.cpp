/*
 * Runs the program without a display and drives it through one-line text commands. Command splits
 * a line into a verb and the rest. Some verbs queue keys or waits on the host and give the program
 * a turn, some change host settings, and the rest read the screen or the host. The program runs on
 * its own thread, but only one side runs at a time: LetProgramRun hands over the turn and blocks
 * until Starved, called by the host, hands it back. Destruction sets shuttingDown_ and wakes the
 * program so that it unwinds before the join.
 */
#include "platform/headless/sim_session.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/cp437.h"
#include "platform/render.h"
#include "shell/keyfox.h"
#include "shell/program.h"

namespace keyfox {
namespace {

// Ends the program thread when the session closes while the program still waits.
struct SimShutdown {};

// Skips leading blanks, then takes the word up to the next blank and consumes that one blank. From
// "  F1  Esc" it returns "F1" and leaves " Esc". It returns an empty word once only blanks remain,
// which ends ParseKeyNames' loop.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const auto end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

// The whole text must be consumed, so "1.5s" fails, and an empty text fails in from_chars.
// Infinities and NaN are refused as well.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// The whole text must be digits; "-3" parses as -3, and each caller range-checks the result.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::string Fixed5(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  return buffer;
}

// "HH:MM:SS[.fff]" as seconds since midnight.
std::optional<double> ParseTimeOfDay(std::string_view text) {
  // Hours and minutes must be two digits; the seconds run to the end of the text as a real.
  // "12:30:05.25" gives 43200 + 1800 + 5.25 = 45005.25.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto hours = ParseInt(text.substr(0, 2));
  const auto minutes = ParseInt(text.substr(3, 2));
  const auto seconds = ParseNumber(text.substr(6));
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds < 0 || *seconds >= 60)
    return std::nullopt;
  return *hours * 3600.0 + *minutes * 60.0 + *seconds;
}

struct Date {
  int year, month, day;
};
// The day is only bounded to 1..31, the same for every month.
std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = ParseInt(text.substr(0, 4));
  const auto month = ParseInt(text.substr(5, 2));
  const auto day = ParseInt(text.substr(8, 2));
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  return Date{*year, *month, *day};
}

// All or nothing: one unknown name fails the whole list. An empty list fails too, so "key" with no
// names is an error.
std::optional<std::vector<Key>> ParseKeyNames(std::string_view names) {
  std::vector<Key> keys;
  for (auto name = NextWord(names); !name.empty(); name = NextWord(names)) {
    const auto key = KeyFromName(name);
    if (!key) return std::nullopt;
    keys.push_back(*key);
  }
  if (keys.empty()) return std::nullopt;
  return keys;
}

// Each byte becomes one ordinary key, blanks included, so "hi there" gives 8 keys.
std::vector<Key> KeysOfText(std::string_view text) {
  std::vector<Key> keys;
  for (const char ch : text) {
    // Character 0 cannot be typed as an ordinary key.
    if (ch != '\0') keys.push_back(Key::Char(static_cast<std::uint8_t>(ch)));
  }
  return keys;
}

// The text after "type ": everything after the first blank, blanks included.
std::string_view TypedText(std::string_view rest) { return rest; }

// Writes a binary PPM header for the graphics size, then 3 bytes per pixel taken from bits 16-23,
// 8-15 and 0-7; the top byte is dropped. Returns false if the file cannot be opened or a write
// fails.
bool WritePpm(const std::string& path, const std::vector<std::uint32_t>& pixels) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "P6\n" << kGraphicsWidth << ' ' << kGraphicsHeight << "\n255\n";
  for (const std::uint32_t pixel : pixels) {
    const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8), static_cast<char>(pixel)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

}  // namespace

// The starved callback is set before the thread starts, so the program's first read with no key
// hands the turn back. The final LetProgramRun runs the program up to that point before the first
// command arrives.
SimSession::SimSession() : state_(std::make_unique<Keyfox>(host_)) {
  host_.SetOnStarved([this] { Starved(); });
  program_ = std::thread([this] { ProgramThread(); });
  LetProgramRun();
}

// Setting programsTurn_ together with shuttingDown_ wakes the program whether it waits at the
// start of ProgramThread or inside Starved. Both places then see shuttingDown_ and leave, so join
// returns.
SimSession::~SimSession() {
  {
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    programsTurn_ = true;
  }
  turn_.notify_all();
  program_.join();
}

// Runs the program only after the first turn is handed over. When RunProgram returns or is unwound
// by SimShutdown, it sets ended_ and gives the turn back, waking a LetProgramRun that waits for
// it.
void SimSession::ProgramThread() {
  {
    std::unique_lock lock(mutex_);
    turn_.wait(lock, [this] { return programsTurn_; });
  }
  try {
    if (!shuttingDown_) RunProgram(*state_);
  } catch (const SimShutdown&) {
  }
  std::lock_guard lock(mutex_);
  ended_ = true;
  programsTurn_ = false;
  turn_.notify_all();
}

// Runs on the program thread. It gives up the turn, then sleeps until the driver hands it back. On
// shutdown it throws to unwind RunProgram out of its read.
void SimSession::Starved() {
  std::unique_lock lock(mutex_);
  programsTurn_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return programsTurn_; });
  if (shuttingDown_) throw SimShutdown{};
}

// Returns at once once the program has ended, since nothing would give the turn back. Otherwise it
// blocks the caller until the program starves or ends.
void SimSession::LetProgramRun() {
  std::unique_lock lock(mutex_);
  if (ended_) return;
  programsTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !programsTurn_; });
}

// Rows and columns are 1-based. Each row's CP437 bytes are converted to UTF-8 as one string, so a
// row may be longer than kScreenCols bytes.
std::vector<std::string> SimSession::ScreenRows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string bytes;
    for (int col = 1; col <= kScreenCols; ++col) bytes.push_back(static_cast<char>(state_->screen.At(row, col).ch));
    rows.push_back(Cp437ToUtf8(bytes));
  }
  return rows;
}

// Drops one trailing carriage return so lines ending in CR LF parse like plain ones.
std::string SimSession::Command(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  return RunCommand(verb, rest);
}

// Answers "ok", "ended" or a line starting with "error". The screen, tones and printout answers
// are several lines ending with a line ".".
std::string SimSession::RunCommand(std::string_view verb, std::string_view rest) {
  const Screen& screen = state_->screen;
  auto runProgram = [this]() -> std::string {
    LetProgramRun();
    return ended_ ? "ended" : "ok";
  };
  auto queueKeys = [this](const std::vector<Key>& keys, double delay) {
    for (const Key key : keys) host_.QueueKey(key, delay);
  };

  if (verb == "type") {
    if (ended_) return "ended";
    // NextWord consumed only the first blank after the verb, so "type  a" types a blank and then
    // "a".
    queueKeys(KeysOfText(TypedText(rest)), 0);
    return runProgram();
  }
  if (verb == "key") {
    // A bad name is reported before the ended check, so it is an error even after the program has
    // ended.
    const auto keys = ParseKeyNames(rest);
    if (!keys) return "error unknown key name";
    if (ended_) return "ended";
    queueKeys(*keys, 0);
    return runProgram();
  }
  if (verb == "after") {
    // Every key is queued with the same delay passed to QueueKey. "after 2.5 key F1 Enter" queues
    // F1 and Enter, each with 2.5.
    const auto seconds = ParseNumber(NextWord(rest));
    if (!seconds || *seconds < 0) return "error after needs SECONDS type TEXT or SECONDS key NAME ...";
    const std::string_view how = NextWord(rest);
    std::vector<Key> keys;
    if (how == "type") {
      keys = KeysOfText(rest);
    } else if (how == "key") {
      const auto named = ParseKeyNames(rest);
      if (!named) return "error unknown key name";
      keys = *named;
    } else {
      return "error after needs SECONDS type TEXT or SECONDS key NAME ...";
    }
    if (ended_) return "ended";
    queueKeys(keys, *seconds);
    return runProgram();
  }
  if (verb == "wait") {
    const auto seconds = ParseNumber(NextWord(rest));
    // Takes exactly one non-negative number; any further word is an error.
    if (!seconds || *seconds < 0 || !NextWord(rest).empty()) return "error wait needs SECONDS";
    if (ended_) return "ended";
    host_.Wait(*seconds);
    return runProgram();
  }
  if (verb == "screen") {
    std::string answer;
    for (const auto& row : ScreenRows()) answer += row + "\n";
    return answer + ".";
  }
  if (verb == "cell") {
    const auto row = ParseInt(NextWord(rest));
    const auto col = ParseInt(NextWord(rest));
    if (!row || !col || *row < 1 || *row > kScreenRows || *col < 1 || *col > kScreenCols)
      return "error cell needs ROW 1-25 and COL 1-80";
    const Cell& cell = screen.At(*row, *col);
    // Four numbers: character code, foreground, background and blink as 1 or 0, such as "65 7 0
    // 0".
    return std::to_string(cell.ch) + " " + std::to_string(cell.Foreground()) + " " +
           std::to_string(cell.Background()) + " " + (cell.Blink() ? "1" : "0");
  }
  if (verb == "cursor") {
    // The cursor the user sees; line output moves it along with its own position.
    const CursorPosition cursor = screen.DisplayedCursor();
    // Answers row, column, "visible" or "hidden", then the cursor shape's start and stop.
    return std::to_string(cursor.row) + " " + std::to_string(cursor.col) + " " +
           (screen.CursorVisible() ? "visible" : "hidden") + " " + std::to_string(screen.Shape().start) + " " +
           std::to_string(screen.Shape().stop);
  }
  if (verb == "mode") return screen.Mode() == DisplayMode::kText ? "text" : "graphics";
  if (verb == "palette") {
    std::string answer;
    for (const auto value : screen.Palette()) answer += (answer.empty() ? "" : " ") + std::to_string(value);
    return answer;
  }
  if (verb == "tones") {
    std::string answer;
    // One line per sound: start in ticks, "tone" with its hz or "silence", then its length in
    // ticks, each to five decimals.
    for (const auto& sound : host_.TakeSounds()) {
      answer += Fixed5(sound.startTicks) + (sound.isTone ? " tone " + Fixed5(sound.hz) : std::string(" silence")) +
                " " + Fixed5(sound.ticks) + "\n";
    }
    return answer + ".";
  }
  if (verb == "clock") {
    const auto time = ParseTimeOfDay(NextWord(rest));
    const std::string_view dateText = NextWord(rest);
    // The date is optional: a missing one keeps the host's date, while a malformed one is an
    // error. The date is set before the time.
    const auto date = dateText.empty() ? std::optional<Date>{} : ParseDate(dateText);
    if (!time || (!dateText.empty() && !date)) return "error clock needs HH:MM:SS[.fff] [YYYY-MM-DD]";
    if (date) host_.SetDate(date->year, date->month, date->day);
    host_.SetTimeOfDay(*time);
    return "ok";
  }
  if (verb == "printer") {
    const std::string_view how = NextWord(rest);
    if (how == "ready") {
      host_.SetPrinterStatus(PrinterStatus::kReady);
    } else if (how == "off") {
      host_.SetPrinterStatus(PrinterStatus::kNotReady);
    } else if (how == "nopaper") {
      host_.SetPrinterStatus(PrinterStatus::kOutOfPaper);
    } else if (how == "fault") {
      host_.SetPrinterStatus(PrinterStatus::kOtherError);
    } else {
      return "error printer needs ready, off, nopaper or fault";
    }
    return "ok";
  }
  if (verb == "textmemory") {
    const std::string_view text = NextWord(rest);
    std::int64_t bytes = 0;
    // Parsed as a 64-bit count; a negative count or a further word is an error.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || bytes < 0 || !rest.empty())
      return "error textmemory needs BYTES";
    host_.SetFreeTextMemory(bytes);
    return "ok";
  }
  if (verb == "printout") {
    std::string answer;
    for (const auto& printed : host_.TakePrintout()) answer += Cp437ToUtf8(printed) + "\n";
    return answer + ".";
  }
  if (verb == "image") {
    // The whole rest is the path, so it may contain blanks.
    const std::string path(rest);
    if (path.empty()) return "error image needs FILE";
    if (!WritePpm(path, RenderScreen(screen))) return "error cannot write " + path;
    return "ok";
  }
  if (verb == "quit") {
    // Only sets quit_. The program thread keeps waiting until the session is destroyed.
    quit_ = true;
    return "ok";
  }
  // A blank line gives an empty verb, which has its own error.
  return verb.empty() ? "error empty command" : "error unknown command " + std::string(verb);
}

}  // namespace keyfox
