// The program's layers as the build made them (the list cmake/keyfox_layers.cmake writes):
// a file includes only headers of its own layer or of a layer its layer depends on, directly
// or through others; every source file under src/ lies in exactly one layer, and every .cpp
// is compiled by its own layer's targets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Layer {
  std::string name;
  std::string folder;  // under src/; the layer's files are the ones directly in it
  std::vector<std::string> depends;
  bool built = true;
  std::set<std::string> compiled;  // .cpp files under src/ that its targets compile
  std::set<std::string> leftOut;   // .cpp files this configuration does not build
};

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash);
}

class LayerList {
 public:
  // Reads the lines "layer NAME", then that layer's "folder", "depends", "built",
  // "compiled" and "left-out" lines.
  static LayerList Parse(std::istream& in) {
    LayerList list;
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream words(line);
      std::string key;
      words >> key;
      if (key == "layer") {
        list.layers_.emplace_back();
        words >> list.layers_.back().name;
        continue;
      }
      if (list.layers_.empty()) continue;
      Layer& layer = list.layers_.back();
      std::string value;
      if (key == "folder") words >> layer.folder;
      if (key == "built") words >> layer.built;
      while (words >> value) {
        if (key == "depends") layer.depends.push_back(value);
        if (key == "compiled") layer.compiled.insert(value);
        if (key == "left-out") layer.leftOut.insert(value);
      }
    }
    return list;
  }

  const std::vector<Layer>& Layers() const { return layers_; }

  // The layers whose folder holds the file (exactly one, in a sound list).
  std::vector<const Layer*> Owners(const std::string& path) const {
    std::vector<const Layer*> owners;
    for (const Layer& layer : layers_) {
      if (layer.folder == FolderOf(path)) owners.push_back(&layer);
    }
    return owners;
  }

  // Whether `from` may include `to`: the same layer, or one reached through its dependencies.
  bool Reaches(const std::string& from, const std::string& to) const {
    std::set<std::string> seen;
    std::vector<std::string> open{from};
    while (!open.empty()) {
      const std::string name = open.back();
      open.pop_back();
      if (name == to) return true;
      if (!seen.insert(name).second) continue;
      if (const Layer* layer = Named(name)) {
        open.insert(open.end(), layer->depends.begin(), layer->depends.end());
      }
    }
    return false;
  }

  // Faults of the list itself: a folder claimed twice, a dependency on no layer, a cycle.
  std::vector<std::string> ListFaults() const {
    std::vector<std::string> faults;
    std::set<std::string> folders;
    for (const Layer& layer : layers_) {
      if (!folders.insert(layer.folder).second) {
        faults.push_back("folder " + layer.folder + " is claimed twice");
      }
      for (const std::string& dependency : layer.depends) {
        if (!Named(dependency)) {
          faults.push_back(layer.name + " depends on no layer " + dependency);
        } else if (Reaches(dependency, layer.name)) {
          faults.push_back(layer.name + " depends on itself");
        }
      }
    }
    return faults;
  }

  // "file (layer) includes header" for each include of a layer the file's layer does not
  // reach, or of a place that is no layer.
  std::vector<std::string> IncludeFaults(const std::string& file,
                                         const std::vector<std::string>& includes) const {
    const auto owners = Owners(file);
    if (owners.size() != 1) return {file + " lies in no layer"};
    std::vector<std::string> faults;
    for (const std::string& header : includes) {
      const auto targets = Owners(header);
      if (targets.size() != 1 || !Reaches(owners[0]->name, targets[0]->name)) {
        faults.push_back(file + " (" + owners[0]->name + ") includes " + header);
      }
    }
    return faults;
  }

  // Each file must lie in exactly one layer, and each .cpp be compiled by its own layer,
  // unless that layer or that file is not built in this configuration; a layer's targets
  // must compile only files of its folder.
  std::vector<std::string> SourceFaults(const std::vector<std::string>& files) const {
    std::vector<std::string> faults;
    for (const std::string& file : files) {
      const auto owners = Owners(file);
      if (owners.size() != 1) {
        faults.push_back(file + " lies in " + std::to_string(owners.size()) + " layers");
        continue;
      }
      const Layer& owner = *owners[0];
      const bool skipped = !owner.built || owner.leftOut.contains(file);
      if (file.ends_with(".cpp") && !skipped && !owner.compiled.contains(file)) {
        faults.push_back(file + " is not compiled by layer " + owner.name);
      }
    }
    for (const Layer& layer : layers_) {
      for (const std::string& file : layer.compiled) {
        if (FolderOf(file) != layer.folder) {
          faults.push_back(layer.name + " compiles " + file + " of another layer");
        }
      }
    }
    return faults;
  }

 private:
  const Layer* Named(const std::string& name) const {
    for (const Layer& layer : layers_) {
      if (layer.name == name) return &layer;
    }
    return nullptr;
  }

  std::vector<Layer> layers_;
};

LayerList BuiltLayers() {
  std::ifstream in(KEYFOX_LAYERS_FILE);
  return LayerList::Parse(in);
}

LayerList ParseText(const std::string& text) {
  std::istringstream in(text);
  return LayerList::Parse(in);
}

std::vector<std::string> ProjectIncludes(const std::filesystem::path& file) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> includes;
  std::ifstream in(file);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, kInclude)) includes.push_back(match[1]);
  }
  return includes;
}

// Every .h and .cpp under src/, as paths under it.
std::vector<std::string> SourceFiles() {
  const std::filesystem::path root = KEYFOX_SOURCE_DIR;
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const auto extension = entry.path().extension();
    if (extension == ".h" || extension == ".cpp") {
      files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
    }
  }
  return files;
}

TEST(Layers, TheListOfTheBuildIsSound) {
  const LayerList layers = BuiltLayers();
  ASSERT_GT(layers.Layers().size(), 10u) << "no list of layers at " << KEYFOX_LAYERS_FILE;
  for (const std::string& fault : layers.ListFaults()) ADD_FAILURE() << fault;
}

TEST(Layers, EveryIncludeGoesToTheOwnLayerOrOneItDependsOn) {
  const LayerList layers = BuiltLayers();
  const std::vector<std::string> files = SourceFiles();
  EXPECT_GT(files.size(), 100u);
  for (const std::string& file : files) {
    const auto includes = ProjectIncludes(std::filesystem::path(KEYFOX_SOURCE_DIR) / file);
    for (const std::string& fault : layers.IncludeFaults(file, includes)) ADD_FAILURE() << fault;
  }
}

TEST(Layers, EverySourceFileLiesInOneLayerAndIsCompiledByIt) {
  const std::vector<std::string> faults = BuiltLayers().SourceFaults(SourceFiles());
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(Layers, TheCheckRefusesWrongIncludes) {
  const LayerList layers = BuiltLayers();
  struct Case {
    std::string file;
    std::string header;
    bool allowed;
  };
  const Case cases[] = {
      {"morse/sender.cpp", "shell/base/keyfox.h", true},
      {"morse/sender.cpp", "morse/settings.h", true},
      {"training/lessons.cpp", "scoring/copy_test.h", true},
      {"training/lessons.cpp", "platform/screen.h", true},  // through the layers between
      {"shell/base/keyfox.h", "scoring/state/copy_test_state.h", true},
      {"app/sim_session.cpp", "platform/headless/headless_host.h", true},
      {"scoring/records/scores_report.cpp", "training/state/lesson_table.h", true},
      {"morse/sender.cpp", "shell/top/main_menu.h", false},
      {"shell/base/input.cpp", "morse/prompts.h", false},
      {"scoring/copy_test.cpp", "training/lessons.h", false},
      {"screens/file_viewer.cpp", "training/lessons.h", false},  // siblings, not a chain
      {"screens/file_viewer.cpp", "scoring/history.h", false},
      {"scoring/records/scores_report.cpp", "shell/base/keyfox.h", false},
      {"scoring/records/scores_file.cpp", "scoring/score.h", false},
      {"morse/state/morse_table.h", "shell/base/keyfox.h", false},
      {"platform/screen.cpp", "shell/base/keyfox.h", false},
      {"platform/headless/headless_host.cpp", "platform/sdl/sdl_host.h", false},
      {"platform/sdl/sdl_host.cpp", "app/sim_session.h", false},
      {"shell/top/program.cpp", "nowhere/thing.h", false},
      {"shell/top/program.cpp", "keyfox.h", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layers.IncludeFaults(c.file, {c.header}).empty(), c.allowed)
        << c.file << " -> " << c.header;
  }
}

// A list of two layers, the lower one not built here.
constexpr const char* kTwoLayers =
    "layer low\nfolder low\ndepends \nbuilt 0\n"
    "layer high\nfolder high\ndepends low\nbuilt 1\ncompiled high/a.cpp\nleft-out high/c.cpp\n";

TEST(Layers, TheCheckRefusesFilesOutsideTheirLayer) {
  const LayerList layers = ParseText(kTwoLayers);
  struct Case {
    std::string file;
    bool allowed;
  };
  const Case cases[] = {
      {"high/a.cpp", true},      {"high/a.h", true},
      {"high/b.cpp", false},      // falls between: no target compiles it
      {"high/c.cpp", true},       // left out of this configuration
      {"low/x.cpp", true},        // its layer is not built here
      {"high/sub/d.cpp", false},  // a subfolder is no part of its parent's layer
      {"high/sub/d.h", false},   {"top.cpp", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(layers.SourceFaults({c.file}).empty(), c.allowed) << c.file;
  }

  const LayerList stray = ParseText(
      "layer one\nfolder one\nbuilt 1\ncompiled two/x.cpp\n"
      "layer two\nfolder two\nbuilt 1\n");
  EXPECT_EQ(stray.SourceFaults({}).size(), 1u) << "a layer compiling another layer's file";
}

TEST(Layers, TheCheckRefusesAnUnsoundList) {
  struct Case {
    std::string text;
    std::size_t faults;
  };
  const Case cases[] = {
      {kTwoLayers, 0},
      {"layer a\nfolder x\nlayer b\nfolder x\n", 1},  // one folder, two layers
      {"layer a\nfolder a\ndepends b\n", 1},          // no such layer
      {"layer a\nfolder a\ndepends b\nlayer b\nfolder b\ndepends a\n", 2},  // a cycle
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseText(c.text).ListFaults().size(), c.faults) << c.text;
  }
}

// ---- docs/architecture.md against the build ----

std::string Trimmed(std::string text) {
  const auto first = text.find_first_not_of(" \t`");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \t`") - first + 1);
}

// "a, b, c" as its names; "nothing" as none.
std::set<std::string> NameList(const std::string& text) {
  std::set<std::string> names;
  std::istringstream parts(text);
  for (std::string part; std::getline(parts, part, ',');) {
    part = Trimmed(part);
    if (!part.empty() && part != "nothing") names.insert(part);
  }
  return names;
}

using DependencyMap = std::map<std::string, std::set<std::string>>;

// What the architecture's picture of the layers says, by folder: the lines
// "folder, folder -> folder, folder" of the first code block after "## The layers".
DependencyMap PictureOfTheLayers(const std::string& doc) {
  DependencyMap picture;
  const auto section = doc.find("## The layers");
  const auto open = doc.find("```", section);
  const auto close = doc.find("```", open + 3);
  if (section == std::string::npos || open == std::string::npos || close == std::string::npos)
    return picture;
  std::istringstream lines(doc.substr(open + 3, close - open - 3));
  for (std::string line; std::getline(lines, line);) {
    const auto arrow = line.find("->");
    if (arrow == std::string::npos) continue;
    for (const std::string& folder : NameList(line.substr(0, arrow))) {
      picture[folder] = NameList(line.substr(arrow + 2));
    }
  }
  return picture;
}

// What the architecture's table of the layers says, by layer name: its rows
// "| name | `src/folder` | includes | what it holds |".
DependencyMap TableOfTheLayers(const std::string& doc) {
  DependencyMap table;
  std::istringstream lines(doc);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("| ")) continue;
    std::vector<std::string> cells;
    std::istringstream parts(line.substr(1));
    for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(Trimmed(cell));
    if (cells.size() < 3 || !cells[1].starts_with("src/")) continue;
    table[cells[0]] = NameList(cells[2]);
  }
  return table;
}

std::string ArchitectureDoc() {
  std::ifstream in(std::filesystem::path(KEYFOX_SOURCE_DIR) / ".." / "docs" / "architecture.md");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Layers, TheArchitectureShowsTheLayersOfTheBuild) {
  const LayerList layers = BuiltLayers();
  DependencyMap byFolder;
  DependencyMap byName;
  for (const Layer& layer : layers.Layers()) {
    std::set<std::string>& folders = byFolder[layer.folder];
    for (const std::string& dependency : layer.depends) {
      for (const Layer& other : layers.Layers()) {
        if (other.name == dependency) folders.insert(other.folder);
      }
    }
    byName[layer.name] = {layer.depends.begin(), layer.depends.end()};
  }
  ASSERT_GT(byName.size(), 10u);
  const std::string doc = ArchitectureDoc();
  EXPECT_EQ(PictureOfTheLayers(doc), byFolder) << "the picture in docs/architecture.md";
  EXPECT_EQ(TableOfTheLayers(doc), byName) << "the table in docs/architecture.md";
}

TEST(Layers, TheArchitectureIsReadAsWritten) {
  const std::string doc =
      "## The layers\n\n```\napp -> shell/top, platform/headless\n"
      "scoring/state, platform -> nothing\n```\n\n"
      "| layer | folder | includes | what it holds |\n|---|---|---|---|\n"
      "| platform | `src/platform` | nothing | the PC |\n"
      "| shell_base | `src/shell/base` | platform, morse_state | the state |\n";
  const DependencyMap picture{
      {"app", {"shell/top", "platform/headless"}}, {"scoring/state", {}}, {"platform", {}}};
  EXPECT_EQ(PictureOfTheLayers(doc), picture);
  const DependencyMap table{{"platform", {}}, {"shell_base", {"platform", "morse_state"}}};
  EXPECT_EQ(TableOfTheLayers(doc), table);
}

}  // namespace
