// How long the sender works between two requests to the tone generator: the table
// lookup, the echo on the screen and the check for trapped function keys. On the real
// machine that work happens while the previous sound plays, so it must stay far below a
// millisecond or the code would get audible holes.
//
// The sender runs on the headless host with the echo on and the lesson screen's function
// keys live. The host stamps the clock as each request comes in and as it returns; the
// time in between two requests is the sender's own.

#include <algorithm>
#include <chrono>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

#include "morse/state/morse_table.h"
#include "morse/sender.h"
#include "platform/headless/headless_host.h"
#include "shell/top/screen_table.h"
#include "shell/base/keyfox.h"
#include "shell/base/navigation.h"
#include "training/lessons.h"

namespace {

using Clock = std::chrono::steady_clock;

class StampingHost : public keyfox::HeadlessHost {
 public:
  void PlayTone(double hz, double ticks) override {
    Arrived();
    HeadlessHost::PlayTone(hz, ticks);
    lastReturn_ = Clock::now();
  }
  void PlaySilence(double ticks) override {
    Arrived();
    HeadlessHost::PlaySilence(ticks);
    lastReturn_ = Clock::now();
  }
  void StartText() { lastReturn_.reset(); }
  void Reserve(std::size_t gaps) { gaps_.reserve(gaps); }
  const std::vector<double>& GapsMicroseconds() const { return gaps_; }

 private:
  void Arrived() {
    const auto now = Clock::now();
    if (lastReturn_)
      gaps_.push_back(std::chrono::duration<double, std::micro>(now - *lastReturn_).count());
  }
  std::optional<Clock::time_point> lastReturn_;
  std::vector<double> gaps_;
};

// 100 characters: letters, digits, punctuation and the blanks between groups of five,
// as a copy test or send mode hands them to the sender.
std::string BenchText() {
  const std::string characters = "EISH5TMO0ANWJ1RKCY?DBX/UVF$GQZ,LP.:;'\"(-)=2346789";
  std::string text;
  for (std::size_t i = 0; text.size() < 100; ++i) {
    text.push_back(characters[(i * 7) % characters.size()]);
    if (text.size() % 6 == 5 && text.size() < 100) text.push_back(' ');
  }
  return text;
}

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

int main() {
  using namespace keyfox;
  constexpr int kRounds = 2000;
  StampingHost host;
  Keyfox k(host, KeyfoxTables());
  BuildMorseTable(k.morseTable);
  k.settings.speed = 20;
  k.settings.tone = 1100;
  k.settings.spaceMultiplier = 3;
  k.settings.display = true;
  k.navState = nav::kRunLesson;
  k.test.lessonNumber = 1;
  EnableKeysForState(k);

  const std::string text = BenchText();
  host.Reserve(kRounds * 800);
  std::size_t requests = 0;
  const auto started = Clock::now();
  for (int round = 0; round < kRounds; ++round) {
    k.screen.Locate(13, 4);  // where the copy test leaves the cursor for the echo
    host.StartText();
    SendMorse(k, text);
    requests += host.TakeSounds().size();
  }
  const double totalMicros =
      std::chrono::duration<double, std::micro>(Clock::now() - started).count();

  const auto& gaps = host.GapsMicroseconds();
  double sum = 0;
  for (const double gap : gaps) sum += gap;
  std::printf("sender_bench: %d sends of a %zu-character text, %zu tone/silence requests each\n",
              kRounds, text.size(), requests / kRounds);
  std::printf("  sender's work between two requests (lookup, echo, trap check):\n");
  std::printf("    mean %.3f us   median %.3f us   99th percentile %.3f us   max %.3f us\n",
              sum / static_cast<double>(gaps.size()), Percentile(gaps, 0.5), Percentile(gaps, 0.99),
              *std::max_element(gaps.begin(), gaps.end()));
  const auto slow = std::count_if(gaps.begin(), gaps.end(), [](double gap) { return gap > 100; });
  std::printf(
      "    gaps above 100 us: %td of %zu (the machine's scheduler, not the sender, when rare)\n",
      slow, gaps.size());
  std::printf("  whole send, headless host included: %.3f us per request\n",
              totalMicros / static_cast<double>(requests));
  return 0;
}
