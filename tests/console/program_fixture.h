#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/fixtures/workstation.h"

namespace torv::console::fixture {

namespace fs = std::filesystem;
using fixtures::Workstation;
using Lines = std::vector<std::string>;

inline const std::string kInstaller(Workstation::kInstallerDirectory);
inline const std::string kCatalogs = "C:\\Users\\Инженер\\Documents\\Acade 2018\\AeData\\ru-RU\\Catalogs\\";
inline const std::string kCatalog = kCatalogs + "default_cat.mdb";
inline const std::string kFootprints = kCatalogs + "footprint_lookup.mdb";
inline const std::string kSupport =
    "C:\\Users\\Инженер\\AppData\\Roaming\\Autodesk\\AutoCAD Electrical 2018\\R22.0\\rus\\Support\\";
inline const std::string kMenuFile = kSupport + "ACE_IEC_MENU.DAT";
inline const std::string kLocalData = "C:\\Users\\Инженер\\AppData\\Local\\ТОРВ AutoCAD Installer\\";

struct Result {
  int status = -1;
  Lines out;  // standard output, line by line
  std::string errors;
};

inline Lines SplitLines(const std::string& text) {
  Lines lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

inline std::string ReadHost(const fs::path& path) {
  std::string text;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, got);
    std::fclose(file);
  }
  return text;
}

class ConsoleProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine_.BuildDemoMachine();
    Prepare(machine_);
    program_ = machine_.Native(kInstaller + "torv-installer");
    fs::copy_file(TORV_CONSOLE_PROGRAM, program_);
    environment_ = machine_.Simulation().environment;
    environment_["TORV_DRIVES"] = machine_.DrivesRoot().string();
  }

  // Lets a test add to the machine before the program is put there.
  virtual void Prepare(const Workstation&) {}

  // Runs the program from its folder, as a deployment tool would.
  Result Run(const Lines& arguments) {
    const fs::path out = machine_.Root() / "out.txt";
    const fs::path errors = machine_.Root() / "errors.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, program_.parent_path().c_str());
    std::vector<std::string> texts = {program_.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment_) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    Result result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = SplitLines(ReadHost(out));
    result.errors = ReadHost(errors);
    return result;
  }

  // The bytes of the files a catalog command changes.
  Lines TargetFiles() const {
    return {machine_.ReadFile(kCatalog), machine_.ReadFile(kFootprints), machine_.ReadFile(kMenuFile)};
  }
  bool Printed(const Result& result, const std::string& line) const {
    return std::find(result.out.begin(), result.out.end(), line) != result.out.end();
  }

  Workstation machine_;
  fs::path program_;
  std::map<std::string, std::string> environment_;
};

}  // namespace torv::console::fixture
