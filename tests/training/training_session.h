#pragma once
// The program fixture with short ways to hear what was sent and to tell the analysis.

#include <iterator>
#include <string>
#include <string_view>

#include "support/morse_decode.h"
#include "support/program_test.h"

namespace keyfox::testing {

// The help lines of the screens whose tests run in word mode (F8 is off there), on rows
// 18 to 24.
inline void PlaceWordModeHelpLines(RowList& rows) {
  constexpr const char* kHelp[] = {"PRESS F1 TO END AND RECORD THIS EXERCISE (automatic when count reaches 100).",
                                   "PRESS F4 TO CHANGE SPACE MULTIPLIER FROM 1 TO 50. 3 is normal",
                                   "PRESS F5 TO HAVE CHARACTERS BEING SENT DISPLAYED",
                                   "PRESS F9 TO CHANGE WPM",
                                   "PRESS F10 TO CHANGE TONE",
                                   "PRESS F11 TO SEE MORSE CODE TABLE",
                                   "PRESS F12 TO RETURN TO MAIN SCREEN"};
  for (std::size_t i = 0; i < std::size(kHelp); ++i) rows[17 + i] = RowAt(4, kHelp[i]);
}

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
    for (const char c : group) EXPECT_NE(set.find(c), std::string_view::npos) << group << " from " << set;
  }
};

}  // namespace keyfox::testing
