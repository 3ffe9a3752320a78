// The logo screen: the title's letters and their places, the spelling with the flashes
// and its timings, the erasing by exclusive or, the end by a key, and the settings put
// back whichever way the animation ends.

#include "screens/logo_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "morse/morse_fixture.h"
#include "morse/state/morse_table.h"
#include "screens/logo_letters.h"
#include "screens/logo_picture.h"
#include "shell/base/jumps.h"
#include "shell/base/keyfox.h"
#include "support/bytes.h"
#include "support/program_test.h"
#include "support/sound.h"

namespace keyfox {
namespace {

using testing::Silence;
using testing::Sound;
using testing::Tone;

constexpr float kDit = 18.1818f / 20;  // the logo's speed
constexpr int kTitleLength = static_cast<int>(logo::kTitle.size());

bool InCaptureRectangle(int x, int y) {
  return x >= logo::kCaptureLeft && x <= logo::kCaptureRight && y >= logo::kCaptureTop &&
         y <= logo::kCaptureBottom;
}

int LetterPixels(const Screen& screen) {
  int count = 0;
  for (int y = logo::kCaptureTop; y <= logo::kCaptureBottom; ++y) {
    for (int x = logo::kCaptureLeft; x <= logo::kCaptureRight; ++x)
      count += screen.PixelAt(x, y) == logo::kLetterColour;
  }
  return count;
}

// ---- the letters ----

struct Box {
  int left = kGraphicsWidth, top = kGraphicsHeight, right = -1, bottom = -1;
  int pixels = 0;
};

// Where the pixels of a colour lie on the screen, and how many there are.
Box BoxOf(const Screen& screen, int colour) {
  Box box;
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if (screen.PixelAt(x, y) != colour) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
             std::max(box.bottom, y), box.pixels + 1};
    }
  }
  return box;
}

TEST(LogoLetters, TheTableSpellsTheTitleInOrder) {
  ASSERT_EQ(std::size(logo::kTitleLetters), logo::kTitle.size());
  for (std::size_t i = 0; i < logo::kTitle.size(); ++i)
    EXPECT_EQ(logo::kTitleLetters[i].letter, logo::kTitle[i]) << i;
}

TEST(LogoLetters, EachOutlineIsOneClosedPathBackAtItsStart) {
  for (const logo::LetterShape& letter : logo::kTitleLetters) {
    Screen screen;
    screen.SetMode(DisplayMode::kGraphics);
    GraphicsPen pen;
    DrawStrokes(screen, pen, "BM" + std::to_string(letter.x) + "," + std::to_string(letter.y));
    for (const auto& step : letter.outline) {
      using Kind = logo::OutlineStep::Kind;
      if (step.kind == Kind::kStrokes) DrawStrokes(screen, pen, step.strokes);
      if (step.kind == Kind::kLine)
        DrawRelativeLine(screen, pen, step.dx, step.dy, logo::kLetterColour);
      if (step.kind == Kind::kArc) {
        DrawEllipse(screen, pen,
                    {letter.x + step.dx, letter.y + step.dy, step.radius, logo::kLetterColour,
                     step.start_rad, step.end_rad, step.aspect});
      }
    }
    EXPECT_EQ(pen.x, letter.x) << letter.letter;
    EXPECT_EQ(pen.y, letter.y) << letter.letter;
    // Only colour 2, and the fill's start lies inside the outline, not on it.
    EXPECT_EQ(BoxOf(screen, 0).pixels + BoxOf(screen, logo::kLetterColour).pixels,
              kGraphicsWidth * kGraphicsHeight);
    EXPECT_EQ(screen.PixelAt(letter.x + letter.fillDx, letter.y + letter.fillDy), 0)
        << letter.letter;
  }
}

// Drawn alone, each letter is a solid block about the size of the E, inside the capture
// rectangle: a fill that ran out of its outline would paint the whole screen.
TEST(LogoLetters, EachLetterIsSolidAndStaysInItsOwnPlaceInsideTheCaptureRectangle) {
  std::vector<Box> boxes;
  for (std::size_t i = 0; i < logo::kTitle.size(); ++i) {
    Screen screen;
    screen.SetMode(DisplayMode::kGraphics);
    GraphicsPen pen;
    DrawTitleLetter(screen, pen, i);
    const Box box = BoxOf(screen, logo::kLetterColour);
    SCOPED_TRACE(std::string(1, logo::kTitle[i]));
    EXPECT_TRUE(InCaptureRectangle(box.left, box.top));
    EXPECT_TRUE(InCaptureRectangle(box.right, box.bottom));
    EXPECT_EQ(box.bottom - box.top, 56);
    EXPECT_GE(box.right - box.left, 44);
    EXPECT_LE(box.right - box.left, 64);
    // Solid: well over what a 1-pixel outline of its box alone could hold.
    EXPECT_GT(box.pixels, 2 * ((box.right - box.left) + (box.bottom - box.top)) * 2);
    if (!boxes.empty()) {
      EXPECT_GT(box.left, boxes.back().right + 8) << "apart from the letter before";
    }
    boxes.push_back(box);
  }
}

// The holes of A and P stay open: their outlines reach them along a cut.
TEST(LogoLetters, TheHolesOfAAndPStayOpen) {
  struct Hole {
    std::size_t index;
    int dx, dy;  // a point in the hole, from the letter's start point
  };
  for (const Hole hole : {Hole{1, 5, 25}, Hole{2, 20, 15}}) {
    Screen screen;
    screen.SetMode(DisplayMode::kGraphics);
    GraphicsPen pen;
    DrawTitleLetter(screen, pen, hole.index);
    const auto& letter = logo::kTitleLetters[hole.index];
    EXPECT_EQ(screen.PixelAt(letter.x + hole.dx, letter.y + hole.dy), 0) << letter.letter;
  }
}

TEST(LogoLetters, ThePictureLeavesTheCaptureRectangleEmpty) {
  Screen screen;
  screen.SetMode(DisplayMode::kGraphics);
  GraphicsPen pen;
  DrawLogoPicture(screen, pen);
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      if (InCaptureRectangle(x, y)) {
        ASSERT_EQ(screen.PixelAt(x, y), 0) << x << "," << y;
      }
    }
  }
}

// ---- the animation ----

// What shows while a sound plays: palette entries 4 to 6 and the title's pixels, as found
// when the program asks for the next sound.
struct Shown {
  std::array<int, 3> palette;
  int letterPixels;
  bool operator==(const Shown&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Shown& s) {
  return out << "palette " << s.palette[0] << " " << s.palette[1] << " " << s.palette[2]
             << ", title pixels " << s.letterPixels;
}

void LeaveToMainMenu(Keyfox&) { JumpTo(Target::kMainMenu); }

// F2 leaves for the main menu, as its action does on the main menu.
constexpr ProgramTables kTables{{}, {}, {nullptr, LeaveToMainMenu}};

class LogoAnimation : public ::testing::Test {
 protected:
  LogoAnimation() {
    BuildMorseTable(k.morseTable);
    k.settings.speed = 13;
    k.settings.tone = 700;
    k.settings.spaceMultiplier = 5;
    k.screen.SetMode(DisplayMode::kGraphics);
    host.onRequest = [this] {
      const auto& p = k.screen.Palette();
      shownAtSounds.push_back({{p[4], p[5], p[6]}, LetterPixels(k.screen)});
    };
  }
  void ExpectSettingsBack() {
    EXPECT_FALSE(k.settings.logo);
    EXPECT_EQ(k.settings.speed, 13);
    EXPECT_EQ(k.settings.tone, 700);
    EXPECT_EQ(k.settings.spaceMultiplier, 5);
  }
  void PressAfter(double seconds, Key key = Key::Char('x')) { host.QueueKey(key, seconds); }

  testing::WatchedHost host;
  Keyfox k{host, kTables};
  std::vector<Shown> shownAtSounds;  // as found at each tone or silence request
};

// The patterns of T, A, P, W, E, L, L.
constexpr std::array<std::string_view, 7> kTitlePatterns{"_", "._",   ".__.", ".__",
                                                         ".", "._..", "._.."};

TEST_F(LogoAnimation, SpellsTheTitleWithAFlashAfterEveryElementAndErasesItForTheWordGap) {
  // The first round takes 75 dits and 19 half ticks of flashes plus the word gap (82.2
  // ticks); the key comes while the second T is sent.
  const double secondRoundTicks = 80 * kDit + 9.5;
  PressAfter((secondRoundTicks + 2) / kTicksPerSecond);
  ShowLogo(k);

  // Each letter's pixels, drawn alone.
  std::vector<int> drawnBefore{0};  // title pixels standing while letter i is sent
  for (std::size_t i = 0; i < logo::kTitle.size(); ++i) {
    Screen alone;
    alone.SetMode(DisplayMode::kGraphics);
    GraphicsPen pen;
    DrawTitleLetter(alone, pen, i);
    drawnBefore.push_back(drawnBefore.back() + LetterPixels(alone));
  }

  using P = std::array<int, 3>;
  const P before{kDefaultPalette[4], kDefaultPalette[5], kDefaultPalette[6]};
  const P dark{0, 0, 0};
  const P lit{4, 6, 5};  // entries 5 and 6 swapped from the first flash on
  std::vector<Sound> sounds;
  std::vector<Shown> shown;  // what stood while the sound before played
  P palette = before;
  const auto spell = [&](std::string_view pattern, int titlePixels) {
    for (const char element : pattern) {
      sounds.push_back(Tone(element == '_' ? 3 * kDit : kDit));
      shown.push_back({palette, titlePixels});
      sounds.push_back(Silence(kDit));
      shown.push_back({palette, titlePixels});
      sounds.push_back(Silence(0.5f));
      shown.push_back({dark, titlePixels});  // dark for the element's trailing silence
      palette = lit;
    }
    sounds.push_back(Silence(3 * kDit));  // the character gap: the letter is drawn in it
    shown.push_back({palette, titlePixels});
  };
  for (int i = 0; i < kTitleLength; ++i)
    spell(kTitlePatterns[static_cast<std::size_t>(i)], drawnBefore[i]);
  sounds.push_back(Silence(5 * kDit));  // the word gap, the whole title shown up to its start
  shown.push_back({palette, drawnBefore[kTitleLength]});
  spell(kTitlePatterns[0], 0);  // erased at once as the word gap began

  const auto requests = host.Sounds();
  EXPECT_EQ(testing::Shapes(requests), sounds);
  EXPECT_EQ(shownAtSounds, shown);
  // Back to back from the start, and the key ended it before A was sent again.
  ASSERT_GE(requests.size(), 4u);
  EXPECT_EQ(requests[0].startTicks, 0);
  EXPECT_NEAR(requests[3].startTicks, 4 * kDit + 0.5, 1e-5);  // T's character gap
  EXPECT_NEAR(requests.back().startTicks, secondRoundTicks + 4 * kDit + 0.5, 1e-4);
  for (std::size_t i = 1; i < requests.size(); ++i) {
    EXPECT_NEAR(requests[i].startTicks, requests[i - 1].startTicks + requests[i - 1].ticks, 1e-4)
        << i;
  }
  // The second T is on the screen, the key taken.
  EXPECT_EQ(LetterPixels(k.screen), drawnBefore[1]);
  EXPECT_TRUE(k.keyboard.empty());
  EXPECT_FALSE(host.KeyReady());
  ExpectSettingsBack();
}

TEST_F(LogoAnimation, CaptureAndExclusiveOrTurnTheWholeTitleToColourZero) {
  // The key comes during the last L's character gap: it is found after the word gap has
  // started and the title has been erased.
  PressAfter((73 * kDit + 9.5) / kTicksPerSecond);
  ShowLogo(k);
  ASSERT_FALSE(shownAtSounds.empty());
  // The last sound is the word gap; the whole title stood until it began.
  EXPECT_EQ(host.Sounds().back().ticks, static_cast<double>(5 * kDit));
  EXPECT_GT(shownAtSounds.back().letterPixels, 0);
  Screen picture;
  picture.SetMode(DisplayMode::kGraphics);
  GraphicsPen pen;
  DrawLogoPicture(picture, pen);
  // The picture as drawn, the rectangle nothing but colour 0.
  for (int y = 0; y < kGraphicsHeight; ++y) {
    for (int x = 0; x < kGraphicsWidth; ++x) {
      ASSERT_EQ(k.screen.PixelAt(x, y), picture.PixelAt(x, y)) << x << "," << y;
    }
  }
}

TEST_F(LogoAnimation, AKeyPressedWhileThePictureIsDrawnEndsItBeforeTheFirstLetter) {
  PressAfter(0);
  ShowLogo(k);
  EXPECT_TRUE(host.Sounds().empty());
  EXPECT_EQ(LetterPixels(k.screen), 0);
  EXPECT_GT(BoxOf(k.screen, logo::kKeyColour).pixels, 0);  // the picture is there
  EXPECT_FALSE(host.KeyReady());
  EXPECT_TRUE(k.keyboard.empty());
  ExpectSettingsBack();
}

TEST_F(LogoAnimation, AKeyDuringALetterEndsItOnceThatLetterIsSentAndDrawn) {
  PressAfter(1 / kTicksPerSecond);  // during T's dah
  ShowLogo(k);
  EXPECT_EQ(testing::Shapes(host.Sounds()),
            (std::vector<Sound>{Tone(3 * kDit), Silence(kDit), Silence(0.5f), Silence(3 * kDit)}));
  Screen alone;
  alone.SetMode(DisplayMode::kGraphics);
  GraphicsPen pen;
  DrawTitleLetter(alone, pen, 0);
  EXPECT_EQ(LetterPixels(k.screen), LetterPixels(alone));
  ExpectSettingsBack();
}

TEST_F(LogoAnimation, AFunctionKeyThatLeavesEndsItWithTheSettingsBack) {
  k.traps.Enable(FunctionKey::kF2);
  host.QueueKey(*KeyFromName("F2"), 0.5);
  EXPECT_THROW(ShowLogo(k), Jump);
  EXPECT_FALSE(host.Sounds().empty());
  ExpectSettingsBack();
}

TEST_F(LogoAnimation, FunctionKeysThatAreOffEndItLikeAnyKey) {
  host.QueueKey(*KeyFromName("F2"), 0.5);
  ShowLogo(k);
  EXPECT_TRUE(k.keyboard.empty());
  ExpectSettingsBack();
}

// ---- in the program ----

class LogoInTheProgram : public testing::ProgramTest {
 protected:
  // Starts the program again over settings files of its own.
  void RestartWithSettings() {
    Restart([&] {
      folder.Write("WPM", testing::SettingRecord(13));
      folder.Write("TONE", testing::SettingRecord(700));
      folder.Write("DELAY", testing::SettingRecord(5) + testing::Bytes({0xAA}));  // with a tail
    });
  }
  void ExpectFilesUntouched() {
    EXPECT_EQ(folder.Read("WPM"), testing::SettingRecord(13));
    EXPECT_EQ(folder.Read("TONE"), testing::SettingRecord(700));
    EXPECT_EQ(folder.Read("DELAY"), testing::SettingRecord(5) + testing::Bytes({0xAA}));
  }
  void ExpectSettingsLoaded() {
    EXPECT_FALSE(State().settings.logo);
    EXPECT_EQ(State().settings.speed, 13);
    EXPECT_EQ(State().settings.tone, 700);
    EXPECT_EQ(State().settings.spaceMultiplier, 5);
  }
  // Every tone so far at the logo's tone and speed.
  void ExpectLogoSending() {
    const auto sounds = Host().TakeSounds();
    ASSERT_FALSE(sounds.empty());
    for (const auto& sound : sounds) {
      if (!sound.isTone) continue;
      EXPECT_EQ(sound.hz, 1100);
      EXPECT_TRUE(sound.ticks == kDit || sound.ticks == 3 * kDit) << sound.ticks;
    }
  }
};

TEST_F(LogoInTheProgram, TheTitleScreenSpellsWithTheLogoSettingsAndLeavesTheStoredOnesAlone) {
  RestartWithSettings();
  EXPECT_EQ(sim->Command("mode"), "graphics");
  Run("wait 3");
  ExpectLogoSending();
  EXPECT_TRUE(State().settings.logo);
  ToMainMenu();
  EXPECT_EQ(Nav(), "MAIN");
  ExpectSettingsLoaded();
  ExpectFilesUntouched();
}

TEST_F(LogoInTheProgram, RunLogoScreenDrawsThePictureAndSpellsAgain) {
  RestartWithSettings();
  ToMainMenu();
  Host().TakeSounds();
  Run("type 4");
  EXPECT_EQ(sim->Command("mode"), "graphics");
  EXPECT_EQ(At(24), std::string(25, ' ') + "PRESS ANY KEY FOR MAIN SCREEN" + std::string(26, ' '));
  EXPECT_GT(BoxOf(State().screen, logo::kKeyColour).pixels, 0);
  Run("wait 2");
  ExpectLogoSending();
  EXPECT_GT(LetterPixels(State().screen), 0);
  ToMainMenu();
  EXPECT_EQ(sim->Command("mode"), "text");
  ExpectSettingsLoaded();
  ExpectFilesUntouched();
}

// The flashing leaves palette entries 5 and 6 swapped (or 4 to 6 dark); the table shown
// over the logo has the viewer's colours all the same.
TEST_F(LogoInTheProgram, F11OverTheLogoShowsTheTableInTheDefaultColours) {
  ToMainMenu();
  Run("type 4");
  Run("wait 2");
  ASSERT_NE(State().screen.Palette(), kDefaultPalette);
  Run("key F11");
  // The viewer's keys line: the table is on view.
  ASSERT_NE(At(25).find("<P> = Print File"), std::string::npos) << At(25);
  EXPECT_EQ(State().screen.Palette(), kDefaultPalette);
  Run("key Esc");
  EXPECT_EQ(Nav(), "MAIN");
}

}  // namespace
}  // namespace keyfox
