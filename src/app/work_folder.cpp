/*
 * Chooses the folder Keyfox works in and makes it the current one. The current folder is used when
 * it holds every file in kDataFiles; otherwise a per-user folder under XDG_DATA_HOME or HOME is
 * created, and each data file missing there is copied in from the installed data folder.
 * PlaceOfThisProcess gathers those places from the process, PrepareWorkFolder decides from them
 * alone, and EnterWorkFolder joins the two, reports any copying on standard error and changes
 * directory.
 */
#include "app/work_folder.h"

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "platform/errors.h"
#include "platform/files.h"

namespace keyfox {
namespace {

namespace fs = std::filesystem;

// The data file's name in the folder, if it is there; a folder that cannot be read has none.
std::optional<fs::path> FindDataFile(const fs::path& folder, std::string_view name) {
  // A folder FindFileIn cannot read counts as lacking the file instead of ending the search with
  // an error.
  try {
    return FindFileIn(folder, name);
  } catch (const RunTimeError&) {
    return std::nullopt;
  }
}

std::string Variable(const char* name) {
  // An unset variable reads as empty, which PerUserFolder treats as naming no folder.
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

fs::path ThisExecutable() {
  std::error_code error;
  // On failure the path is empty, and InstalledDataFolder then uses its fallback.
  return fs::read_symlink("/proc/self/exe", error);
}

// Copies one data file in under a temporary name first, so that a copy cut short (a full
// disk) never passes for the data file the next time.
std::string CopyDataFile(const fs::path& from, const fs::path& to) {
  fs::path partial = to;
  partial += ".part";
  std::error_code error;
  if (!fs::copy_file(from, partial, fs::copy_options::overwrite_existing, error)) {
    fs::remove(partial, error);
    return "cannot copy " + from.string() + " to " + to.parent_path().string() + ": " +
           error.message();
  }
  // The data file's name appears only once the copy has succeeded; on either failure the partial
  // file is removed.
  fs::rename(partial, to, error);
  if (error) {
    fs::remove(partial, error);
    return "cannot copy " + from.string() + " to " + to.parent_path().string() + ": " +
           error.message();
  }
  return {};
}

}  // namespace

bool HoldsDataFiles(const fs::path& folder) {
  for (const std::string_view name : kDataFiles) {
    if (!FindDataFile(folder, name)) return false;
  }
  return true;
}

std::optional<fs::path> PerUserFolder(std::string_view xdgDataHome, std::string_view home) {
  const fs::path dataHome(xdgDataHome);
  // A relative XDG_DATA_HOME is passed over, as the XDG base directory rules say; e.g. an empty
  // XDG_DATA_HOME with HOME /home/u gives /home/u/.local/share/keyfox.
  if (dataHome.is_absolute()) return dataHome / "keyfox";
  const fs::path homeFolder(home);
  if (homeFolder.is_absolute()) return homeFolder / ".local" / "share" / "keyfox";
  return std::nullopt;
}

fs::path InstalledDataFolder(const fs::path& executable, const fs::path& fromExecutable,
                             const fs::path& fallback) {
  if (executable.empty()) return fallback;
  // Example: executable /opt/k/bin/keyfox with ../share/keyfox from it gives /opt/k/share/keyfox.
  const fs::path beside = (executable.parent_path() / fromExecutable).lexically_normal();
  std::error_code error;
  return fs::is_directory(beside, error) ? beside : fallback;
}

WorkFolder PrepareWorkFolder(const WorkFolderPlace& place) {
  // An empty current folder, from a failed current_path, is never chosen.
  if (!place.current.empty() && HoldsDataFiles(place.current)) return {place.current, {}, {}};
  const auto own = PerUserFolder(place.xdgDataHome, place.home);
  if (!own) {
    return {
        {},
        {},
        "the current folder lacks the data files, and neither XDG_DATA_HOME nor HOME names a folder "
        "for them"};
  }
  WorkFolder work{*own, {}, {}};
  std::error_code error;
  fs::create_directories(*own, error);
  // A path that exists but is not a folder gives the "not a folder" message.
  if (error || !fs::is_directory(*own, error)) {
    work.error = "cannot make the folder " + own->string() +
                 (error ? ": " + error.message() : ": not a folder");
    return work;
  }
  for (const std::string_view name : kDataFiles) {
    // Files already in the folder are kept; copying stops at the first failure, leaving earlier
    // copies in place and listed in copied.
    if (FindDataFile(*own, name)) continue;
    const auto installed = FindDataFile(place.installedData, name);
    if (!installed) {
      work.error = "the data file " + std::string(name) +
                   " is in neither the current folder, nor " + own->string() +
                   ", nor the installed " + place.installedData.string();
      return work;
    }
    work.error = CopyDataFile(place.installedData / *installed, *own / name);
    if (!work.error.empty()) return work;
    work.copied.emplace_back(name);
  }
  return work;
}

WorkFolderPlace PlaceOfThisProcess() {
  std::error_code error;
  return {fs::current_path(error), Variable("XDG_DATA_HOME"), Variable("HOME"),
          InstalledDataFolder(ThisExecutable(), KEYFOX_DATA_FROM_EXECUTABLE,
                              KEYFOX_INSTALLED_DATA_DIR)};
}

WorkFolder EnterWorkFolder() {
  WorkFolder work = PrepareWorkFolder(PlaceOfThisProcess());
  if (!work.error.empty()) return work;
  if (!work.copied.empty()) {
    std::cerr << "keyfox: copied the data files into " << work.folder.string() << '\n';
  }
  std::error_code error;
  fs::current_path(work.folder, error);
  if (error) work.error = "cannot work in " + work.folder.string() + ": " + error.message();
  return work;
}

}  // namespace keyfox
