#pragma once
// The program fixture with short ways to hear what was sent and to tell the analysis.

#include <string>

#include "support/morse_decode.h"
#include "support/program_test.h"

namespace keyfox::testing {

class TrainingSession : public ProgramTest {
 protected:
  // What was sent since the last look, read back from the tone record at 20 WPM.
  std::string Heard() { return DecodeMorse(sim->Host().TakeSounds(), DitTicks(20)); }

  bool AnalysisShown() const { return At(1).find("CODE COPY ANALYSIS") != std::string::npos; }
};

}  // namespace keyfox::testing
