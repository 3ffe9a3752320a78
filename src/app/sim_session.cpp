/*
 * Runs Keyfox on the headless host on a thread of its own and answers the runner's line commands.
 * Command splits a line at " ; ", looks each part up in kCommands, and either answers at once from
 * the waiting program's state or gathers the part's keys and waits into a LineInput. Only when
 * every part is accepted is that input queued on the host and the program given a turn. The turn
 * passes through programsTurn_ under mutex_: LetProgramRun sets it and waits for it to clear, and
 * Starved clears it and waits for it to be set again, so the two threads take turns.
 */
#include "app/sim_session.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>

#include "platform/cp437.h"
#include "platform/render.h"
#include "shell/base/keyfox.h"
#include "shell/top/program.h"
#include "shell/top/screen_table.h"

namespace keyfox {
namespace {

// Ends the program thread when the session closes while the program still waits.
struct SimShutdown {};

// Takes the first word off rest, skipping leading blanks, and leaves rest just after the one blank
// that ends the word, so further blanks stay in it: for "type  hi" the word is "type" and rest is
// " hi". An empty word means nothing was left.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const auto end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  return word;
}

// The whole text must be a decimal number; a blank, a plus sign or trailing text is refused.
// from_chars also reads "inf" and "nan", which the isfinite check turns away.
std::optional<double> ParseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The whole text must be an int in range; negative values pass here and are left to each caller's
// own bounds.
std::optional<int> ParseInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Five decimals, as the tones answer prints every number: 18.2 becomes "18.20000".
std::string Fixed5(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.5f", value);
  return buffer;
}

// "HH:MM:SS[.fff]" as seconds since midnight.
std::optional<double> ParseTimeOfDay(std::string_view text) {
  // Fixed places for the two colons, then a seconds part of any length: "07:30:15.25" gives 7*3600
  // + 30*60 + 15.25 = 27015.25.
  if (text.size() < 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
  const auto hours = ParseInt(text.substr(0, 2));
  const auto minutes = ParseInt(text.substr(3, 2));
  const auto seconds = ParseNumber(text.substr(6));
  if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds < 0 ||
      *seconds >= 60)
    return std::nullopt;
  return *hours * 3600.0 + *minutes * 60.0 + *seconds;
}

struct Date {
  int year, month, day;
};
// The layout YYYY-MM-DD and the ranges month 1-12 and day 1-31 are checked here.
std::optional<Date> ParseDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto year = ParseInt(text.substr(0, 4));
  const auto month = ParseInt(text.substr(5, 2));
  const auto day = ParseInt(text.substr(8, 2));
  if (!year || !month || !day || *month < 1 || *month > 12 || *day < 1 || *day > 31)
    return std::nullopt;
  return Date{*year, *month, *day};
}

// Every word must name a key; one unknown name, or no name at all, refuses the whole list, so none
// of it is pressed.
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

// Each byte of the text is one key, so a UTF-8 character beyond ASCII becomes several keys with
// codes 128-255.
std::vector<Key> KeysOfText(std::string_view text) {
  std::vector<Key> keys;
  for (const char ch : text) {
    // Character 0 cannot be typed as an ordinary key.
    if (ch != '\0') keys.push_back(Key::Char(static_cast<std::uint8_t>(ch)));
  }
  return keys;
}

// Binary PPM: a text header with the graphics size and the maximum 255, then three bytes for each
// pixel taken from 0xRRGGBB with the top byte dropped, so 0x00FF8000 is written FF 80 00. The
// stream's state after the last write decides the result, so a write that fails midway answers
// false.
bool WritePpm(const std::string& path, const std::vector<std::uint32_t>& pixels) {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << "P6\n" << kGraphicsWidth << ' ' << kGraphicsHeight << "\n255\n";
  for (const std::uint32_t pixel : pixels) {
    const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                         static_cast<char>(pixel)};
    out.write(rgb, 3);
  }
  return static_cast<bool>(out);
}

// ---- the commands ----

// No line may let more than a day of virtual time pass: the runner answers only when
// the program has lived through all of it.
constexpr double kMaxLineSeconds = 86400;
// How much later a second press of a function key comes when a line presses it twice at
// the same moment.
constexpr double kRepeatPressGapSeconds = 0.001;
// Joins the commands of one line that feed the program together.
constexpr std::string_view kJoin = " ; ";

constexpr std::string_view kAfterUsage =
    "error after needs SECONDS type TEXT or SECONDS key NAME ...";
constexpr std::string_view kTooLong = "error a line may let at most 86400 seconds (one day) pass";

// The keys and waits one line gives the program, gathered in full before any of it is
// queued, so that a refused part leaves everything as it was. Times count from the
// start of the line.
class LineInput {
 public:
  // Input from now on comes this much later. False when the line would then let more
  // than a day pass.
  [[nodiscard]] bool Advance(double seconds) {
    // The limit counts from the start of the line: "wait 50000 ; wait 50000" reaches 100000 on its
    // second part and the whole line is refused.
    if (at_s_ + seconds > kMaxLineSeconds) return false;
    at_s_ += seconds;
    // Only time that really passes starts a new moment; "after 0" stays in the same moment, so a
    // function key pressed again there still gets the 1 ms gap.
    if (seconds > 0) pressedAtThisMoment_.reset();
    return true;
  }

  void Press(const std::vector<Key>& keys) {
    for (const Key key : keys) Press(key);
  }

  // The program lives through the line at least up to its present moment.
  void WaitUntilHere() { waitUntil_s_ = std::max(waitUntil_s_, at_s_); }

  // Keys go to the host with their times counted from the start of the line, then the host gets
  // the latest moment a wait reached, which is 0 when the line has no wait.
  void QueueOn(HeadlessHost& host) const {
    for (const auto& press : presses_) host.QueueKey(press.key, press.at_s);
    host.Wait(waitUntil_s_);
  }

 private:
  struct TimedKey {
    Key key;
    double at_s;
  };

  void Press(Key key) {
    if (const auto functionKey = FunctionKeyOf(key)) {
      const auto number = KeyNumber(*functionKey);
      // The program remembers one press of a function key between two looks at the
      // keyboard, so a second press at the same moment would be lost; it comes a moment
      // later, the way a quick second press does.
      if (pressedAtThisMoment_.test(static_cast<std::size_t>(number))) {
        // For "key F1 F1" the first F1 goes at 0 and the second at 0.001; clearing the set makes
        // every function key free again at that new moment.
        at_s_ += kRepeatPressGapSeconds;
        pressedAtThisMoment_.reset();
      }
      pressedAtThisMoment_.set(static_cast<std::size_t>(number));
    }
    presses_.push_back({key, at_s_});
  }

  std::vector<TimedKey> presses_;
  // The line's present moment in seconds from its start; Advance and the repeat gap move it
  // forward, never back.
  double at_s_ = 0;
  // The latest moment a wait reached; QueueOn hands it to the host.
  double waitUntil_s_ = 0;
  std::bitset<13> pressedAtThisMoment_;  // by function key number 1..12
};

// What the commands that answer at once may look at and change.
struct Inspection {
  SimSession& session;
  // The session's quit_ flag, set by quit and read through QuitRequested once the answer is
  // printed.
  bool& quitRequested;
};

// An error answer, or nothing when the command's input was added to the line.
using Refusal = std::optional<std::string>;

// A command either feeds the program (it adds to the line's input, may be joined with
// others by " ; ", and the program runs once the whole line is in) or answers at once.
struct CommandSpec {
  std::string_view name;
  // Shown after the name by help; empty for commands that take no arguments.
  std::string_view arguments;
  std::string_view help;
  // Exactly one of feed and answer is set in each kCommands entry; Command calls answer when it is
  // set and feed otherwise.
  Refusal (*feed)(std::string_view arguments, LineInput& line) = nullptr;
  std::string (*answer)(std::string_view arguments, Inspection& inspection) = nullptr;
};

// Zero is allowed; negative, empty or non-numeric text is refused.
std::optional<double> ParseSeconds(std::string_view text) {
  const auto seconds = ParseNumber(text);
  if (!seconds || *seconds < 0) return std::nullopt;
  return seconds;
}

// Never refuses: every character of the rest of the part is typed, blanks included, and an empty
// rest types nothing.
Refusal FeedType(std::string_view text, LineInput& line) {
  line.Press(KeysOfText(text));
  return std::nullopt;
}

Refusal FeedKey(std::string_view names, LineInput& line) {
  const auto keys = ParseKeyNames(names);
  if (!keys) return "error unknown key name";
  line.Press(*keys);
  return std::nullopt;
}

Refusal FeedAfter(std::string_view arguments, LineInput& line) {
  const auto seconds = ParseSeconds(NextWord(arguments));
  const std::string_view how = NextWord(arguments);
  if (!seconds || (how != "type" && how != "key")) return std::string(kAfterUsage);
  if (!line.Advance(*seconds)) return std::string(kTooLong);
  return how == "type" ? FeedType(arguments, line) : FeedKey(arguments, line);
}

// Unlike after, wait also raises the moment the program must reach, so a line ending in "wait 5"
// runs the program 5 seconds past its last key even with no key after it.
Refusal FeedWait(std::string_view arguments, LineInput& line) {
  const auto seconds = ParseSeconds(NextWord(arguments));
  if (!seconds || !NextWord(arguments).empty()) return "error wait needs SECONDS";
  if (!line.Advance(*seconds)) return std::string(kTooLong);
  line.WaitUntilHere();
  return std::nullopt;
}

// One row a line, then the "." line that ends every multi-line answer.
std::string AnswerScreen(std::string_view, Inspection& inspection) {
  std::string answer;
  for (const auto& row : inspection.session.ScreenRows()) answer += row + "\n";
  return answer + ".";
}

// Rows and columns count from 1 and further words are ignored. The answer is four numbers, e.g.
// "65 7 0 0" for an A with foreground 7 on background 0, not blinking.
std::string AnswerCell(std::string_view arguments, Inspection& inspection) {
  const auto row = ParseInt(NextWord(arguments));
  const auto col = ParseInt(NextWord(arguments));
  if (!row || !col || *row < 1 || *row > kScreenRows || *col < 1 || *col > kScreenCols)
    return "error cell needs ROW 1-25 and COL 1-80";
  const Cell& cell = inspection.session.State().screen.At(*row, *col);
  return std::to_string(cell.ch) + " " + std::to_string(cell.Foreground()) + " " +
         std::to_string(cell.Background()) + " " + (cell.Blink() ? "1" : "0");
}

std::string AnswerCursor(std::string_view, Inspection& inspection) {
  // The cursor the user sees; line output moves it along with its own position.
  const Screen& screen = inspection.session.State().screen;
  const CursorPosition cursor = screen.DisplayedCursor();
  return std::to_string(cursor.row) + " " + std::to_string(cursor.col) + " " +
         (screen.CursorVisible() ? "visible" : "hidden") + " " +
         std::to_string(screen.Shape().start) + " " + std::to_string(screen.Shape().stop);
}

std::string AnswerMode(std::string_view, Inspection& inspection) {
  return inspection.session.State().screen.Mode() == DisplayMode::kText ? "text" : "graphics";
}

// Entries joined by single blanks, with none before the first.
std::string AnswerPalette(std::string_view, Inspection& inspection) {
  std::string answer;
  for (const auto value : inspection.session.State().screen.Palette())
    answer += (answer.empty() ? "" : " ") + std::to_string(value);
  return answer;
}

// TakeSounds hands over the sounds gathered since its last call, so each sound is answered once:
// start tick, "tone" with its frequency or "silence", then length, each with five decimals.
std::string AnswerTones(std::string_view, Inspection& inspection) {
  std::string answer;
  for (const auto& sound : inspection.session.Host().TakeSounds()) {
    answer += Fixed5(sound.startTicks) +
              (sound.isTone ? " tone " + Fixed5(sound.hz) : std::string(" silence")) + " " +
              Fixed5(sound.ticks) + "\n";
  }
  return answer + ".";
}

// A time alone keeps the host's date; a date word that does not parse refuses the command before
// anything is set. A given date is set before the time of day.
std::string AnswerClock(std::string_view arguments, Inspection& inspection) {
  const auto time = ParseTimeOfDay(NextWord(arguments));
  const std::string_view dateText = NextWord(arguments);
  const auto date = dateText.empty() ? std::optional<Date>{} : ParseDate(dateText);
  if (!time || (!dateText.empty() && !date)) return "error clock needs HH:MM:SS[.fff] [YYYY-MM-DD]";
  HeadlessHost& host = inspection.session.Host();
  if (date) host.SetDate(date->year, date->month, date->day);
  host.SetTimeOfDay(*time);
  return "ok";
}

// The word must match a name exactly; any other word, or none, leaves the printer status as it
// was, and words after it are ignored.
std::string AnswerPrinter(std::string_view arguments, Inspection& inspection) {
  struct NamedStatus {
    std::string_view name;
    PrinterStatus status;
  };
  static constexpr std::array kStatuses{NamedStatus{"ready", PrinterStatus::kReady},
                                        NamedStatus{"off", PrinterStatus::kNotReady},
                                        NamedStatus{"nopaper", PrinterStatus::kOutOfPaper},
                                        NamedStatus{"none", PrinterStatus::kNoPrinter},
                                        NamedStatus{"fault", PrinterStatus::kOtherError}};
  const std::string_view how = NextWord(arguments);
  for (const auto& named : kStatuses) {
    if (named.name != how) continue;
    inspection.session.Host().SetPrinterStatus(named.status);
    return "ok";
  }
  return "error printer needs ready, off, nopaper, none or fault";
}

// Read as a 64-bit count so sizes beyond the int range work; a negative value or anything after it
// is refused.
std::string AnswerTextMemory(std::string_view arguments, Inspection& inspection) {
  const std::string_view text = NextWord(arguments);
  std::int64_t bytes = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), bytes);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || bytes < 0 ||
      !arguments.empty())
    return "error textmemory needs BYTES";
  inspection.session.Host().SetFreeTextMemory(bytes);
  return "ok";
}

std::string AnswerPrintout(std::string_view, Inspection& inspection) {
  std::string answer;
  for (const auto& printed : inspection.session.Host().TakePrintout())
    answer += Cp437ToUtf8(printed) + "\n";
  return answer + ".";
}

// The rest of the part, blanks included, is the file name, so "image my shot.ppm" writes "my
// shot.ppm".
std::string AnswerImage(std::string_view arguments, Inspection& inspection) {
  const std::string path(arguments);
  if (path.empty()) return "error image needs FILE";
  if (!WritePpm(path, RenderScreen(inspection.session.State().screen)))
    return "error cannot write " + path;
  return "ok";
}

// Only marks the request; the runner's loop reads QuitRequested after printing this answer and
// stops.
std::string AnswerQuit(std::string_view, Inspection& inspection) {
  inspection.quitRequested = true;
  return "ok";
}

// Declared ahead because kCommands names it and its body walks kCommands.
std::string AnswerHelp(std::string_view, Inspection&);

// Help lists the commands in this order; FindCommand takes the first entry whose name matches.
constexpr std::array kCommands{
    CommandSpec{
        "type", "TEXT",
        "types TEXT, every character after the blank that follows \"type\", blanks included (to type "
        "\" ; \" use key Space #59 Space)",
        FeedType},
    CommandSpec{
        "key", "NAME ...",
        "presses the keys in order: F1-F12, Enter, Esc, Backspace, Tab, Space, Up, Down, Left, Right, "
        "PgUp, PgDn, Home, End, Ins, Del, or #N for character N (1-255); a function key named twice for "
        "one moment is pressed again 1 ms later, so that no press is lost",
        FeedKey},
    CommandSpec{
        "after", "SECONDS type TEXT | SECONDS key NAME ...",
        "the same input SECONDS (0 to 86400) of virtual time after the line's previous input, or after "
        "the start of the line",
        FeedAfter},
    CommandSpec{
        "wait", "SECONDS",
        "lets SECONDS (0 to 86400) of virtual time pass from the line's previous input; later input in "
        "the line comes after it",
        FeedWait},
    CommandSpec{"screen", "", "the 25 text rows as UTF-8, then \".\"", nullptr, AnswerScreen},
    CommandSpec{"cell", "ROW COL",
                "character code, colour, background and blink (0 or 1) of one cell", nullptr,
                AnswerCell},
    CommandSpec{"cursor", "",
                "row, column, \"visible\" or \"hidden\", first and last scan line of its shape",
                nullptr, AnswerCursor},
    CommandSpec{"mode", "", "\"text\" or \"graphics\"", nullptr, AnswerMode},
    CommandSpec{"palette", "", "the 16 palette entries", nullptr, AnswerPalette},
    CommandSpec{
        "tones", "",
        "every tone and silence requested since the last \"tones\", one a line: start tick, then "
        "\"tone HZ\" or \"silence\", then length in ticks; then \".\". Requests are kept until they are "
        "read, so a long run that never reads them keeps them all in memory",
        nullptr, AnswerTones},
    CommandSpec{"clock", "HH:MM:SS[.fff] [YYYY-MM-DD]",
                "sets the time of day, and the date when given", nullptr, AnswerClock},
    CommandSpec{"printer", "ready|off|nopaper|none|fault", "sets what the printer reports", nullptr,
                AnswerPrinter},
    CommandSpec{"textmemory", "BYTES", "sets the free text memory the host reports", nullptr,
                AnswerTextMemory},
    CommandSpec{"printout", "", "the lines printed since the last \"printout\", then \".\"",
                nullptr, AnswerPrintout},
    CommandSpec{"image", "FILE", "writes the 640x350 display to FILE as a binary PPM", nullptr,
                AnswerImage},
    CommandSpec{"help", "", "this list, then \".\"", nullptr, AnswerHelp},
    CommandSpec{"quit", "", "ends the runner", nullptr, AnswerQuit},
};

// Exact, case-sensitive match on the name; null for an unknown or empty name.
const CommandSpec* FindCommand(std::string_view name) {
  const auto found = std::ranges::find(kCommands, name, &CommandSpec::name);
  return found == kCommands.end() ? nullptr : &*found;
}

// Each command gets its usage line, then its help indented by four blanks.
std::string AnswerHelp(std::string_view, Inspection&) {
  std::string answer;
  for (const CommandSpec& command : kCommands) {
    std::string usage(command.name);
    if (!command.arguments.empty()) usage += " " + std::string(command.arguments);
    answer += usage + "\n    " + std::string(command.help) + "\n";
  }
  answer +=
      "Commands that feed the program (type, key, after, wait) answer \"ok\", or \"ended\" once the program "
      "has ended, after it has run until it waits for a key with nothing left to happen. Several of them may "
      "be joined on one line with \" ; \": the whole line is queued before the program runs, and the line "
      "gets one answer when the program has run through all of it.\n";
  return answer + ".";
}

std::string UnknownCommand(std::string_view name) {
  // An empty name comes from a blank line or an empty part, such as the end of "type a ; ".
  return name.empty() ? "error empty command" : "error unknown command " + std::string(name);
}

// Splits only at blank, semicolon, blank: "type a;b" stays one part and types "a;b", while "type a
// ; wait 1" gives "type a" and "wait 1". A line without the joiner is one part.
std::vector<std::string_view> SplitJoined(std::string_view line) {
  std::vector<std::string_view> parts;
  for (auto at = line.find(kJoin); at != std::string_view::npos; at = line.find(kJoin)) {
    parts.push_back(line.substr(0, at));
    line.remove_prefix(at + kJoin.size());
  }
  parts.push_back(line);
  return parts;
}

}  // namespace

// host_ is declared before state_, so it exists when Keyfox is built on it. The starved hook is
// set before the thread starts, and LetProgramRun then runs the program to its first wait before
// the constructor returns.
SimSession::SimSession() : state_(std::make_unique<Keyfox>(host_, KeyfoxTables())) {
  host_.SetOnStarved([this] { Starved(); });
  program_ = std::thread([this] { ProgramThread(); });
  LetProgramRun();
}

// Waking the program thread with shuttingDown_ set makes Starved throw SimShutdown, which unwinds
// RunProgram; a thread still before its first turn skips the program. Either way the thread ends,
// so join returns.
SimSession::~SimSession() {
  {
    std::lock_guard lock(mutex_);
    shuttingDown_ = true;
    programsTurn_ = true;
  }
  turn_.notify_all();
  program_.join();
}

// Waits for its first turn, runs the program until it returns or is shut down, then marks the
// session ended and hands the turn back so that a waiting LetProgramRun returns.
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

// Called by the host on the program thread when it has nothing left to give the program: the turn
// goes back to the caller, and this blocks until the next LetProgramRun or the destructor.
void SimSession::Starved() {
  std::unique_lock lock(mutex_);
  programsTurn_ = false;
  turn_.notify_all();
  turn_.wait(lock, [this] { return programsTurn_; });
  if (shuttingDown_) throw SimShutdown{};
}

void SimSession::LetProgramRun() {
  std::unique_lock lock(mutex_);
  // Once the program has ended no thread would clear programsTurn_, so giving it a turn would wait
  // forever.
  if (ended_) return;
  programsTurn_ = true;
  turn_.notify_all();
  turn_.wait(lock, [this] { return !programsTurn_; });
}

// Rows and columns from 1, as Screen::At takes them; each row's kScreenCols byte codes are turned
// from code page 437 into UTF-8.
std::vector<std::string> SimSession::ScreenRows() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= kScreenRows; ++row) {
    std::string bytes;
    for (int col = 1; col <= kScreenCols; ++col)
      bytes.push_back(static_cast<char>(state_->screen.At(row, col).ch));
    rows.push_back(Cp437ToUtf8(bytes));
  }
  return rows;
}

std::string SimSession::Command(std::string_view line) {
  // Lines with CRLF ends keep no carriage return in their last argument.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> parts = SplitJoined(line);

  // All parts are read into this local input first; any refusal returns before QueueOn, so a
  // refused line queues nothing and the program does not run.
  LineInput input;
  for (std::string_view arguments : parts) {
    const std::string_view name = NextWord(arguments);
    const CommandSpec* command = FindCommand(name);
    if (command == nullptr) return UnknownCommand(name);
    if (command->answer != nullptr) {
      // Checked part by part, so "type a ; screen" is refused at screen even though type was read
      // first, and nothing is queued.
      if (parts.size() > 1) return "error " + std::string(name) + " cannot be joined with \" ; \"";
      Inspection inspection{*this, quit_};
      return command->answer(arguments, inspection);
    }
    if (auto refusal = command->feed(arguments, input)) return *std::move(refusal);
  }
  // A program that has ended takes no more input; the line is accepted but nothing is queued.
  if (ended_) return "ended";
  input.QueueOn(host_);
  LetProgramRun();
  // The program may end while running through this line, which turns the answer into "ended".
  return ended_ ? "ended" : "ok";
}

}  // namespace keyfox
