#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "platform/errors.h"
#include "support/folder_limits.h"
#include "support/test_folder.h"

namespace keyfox {
namespace {

using testing::TestFolder;

int ErrorCodeOf(auto&& action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.code();
  }
  return 0;
}

TEST(Files, NamesMatchWithoutCaseAndATrailingDotMeansNoExtension) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("SCORES", "x");
  folder.Write("KEYFOX.DOC", "line one\r\nline two\n");
  EXPECT_EQ(FindFile("Scores."), std::filesystem::path("SCORES"));
  TextLineReader doc("Keyfox.doc");
  std::string line;
  ASSERT_TRUE(doc.ReadLine(line));
  EXPECT_EQ(line, "line one");
  EXPECT_EQ(FindFile("WPM"), std::nullopt);
}

TEST(Files, NewFilesTakeTheProgramsSpellingWithoutTheDot) {
  TestFolder folder(TestFolder::Data::kNone);
  {
    RecordFile file("Scores.");
    const std::array<std::uint8_t, 2> bytes{1, 2};
    file.WriteAt(0, bytes);
  }
  EXPECT_TRUE(std::filesystem::exists("Scores"));
  EXPECT_FALSE(std::filesystem::exists("Scores."));
}

TEST(Files, RecordFileReadsWhatIsThereAndNoFurther) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("WPM", std::string("\x0A", 1));
  RecordFile file("WPM");
  EXPECT_EQ(file.Length(), 1u);
  std::array<std::uint8_t, 2> into{0xEE, 0xEE};
  EXPECT_EQ(file.ReadAt(0, into), 1u);
  EXPECT_EQ(into[0], 0x0A);
  EXPECT_EQ(into[1], 0xEE);
}

TEST(Files, FailuresCarryThePcErrorCodes) {
  TestFolder folder(TestFolder::Data::kNone);
  std::filesystem::create_directory("TONE");
  EXPECT_EQ(ErrorCodeOf([] { TextLineReader reader("Keyfox.hlp"); }), 53);
  EXPECT_EQ(ErrorCodeOf([] { DeleteFile("Scores."); }), 53);
  EXPECT_EQ(ErrorCodeOf([] { RecordFile file("../outside"); }), 52);
  EXPECT_EQ(ErrorCodeOf([] { RecordFile file(""); }), 52);
  EXPECT_EQ(ErrorCodeOf([] { RecordFile file("TONE"); }), 75);
  EXPECT_EQ(ErrorCodeOf([] { TextLineReader reader("tone"); }), 75);
}

// What is not a plain file is refused at once, by both ways a file is opened, and the
// message says what it is rather than "Input/output error" (a folder may already fail to
// open, "Is a directory"). A pipe with no writer would hold an open that waits for one.
TEST(Files, PipesDevicesAndFoldersAreRefusedSayingWhatTheyAre) {
  struct NotAFile {
    const char* name;
    const char* saying;
    int code;
  };
  TestFolder folder(TestFolder::Data::kNone);
  ASSERT_EQ(::mkfifo("Keyfox.doc", 0644), 0);
  std::filesystem::create_symlink("/dev/zero", "Scores");
  std::filesystem::create_directory("Keyfox.hlp");
  for (const NotAFile& c : {NotAFile{"Keyfox.doc", "it is a pipe, not a file", 57},
                            NotAFile{"Scores", "it is a device, not a file", 57},
                            NotAFile{"Keyfox.hlp", "Keyfox.hlp", 75}}) {
    SCOPED_TRACE(c.name);
    for (const bool asRecords : {false, true}) {
      try {
        if (asRecords) {
          RecordFile file(c.name);
        } else {
          TextLineReader file(c.name);
        }
        ADD_FAILURE() << "opened";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.code(), c.code);
        EXPECT_NE(std::string(error.what()).find(c.saying), std::string::npos) << error.what();
      }
    }
  }
}

TEST(Files, AReadOnlyFolderIsAPermissionFailureForWritingOnly) {
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("WPM", "\x14");
  const testing::ReadOnlyFolder readOnly(folder.Path());
  if (!readOnly.Ready()) GTEST_SKIP() << "cannot make a folder read-only here";
  EXPECT_EQ(ErrorCodeOf([] { RecordFile file("DELAY"); }), 70);
  EXPECT_EQ(ErrorCodeOf([] { RecordFile file("WPM"); }), 70);
  const RecordFile file("wpm", FileAccess::kReadOnly);
  std::array<std::uint8_t, 2> bytes{};
  EXPECT_EQ(file.ReadAt(0, bytes), 1u);
  EXPECT_EQ(bytes[0], 0x14);
  EXPECT_EQ(ErrorCodeOf([] { RecordFile missing("DELAY", FileAccess::kReadOnly); }), 53);
}

TEST(Files, AFolderThatCannotBeSearchedIsAPermissionFailureNotAMissingFile) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads any folder";
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("KEYFOX.DOC", "text");
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_exec);
  EXPECT_EQ(ErrorCodeOf([] { TextLineReader reader("Keyfox.doc"); }), 70);
  std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_read);
  EXPECT_EQ(ErrorCodeOf([] { TextLineReader reader("Keyfox.doc"); }), 70);
}

// While it lives, no further file can be opened: listing a folder fails, also for root.
class NoFreeFileHandles {
 public:
  NoFreeFileHandles() {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit none = saved_;
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_NOFILE, &none);
  }
  ~NoFreeFileHandles() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  NoFreeFileHandles(const NoFreeFileHandles&) = delete;
  NoFreeFileHandles& operator=(const NoFreeFileHandles&) = delete;

 private:
  rlimit saved_{};
};

TEST(Files, AFolderThatCannotBeListedIsNotReportedAsAMissingFile) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' own runtime needs file handles while an error unwinds; without any
  // it reports a fault of its own here.
  GTEST_SKIP() << "needs a build without sanitizers";
#endif
  TestFolder folder(TestFolder::Data::kNone);
  folder.Write("KEYFOX.DOC", "text");
  int code = 0;
  {
    NoFreeFileHandles exhausted;
    // The exact spelling is not there, so the name can only be found by listing.
    code = ErrorCodeOf([] { FindFile("Keyfox.doc"); });
  }
  EXPECT_NE(code, 0);
  EXPECT_NE(code, 53);
  EXPECT_EQ(FindFile("Keyfox.doc"), std::filesystem::path("KEYFOX.DOC"));
}

}  // namespace
}  // namespace keyfox
