// The remembered window: its file read back as written, damaged files and places that no
// longer fit on the displays ignored, where the file lives, and how it is written.

#include "platform/sdl/window_place.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_folder.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;

const WindowPlace kPlace{120, 80, 1024, 768, false};
const std::vector<SDL_Rect> kOneDisplay{{0, 0, 1920, 1080}};

TEST(WindowPlaceTest, TheFileReadsBackAsWritten) {
  for (const WindowPlace& place : {kPlace, WindowPlace{-1900, 0, 640, 480, true}}) {
    EXPECT_EQ(ParseWindowPlace(WindowPlaceText(place)), place);
  }
}

TEST(WindowPlaceTest, ADamagedFileIsNoPlace) {
  const std::string whole = WindowPlaceText(kPlace);
  const std::string damaged[] = {
      "",
      whole.substr(0, whole.size() - 1),      // cut short in the last line
      whole.substr(0, whole.find("height")),  // lines missing
      whole + "x 5\n",                        // a line too many
      "keyfox window 2" + whole.substr(whole.find('\n')),
      "keyfox window 1\nx 120\ny 80\nwidth 1024\nheight 768x\nfullscreen 0\n",
      "keyfox window 1\nx 120\ny 80\nwidth 1024\nheight\nfullscreen 0\n",
      "keyfox window 1\nx 120\ny 80\nwidth 1024\nheight 768\nfullscreen 2\n",
      "keyfox window 1\ny 80\nx 120\nwidth 1024\nheight 768\nfullscreen 0\n",
      "keyfox window 1\nx 120\ny 80\nwidth 10\nheight 768\nfullscreen 0\n",  // smaller than a
                                                                             // window can be
      "keyfox window 1\nx 120\ny 80\nwidth 1024\nheight 99999\nfullscreen 0\n",
      "keyfox window 1\nx 99999999999\ny 80\nwidth 1024\nheight 768\nfullscreen 0\n",
      std::string("keyfox window 1\nx 120\ny 80\0\nwidth 1024\nheight 768\nfullscreen 0\n", 59),
  };
  for (const std::string& text : damaged) EXPECT_FALSE(ParseWindowPlace(text)) << text;
}

// A file with the right lines whose numbers are hostile: far out of range either way, at
// the edges of what a number of the program can hold, or not numbers at all.
TEST(WindowPlaceTest, HostileNumbersAreNoPlace) {
  struct Case {
    std::string_view x, y, width, height, fullScreen;
    bool taken;
  };
  const Case cases[] = {
      {"120", "80", "1024", "768", "0", true},
      {"-32768", "32768", "320", "240", "1", true},  // the farthest a place may lie
      {"32768", "-32768", "32768", "32768", "0", true},
      {"-2147483648", "80", "1024", "768", "0", false},
      {"120", "-2147483648", "1024", "768", "0", false},
      {"2147483647", "80", "1024", "768", "0", false},
      {"2147483648", "80", "1024", "768", "0", false},
      {"-9223372036854775808", "80", "1024", "768", "0", false},
      {"120", "99999999999999999999999", "1024", "768", "0", false},
      {"-32769", "80", "1024", "768", "0", false},
      {"120", "32769", "1024", "768", "0", false},
      {"120", "80", "-1024", "768", "0", false},
      {"120", "80", "1024", "-2147483648", "0", false},
      {"120", "80", "0", "0", "0", false},
      {"120", "80", "32769", "768", "0", false},
      {"120", "80", "1024", "4294967296", "0", false},
      {"120", "80", "1024", "768", "-1", false},
      {"120", "80", "1024", "768", "4294967297", false},
      {"+120", "80", "1024", "768", "0", false},
      {" 120", "80", "1024", "768", "0", false},
      {"0x10", "80", "1024", "768", "0", false},
      {"1e3", "80", "1024", "768", "0", false},
      {"120", "80", "1024.5", "768", "0", false},
      {"120", "", "1024", "768", "0", false},
      {"120", "80", "1024", "768", "yes", false},
      {"\xff\xfe", "80", "1024", "768", "0", false},
  };
  for (const Case& c : cases) {
    const std::string text = "keyfox window 1\nx " + std::string(c.x) + "\ny " + std::string(c.y) +
                             "\nwidth " + std::string(c.width) + "\nheight " +
                             std::string(c.height) + "\nfullscreen " + std::string(c.fullScreen) +
                             "\n";
    EXPECT_EQ(ParseWindowPlace(text).has_value(), c.taken) << text;
  }
  // Fields missing altogether.
  for (const std::string_view line :
       {"x 120\n", "y 80\n", "width 1024\n", "height 768\n", "fullscreen 0\n"}) {
    std::string text = WindowPlaceText(kPlace);
    text.erase(text.find(line), line.size());
    EXPECT_FALSE(ParseWindowPlace(text)) << text;
  }
}

TEST(WindowPlaceTest, APlaceFitsWhenTheWholeWindowIsOnOneDisplay) {
  const std::vector<SDL_Rect> twoDisplays{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    WindowPlace place;
    bool fits;
  };
  const Case cases[] = {
      {kPlace, true},
      {{0, 0, 1920, 1080, false}, true},
      {{2000, 100, 1024, 768, false}, true},   // on the second display
      {{1800, 100, 1024, 768, false}, false},  // across both
      {{3300, 100, 800, 600, false}, false},   // where a third display was
      {{-50, 100, 800, 600, false}, false},
      {{100, 600, 800, 600, false}, false},  // below the first display's bottom
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsOnADisplay(c.place, twoDisplays), c.fits) << c.place.x << "," << c.place.y;
  }
  EXPECT_FALSE(FitsOnADisplay(kPlace, {}));
}

TEST(WindowPlaceTest, TheFileIsInTheUsersConfigurationFolder) {
  EXPECT_EQ(WindowPlaceFile("/cfg", "/home/ann"), fs::path("/cfg/keyfox/window"));
  EXPECT_EQ(WindowPlaceFile("", "/home/ann"), fs::path("/home/ann/.config/keyfox/window"));
  EXPECT_EQ(WindowPlaceFile("relative", "/home/ann"), fs::path("/home/ann/.config/keyfox/window"));
  EXPECT_EQ(WindowPlaceFile("", ""), std::nullopt);
  EXPECT_EQ(WindowPlaceFile("", "home"), std::nullopt);
}

TEST(WindowPlaceTest, SavedPlacesLoadBackAndTheFileIsReplacedWhole) {
  const TestFolder folder(TestFolder::Data::kNone);
  const fs::path file = folder.Path() / "config" / "keyfox" / "window";
  EXPECT_EQ(LoadWindowPlace(file, kOneDisplay), std::nullopt);  // none yet
  ASSERT_EQ(SaveWindowPlace(file, kPlace), "");
  EXPECT_EQ(LoadWindowPlace(file, kOneDisplay), kPlace);
  const WindowPlace full{10, 20, 800, 600, true};
  ASSERT_EQ(SaveWindowPlace(file, full), "");
  EXPECT_EQ(LoadWindowPlace(file, kOneDisplay), full);
  // Nothing but the file is left in its folder.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"window"});
  // On a smaller display the place is not taken.
  EXPECT_EQ(LoadWindowPlace(file, std::vector<SDL_Rect>{{0, 0, 640, 480}}), std::nullopt);
}

TEST(WindowPlaceTest, ADamagedOrOversizedFileLoadsNothing) {
  const TestFolder folder(TestFolder::Data::kNone);
  folder.Write("cut", WindowPlaceText(kPlace).substr(0, 30));
  folder.Write("large", WindowPlaceText(kPlace) + std::string(1000, '\n'));
  EXPECT_EQ(LoadWindowPlace(folder.Path() / "cut", kOneDisplay), std::nullopt);
  EXPECT_EQ(LoadWindowPlace(folder.Path() / "large", kOneDisplay), std::nullopt);
  EXPECT_EQ(LoadWindowPlace(folder.Path(), kOneDisplay), std::nullopt);  // a folder
}

TEST(WindowPlaceTest, APipeInThePlaceOfTheFileLoadsNothingAndDoesNotWait) {
  // Read, a pipe with no writer would hold the program before its window opens.
  const TestFolder folder(TestFolder::Data::kNone);
  const fs::path pipe = folder.Path() / "window";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(LoadWindowPlace(pipe, kOneDisplay), std::nullopt);
  EXPECT_EQ(LoadWindowPlace("/dev/null", kOneDisplay), std::nullopt);
}

TEST(WindowPlaceTest, AFileThatCannotBeWrittenSaysWhyAndLeavesTheOldOne) {
  const TestFolder folder(TestFolder::Data::kNone);
  // A folder where the file should be: the rename fails, the temporary file is removed.
  const fs::path file = folder.Path() / "window";
  fs::create_directories(file / "inside");
  EXPECT_NE(SaveWindowPlace(file, kPlace), "");
  EXPECT_TRUE(fs::exists(file / "inside"));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path()))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"window"});
  // A plain file where the folder should be.
  folder.Write("plain", "x");
  EXPECT_NE(SaveWindowPlace(folder.Path() / "plain" / "keyfox" / "window", kPlace), "");
}

}  // namespace
}  // namespace keyfox
