#pragma once
// The program fixture with short ways to hear what was sent and to tell the analysis.

#include <string>
#include <string_view>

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

  // Every character of the group is one of the set.
  void ExpectAllFrom(const std::string& group, std::string_view set) {
    for (const char c : group)
      EXPECT_NE(set.find(c), std::string_view::npos) << group << " from " << set;
  }
};

}  // namespace keyfox::testing
