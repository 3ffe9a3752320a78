#pragma once
// The program fixture with short ways to hear what was sent and to tell the analysis.

#include <string>
#include <string_view>

#include "platform/key_queue.h"
#include "support/expected_screens.h"
#include "support/morse_decode.h"
#include "support/program_test.h"

namespace keyfox::testing {

class TrainingSession : public ProgramTest {
 protected:
  // What was sent since the last look, read back from the tone record at 20 WPM.
  std::string Heard() { return DecodeMorse(sim->Host().TakeSounds(), DitTicks(20)); }

  bool AnalysisShown() const { return At(1).find("CODE COPY ANALYSIS") != std::string::npos; }

  // The characters at a time, as the two digits the prompt takes ("05").
  void TypeGroupSize(int groupSize) {
    Run("type " + std::string(groupSize < 10 ? "0" : "") + std::to_string(groupSize));
  }

  // Types the text in runs of as many keys as the keyboard buffer holds, each run read
  // before the next comes, as a typist's keys come one after the other (keys pressed at one
  // moment beyond what the buffer holds are lost, as on the PC).
  void TypeInRuns(const std::string& text) {
    for (std::size_t at = 0; at < text.size(); at += KeyQueue::kCapacity)
      Run("type " + text.substr(at, KeyQueue::kCapacity));
  }

  // Every character of the group is one of the set.
  void ExpectAllFrom(const std::string& group, std::string_view set) {
    for (const char c : group)
      EXPECT_NE(set.find(c), std::string_view::npos) << group << " from " << set;
  }
};

}  // namespace keyfox::testing
