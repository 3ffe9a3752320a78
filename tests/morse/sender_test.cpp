// The sender's sounds as the headless host records them, to the exact single-precision
// durations; when speed, tone and spacing are read; the echo, the characters-sent count,
// and the logo flash.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "morse/sender.h"
#include "morse_fixture.h"
#include "support/sound.h"

namespace keyfox {
namespace {

using testing::AppendElements;
using testing::Dit;
using testing::RowAt;
using testing::Silence;
using testing::Sound;
using testing::Spelled;
using testing::Tone;

class Sender : public testing::MorseFixture {
 protected:
  std::vector<Sound> Sent(std::string_view text) {
    SendMorse(k, text);
    return TakeSounds();
  }
  std::vector<Sound> TakeSounds() { return testing::Shapes(host.TakeSounds()); }
};

TEST_F(Sender, LetterEAtTwentyWpmWithMultiplierThree) {
  const auto requests = [&] {
    SendMorse(k, "E");
    return host.TakeSounds();
  }();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_TRUE(requests[0].isTone);
  EXPECT_EQ(requests[0].hz, 1100);
  EXPECT_NEAR(requests[0].ticks, 0.90909, 0.000005);
  EXPECT_FALSE(requests[1].isTone);
  EXPECT_NEAR(requests[1].ticks, 0.90909, 0.000005);
  EXPECT_FALSE(requests[2].isTone);
  EXPECT_NEAR(requests[2].ticks, 2.72727, 0.000005);
  // Exactly the single-precision values, one after the other without pause.
  EXPECT_EQ(requests[0].ticks, static_cast<double>(18.1818f / 20.0f));
  EXPECT_EQ(requests[2].ticks, static_cast<double>(3.0f * (18.1818f / 20.0f)));
  EXPECT_EQ(requests[0].startTicks, 0);
  EXPECT_EQ(requests[1].startTicks, requests[0].ticks);
  EXPECT_EQ(requests[2].startTicks, requests[1].startTicks + requests[1].ticks);
  EXPECT_NEAR(requests[2].startTicks + requests[2].ticks, 4.54545, 0.00001);
  // It returns as the closing gap starts, without waiting for its end.
  EXPECT_EQ(host.NowTicks(), requests[2].startTicks);
}

TEST_F(Sender, DitLengthIsReadFromTheSpeedAtTheStartOfEachSend) {
  struct Case {
    int wpm;
    double dit;
  };
  for (const Case c : {Case{5, 3.63636}, Case{20, 0.90909}, Case{50, 0.363636}}) {
    k.settings.speed = static_cast<std::int16_t>(c.wpm);
    EXPECT_EQ(Sent("T"), Spelled({"_"}, Dit(c.wpm))) << c.wpm;
    EXPECT_NEAR(k.ditLength_ticks, c.dit, 0.000005) << c.wpm;
    EXPECT_EQ(k.ditLength_ticks, 18.1818f / static_cast<float>(c.wpm));
    EXPECT_EQ(k.dahLength_ticks, 3 * k.ditLength_ticks);
  }
}

TEST_F(Sender, SosIsThreeLettersWithCharacterGaps) {
  EXPECT_EQ(Sent("SOS"), Spelled({"...", "___", "..."}, Dit(20)));
}

TEST_F(Sender, ABlankIsAWordGapOfFiveDits) {
  std::vector<Sound> expected = Spelled({"."}, Dit(20));
  expected.push_back(Silence(5 * Dit(20)));
  const auto e = Spelled({"."}, Dit(20));
  expected.insert(expected.end(), e.begin(), e.end());
  EXPECT_EQ(Sent("E E"), expected);
  EXPECT_EQ(Sent(" "), std::vector<Sound>{Silence(5 * Dit(20))});
}

TEST_F(Sender, SoundsAlikeCharacters) {
  EXPECT_EQ(Sent("("), Sent(")"));
  EXPECT_EQ(Sent("a"), Sent("A"));
  EXPECT_EQ(Sent("z"), Spelled({"__.."}, Dit(20)));
}

TEST_F(Sender, CodesAbove126AreSkippedAndEmptyPatternsGiveOnlyTheGap) {
  EXPECT_EQ(Sent("E\x7F\x80\xFF"
                 "E"),
            Sent("EE"));
  EXPECT_EQ(Sent("!"), std::vector<Sound>{Silence(3 * Dit(20))});
  EXPECT_EQ(Sent("E!E"), Spelled({".", "", "."}, Dit(20)));
  EXPECT_TRUE(Sent("").empty());
}

TEST_F(Sender, CountsEveryCharacterGiven) {
  struct Case {
    std::string text;
    int count;
  };
  for (const Case& c :
       {Case{"A B", 3}, Case{"", 0}, Case{"E\x80", 2}, Case{"!#@", 3}, Case{"  ", 2}}) {
    k.test.charactersSent = 10;
    SendMorse(k, c.text);
    EXPECT_EQ(k.test.charactersSent, 10 + c.count) << c.text;
  }
}

TEST_F(Sender, AMultiplierBelowOneIsRaisedToOneInMemoryOnly) {
  const std::string storedDelay = folder.Read("DELAY");
  for (const std::int16_t below : {std::int16_t{0}, std::int16_t{-4}}) {
    k.settings.spaceMultiplier = below;
    EXPECT_EQ(Sent("E"), Spelled({"."}, Dit(20), 1));
    EXPECT_EQ(k.settings.spaceMultiplier, 1);
  }
  EXPECT_EQ(folder.Read("DELAY"), storedDelay);
}

TEST_F(Sender, TheMultiplierSetsTheCharacterGap) {
  k.settings.spaceMultiplier = 7;
  EXPECT_EQ(Sent("EE"), Spelled({".", "."}, Dit(20), 7));
}

// ---- echo ----

TEST_F(Sender, EchoShowsEachCharacterAsItsGapStartsThenFourBlanks) {
  k.settings.display = true;
  std::vector<std::string> rowAtRequest;
  host.onRequest = [&] { rowAtRequest.push_back(ScreenRow(13)); };
  SendMorse(k, "A b");
  EXPECT_EQ(ScreenRow(13), RowAt(4, "Ab    "));
  EXPECT_EQ(k.screen.CursorRow(), 13);
  EXPECT_EQ(k.screen.CursorCol(), 10);
  // A: tone, silence, tone, silence, gap; the blank's word gap; b: 8 sounds, then its gap.
  ASSERT_EQ(rowAtRequest.size(), 5u + 1u + 9u);
  EXPECT_EQ(rowAtRequest[4], RowAt(4, ""));    // A's gap is requested before A shows
  EXPECT_EQ(rowAtRequest[5], RowAt(4, "A"));   // and A shows before the next request
  EXPECT_EQ(rowAtRequest[14], RowAt(4, "A"));  // b's gap
}

TEST_F(Sender, NoEchoWhenTheDisplayFlagIsOff) {
  SendMorse(k, "AB");
  EXPECT_EQ(ScreenRow(13), RowAt(1, ""));
  EXPECT_EQ(k.screen.CursorCol(), 4);
}

TEST_F(Sender, EchoOfSkippedAndCodelessCharacters) {
  k.settings.display = true;
  SendMorse(k, "E\x80!");
  EXPECT_EQ(ScreenRow(13), RowAt(4, "E!    "));
  k.screen.Locate(14, 4);
  SendMorse(k, "");
  EXPECT_EQ(k.screen.CursorCol(), 8);  // four blanks
}

TEST_F(Sender, TheDisplayFlagIsReadAtEveryEcho) {
  // F5 pressed while the second letter sounds: the echo starts with it.
  Press("F5", 4.6 / 18.2);
  SendMorse(k, "EEE");
  EXPECT_TRUE(k.settings.display);
  EXPECT_EQ(ScreenRow(13), RowAt(4, "EE    "));
  EXPECT_EQ(ScreenRow(5), RowAt(65, "DISPLAY ON"));
}

// ---- settings changed by function keys while a text is sent ----

TEST_F(Sender, ASpeedChangeDuringASendIsHeardWithTheNextSend) {
  // F9 arrives while the first E sounds; the new speed is typed right away.
  Type("F9 3 0", 0.5 / 18.2);
  std::vector<int> speedAtRequest;
  host.onRequest = [&] { speedAtRequest.push_back(k.settings.speed); };
  EXPECT_EQ(Sent("EEE"), Spelled({".", ".", "."}, Dit(20)));
  EXPECT_EQ(speedAtRequest.front(), 20);
  EXPECT_EQ(speedAtRequest.back(), 30);  // changed in the middle of the text
  EXPECT_EQ(Sent("E"), Spelled({"."}, Dit(30)));
}

TEST_F(Sender, AToneChangeIsHeardAtTheNextElement) {
  // The prompt runs before the second dit of S, between two tone requests.
  Type("F10 5 0 0 Enter", 0.5 / 18.2);
  std::vector<Sound> expected;
  const float dit = Dit(20);
  expected.push_back(Tone(dit));
  expected.push_back(Silence(dit));
  AppendElements(expected, "..", dit, 500);
  expected.push_back(Silence(3 * dit));
  EXPECT_EQ(Sent("S"), expected);
  EXPECT_EQ(k.settings.tone, 500);
}

TEST_F(Sender, AMultiplierChangeIsHeardAtTheNextCharacterGap) {
  // The prompt runs after the E's trailing silence has started, before its gap.
  Type("F4 6 Enter", 0.5 / 18.2);
  EXPECT_EQ(Sent("EE"), Spelled({".", "."}, Dit(20), 6));
  EXPECT_EQ(k.settings.spaceMultiplier, 6);
}

TEST_F(Sender, AKeyActionRunsBetweenTwoRequestsAndSendingGoesOn) {
  // F9 arrives in the middle of the first dah; its digits come a second later, so the
  // prompt stays open while that dah and its silence play out.
  Press("F9", 1.0 / 18.2);
  Type("2 5", 2.0);
  const auto requests = [&] {
    SendMorse(k, "TE");
    return host.TakeSounds();
  }();
  ASSERT_EQ(requests.size(), 6u);
  const float dit = Dit(20);
  // The dah was requested before the key came and was not cut short.
  EXPECT_EQ(requests[0].ticks, static_cast<double>(3 * dit));
  EXPECT_EQ(requests[1].startTicks, requests[0].ticks);
  // Sending went on with the next request only when the prompt had closed.
  EXPECT_GT(requests[2].startTicks, 2.0 * 18.2);
  EXPECT_EQ(requests[2].ticks, static_cast<double>(3 * dit));
  EXPECT_EQ(requests[3].ticks, static_cast<double>(dit));  // the speed of this text still holds
  EXPECT_EQ(k.settings.speed, 25);
}

// ---- a text's sounds handed over at once ----

TEST_F(Sender, AWholeTextIsHandedOverAtItsStartAndRequestedInThatOrder) {
  struct Case {
    std::string text;
    bool logo;
  };
  for (const Case& c : {Case{"SOS", false}, Case{"A b", false},
                        Case{"E!\x80"
                             "E",
                             false},
                        Case{"TA", true}, Case{"", false}}) {
    SCOPED_TRACE(c.text);
    k.settings.logo = c.logo;
    // By the first request the whole text is with the host, in one hand-over.
    std::vector<HeadlessHost::HandOver> atFirstRequest;
    bool first = true;
    host.onRequest = [&] {
      if (first) atFirstRequest = host.TakeHandOvers();
      first = false;
    };
    const auto requested = Sent(c.text);
    host.onRequest = {};
    if (first) atFirstRequest = host.TakeHandOvers();
    ASSERT_EQ(atFirstRequest.size(), 1u);
    EXPECT_FALSE(atFirstRequest[0].continuing);
    EXPECT_EQ(testing::Shapes(atFirstRequest[0].sounds), requested);
    EXPECT_TRUE(host.TakeHandOvers().empty());
  }
}

TEST_F(Sender, TextsSentTogetherAreHandedOverAtOnceAndSoundAsEachAlone) {
  const std::array<std::string_view, 3> texts{"E", "T", " "};
  const auto alone = [&] {
    for (const std::string_view text : texts) SendMorse(k, text);
    return TakeSounds();
  }();
  host.TakeHandOvers();
  std::vector<double> gapStarts;  // where the clock is as each text's `afterText` runs
  std::vector<std::size_t> order;
  // The sending alone ended with the word gap that began here: these texts start after it.
  const double start = host.NowTicks() + 5 * Dit(20);
  SendMorseTexts(k, texts, [&](std::size_t i) {
    order.push_back(i);
    gapStarts.push_back(host.NowTicks());
    return true;
  });
  const auto handOvers = host.TakeHandOvers();
  ASSERT_EQ(handOvers.size(), 1u);
  EXPECT_EQ(testing::Shapes(handOvers[0].sounds), alone);
  const auto together = TakeSounds();
  EXPECT_EQ(together, alone);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2}));
  // Each runs as its text's last gap starts: E's gap after one dit and its space.
  const float dit = Dit(20);
  ASSERT_EQ(gapStarts.size(), 3u);
  EXPECT_NEAR(gapStarts[0] - start, 2 * dit, 1e-4);
  EXPECT_NEAR(gapStarts[1] - gapStarts[0], 3 * dit + 3 * dit + dit, 1e-4);  // E's gap, T, space
  EXPECT_NEAR(gapStarts[2] - gapStarts[1], 3 * dit, 1e-4);  // T's gap, then the word gap
}

TEST_F(Sender, TextsSentTogetherStopWhereAfterTextSaysSoAndTheRestIsWithdrawn) {
  const std::array<std::string_view, 3> texts{"E", "T", "I"};
  std::size_t calls = 0;
  k.test.charactersSent = 0;
  SendMorseTexts(k, texts, [&](std::size_t) { return ++calls < 2; });
  EXPECT_EQ(calls, 2u);
  const auto handOvers = host.TakeHandOvers();
  ASSERT_EQ(handOvers.size(), 2u);
  EXPECT_TRUE(handOvers[1].withdrawal);
  // E and T are heard, up to T's gap, which has begun; I never is.
  std::vector<Sound> heard;
  const float dit = Dit(20);
  AppendElements(heard, ".", dit, 1100);
  heard.push_back(Silence(3 * dit));
  AppendElements(heard, "_", dit, 1100);
  heard.push_back(Silence(3 * dit));
  EXPECT_EQ(TakeSounds(), heard);
  EXPECT_EQ(k.test.charactersSent, 2);
}

// Sends the text with the keys arriving half a tick in; the action they start must
// withdraw the rest of the text and hand it over again, worked out with the new settings,
// and what is heard must be what was handed over.
class SenderAction : public Sender {
 protected:
  void ExpectRestHandedOverAgain(std::string_view keys, std::string_view text,
                                 const std::vector<Sound>& rest) {
    Type(keys, 0.5 / 18.2);
    const auto requested = Sent(text);
    const auto handOvers = host.TakeHandOvers();
    ASSERT_EQ(handOvers.size(), 3u);
    EXPECT_FALSE(handOvers[0].continuing);
    EXPECT_TRUE(handOvers[1].withdrawal);
    EXPECT_TRUE(handOvers[2].continuing);
    EXPECT_EQ(testing::Shapes(handOvers[2].sounds), rest);
    ASSERT_GE(requested.size(), rest.size());
    const auto restSize = static_cast<std::ptrdiff_t>(rest.size());
    const std::vector<Sound> tail(requested.end() - restSize, requested.end());
    EXPECT_EQ(tail, rest);
  }
  const float dit = Dit(20);
};

TEST_F(SenderAction, AToneChangeWithdrawsTheRestAndHandsItOverAtTheNewTone) {
  // F10 comes during the first dit of S: the prompt runs before the second dit.
  std::vector<Sound> rest;
  AppendElements(rest, "..", dit, 500);
  rest.push_back(Silence(3 * dit));
  ExpectRestHandedOverAgain("F10 5 0 0 Enter", "S", rest);
}

TEST_F(SenderAction, AMultiplierChangeWithdrawsTheRestAndHandsItOverWithTheNewGaps) {
  // F4 comes during the first E; the prompt runs before its gap.
  ExpectRestHandedOverAgain("F4 6 Enter", "EE",
                            {Silence(6 * dit), Tone(dit), Silence(dit), Silence(6 * dit)});
}

// ---- logo flash ----

TEST_F(Sender, LogoFlashDarkensForTheTrailingSilenceAndSwapsTwoColours) {
  k.settings.logo = true;
  // The palette that stands while each sound plays is the one found at the next request.
  std::vector<std::array<int, 3>> paletteAtRequest;
  host.onRequest = [&] {
    const auto& p = k.screen.Palette();
    paletteAtRequest.push_back({p[4], p[5], p[6]});
  };
  const auto sounds = Sent("T");
  paletteAtRequest.push_back({k.screen.Palette()[4], k.screen.Palette()[5], k.screen.Palette()[6]});

  const float dit = Dit(20);
  EXPECT_EQ(sounds,
            (std::vector<Sound>{Tone(3 * dit), Silence(dit), Silence(0.5f), Silence(3 * dit)}));
  using P = std::array<int, 3>;
  const P before{kDefaultPalette[4], kDefaultPalette[5], kDefaultPalette[6]};
  EXPECT_EQ(paletteAtRequest, (std::vector<P>{before, before, P{0, 0, 0}, P{4, 6, 5}, P{4, 6, 5}}));
}

TEST_F(Sender, LogoFlashFollowsEveryElement) {
  k.settings.logo = true;
  const float dit = Dit(20);
  EXPECT_EQ(Sent("A"), (std::vector<Sound>{Tone(dit), Silence(dit), Silence(0.5f), Tone(3 * dit),
                                           Silence(dit), Silence(0.5f), Silence(3 * dit)}));
  k.settings.logo = false;
  EXPECT_EQ(Sent("A"), Spelled({"._"}, dit));
}

}  // namespace
}  // namespace keyfox
