#pragma once
// The folder keyfox works in. A folder that holds the four data files is used as it is, so
// the folder it is started in works as always (one copied from an old PC included). A
// program started from the desktop menu starts in the home folder, which holds none of
// them: then keyfox works in the user's own folder, ${XDG_DATA_HOME:-~/.local/share}/keyfox,
// made and given copies of the installed data files the first time.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "morse/settings.h"
#include "scoring/records/scores_file.h"
#include "screens/file_viewer.h"
#include "shell/top/main_menu.h"

namespace keyfox {

// The data files, the one list of them: the program, its tests and the scripts' checks
// read it from here (the data folder of the source tree holds exactly these).
inline constexpr std::array<std::string_view, 4> kDataFiles{kDocumentationFile, kMorseTableFile,
                                                            kHelpFile, kClosingFile};

// Every file Keyfox keeps in the folder it works in: the scores, the three settings and the
// four data files. Nothing else Keyfox writes (keyfox --report) may take their place.
inline constexpr std::array<std::string_view, 8> kKeptFiles{
    kScoresFileName,    kSpeedFile,      kToneFile, kSpaceMultiplierFile,
    kDocumentationFile, kMorseTableFile, kHelpFile, kClosingFile};

// Whether the folder holds all four data files, their names matched without regard to
// case as the program matches them. A folder that cannot be read holds none.
bool HoldsDataFiles(const std::filesystem::path& folder);

// $XDG_DATA_HOME/keyfox, or $HOME/.local/share/keyfox when XDG_DATA_HOME is unset, empty
// or relative (such a value is to be ignored); nothing when HOME gives no absolute path
// either. An empty text stands for an unset variable.
std::optional<std::filesystem::path> PerUserFolder(std::string_view xdgDataHome,
                                                   std::string_view home);

// Where the installed data files are: `fromExecutable` (such as ../share/keyfox) taken
// from the executable's folder when that folder exists, so that an installation moved to
// another prefix still finds them; `fallback` otherwise.
std::filesystem::path InstalledDataFolder(const std::filesystem::path& executable,
                                          const std::filesystem::path& fromExecutable,
                                          const std::filesystem::path& fallback);

// Everything the choice depends on.
struct WorkFolderPlace {
  std::filesystem::path current;
  std::string xdgDataHome;  // empty when unset
  std::string home;         // empty when unset
  std::filesystem::path installedData;
};

struct WorkFolder {
  std::filesystem::path folder;
  std::vector<std::string> copied;  // the data files copied into it, by name
  std::string error;  // when not empty, one line saying why there is no folder to work in
};

// Chooses the folder and, for the per-user folder, makes it and copies in the data files
// it lacks. A file already there is never replaced, whatever the case of its name.
WorkFolder PrepareWorkFolder(const WorkFolderPlace& place);

// The place of this process: its current folder, its environment and its executable.
WorkFolderPlace PlaceOfThisProcess();

// Prepares the folder for this process and makes it the current folder; the error is the
// one line to show when that cannot be done. Says on standard error when it copied files.
WorkFolder EnterWorkFolder();

}  // namespace keyfox
