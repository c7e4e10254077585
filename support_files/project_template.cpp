#include "support_files/project_template.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/case_folding.h"
#include "platform/current_directory_guard.h"
#include "platform/text_encoding.h"
#include "platform/text_search.h"
#include "platform/utf8.h"
#include "platform/windows_path.h"
#include "support_files/panel_files.h"
#include "support_files/text_lines.h"

namespace torv {
namespace {

using platform::Contains;

constexpr std::string_view kLibraryFoldersMarker = "+[1]";
constexpr std::string_view kMenuFileMarker = "+[2]";
constexpr std::string_view kFolderSeparator = "/;";
constexpr std::string_view kLibrariesPlaceholder = "%SL_DIR%";
constexpr std::string_view kDefaultLibrary = "iec2";

// Characters 'first' (counted from 1) to 'first' + 'count' - 1 of a UTF-8
// text, fewer where the text ends.
std::string Characters(std::string_view text, std::size_t first, std::size_t count) {
  std::size_t pos = 0;
  char32_t cp = 0;
  for (std::size_t skipped = 1; skipped < first && platform::utf8::Next(text, pos, cp);) ++skipped;
  const std::size_t begin = pos;
  for (std::size_t taken = 0; taken < count && platform::utf8::Next(text, pos, cp);) ++taken;
  return std::string(text.substr(begin, pos - begin));
}

// The rest of a marked line: from its fifth character on, at most 255.
std::string RestOf(std::string_view line) { return Characters(line, 5, 255); }

void EraseFirst(std::string& text, std::string_view part) {
  if (const std::size_t at = text.find(part); at != std::string::npos) text.erase(at, part.size());
}

// Replaces every occurrence of 'pattern' ignoring letter case; the pattern
// is ASCII, so a case-insensitive match has the pattern's length in bytes.
std::string ReplaceAllIgnoreCase(std::string_view text, std::string_view pattern, std::string_view by) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (platform::EqualsIgnoreCase(text.substr(pos, pattern.size()), pattern)) {
      out += by;
      pos += pattern.size();
    } else {
      out += text[pos++];
    }
  }
  return out;
}

// "X:\..." or a UNC path "\\server\share...".
bool IsAbsolutePath(std::string_view path) {
  return platform::windows_path::IsAbsolute(path) || path.starts_with("\\\\");
}

std::vector<std::string_view> Entries(std::string_view text) {
  std::vector<std::string_view> entries;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(';', start);
    entries.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return entries;
    start = end + 1;
  }
}

// The library folder a "+[1]" text names, relative to the libraries root;
// nullopt when the project keeps its libraries elsewhere (a drive or a
// share), which leaves LibsDir as it is.
std::optional<std::string> LibraryFolder(std::string text) {
  // Real projects list several folders, often a share first: the first
  // folder under the libraries root is the one the symbols belong in.
  for (std::string_view entry : Entries(text)) {
    if (entry.size() < kLibrariesPlaceholder.size() ||
        !platform::EqualsIgnoreCase(entry.substr(0, kLibrariesPlaceholder.size()), kLibrariesPlaceholder)) {
      continue;
    }
    std::string folder(entry.substr(kLibrariesPlaceholder.size()));
    if (folder.ends_with('/')) folder.pop_back();
    std::replace(folder.begin(), folder.end(), '/', '\\');
    return folder;
  }
  if (IsAbsolutePath(Entries(text).front())) return std::nullopt;
  if (const std::size_t cut = text.find(kFolderSeparator); cut != std::string::npos) text.erase(cut);
  EraseFirst(text, kLibrariesPlaceholder);
  return text;
}

// The menu file a "+[2]" text names: a plain name in the Support folder, or
// an existing .dat file given by its full path. Anything else would let a
// project point the installation at any file: nullopt.
std::optional<std::string> MenuFile(platform::FileSystem& files, const std::string& name,
                                    const std::string& supportDir) {
  if (IsAbsolutePath(name)) {
    const bool isDat = name.size() >= 4 && platform::EqualsIgnoreCase(name.substr(name.size() - 4), ".dat");
    if (isDat && files.FileExists(name)) return name;
    return std::nullopt;
  }
  if (name.find_first_of("\\/:") != std::string::npos || Contains(name, "..")) return std::nullopt;
  return supportDir + name;
}

// A library folder a project may name: one below the libraries root. A way
// up, a drive, a share or the root itself would let a project point the
// copies and the removal's deletions at any folder.
bool IsFolderBelowRoot(std::string_view folder) {
  if (Contains(folder, "..") || folder.find(':') != std::string_view::npos) return false;
  return folder.empty() || (folder.front() != '\\' && folder.front() != '/');
}

// LibsDir with the project's library folder in place of "iec2", when the
// result stays under the same libraries root.
std::optional<std::string> MovedLibsDir(const std::string& libsDir, const std::string& folder) {
  if (!IsFolderBelowRoot(folder)) return std::nullopt;
  std::string moved = ReplaceAllIgnoreCase(libsDir, kDefaultLibrary, folder);
  const auto root = LibrariesRoot(libsDir);
  if (root && !moved.starts_with(*root)) return std::nullopt;
  return moved;
}

void ApplyProjectLine(platform::FileSystem& files, const std::string& line,
                      const ProjectTemplateFields& fields) {
  if (Contains(line, kLibraryFoldersMarker)) {
    if (const auto folder = LibraryFolder(RestOf(line))) {
      if (auto moved = MovedLibsDir(fields.libsDir, *folder)) fields.libsDir = std::move(*moved);
    }
  }
  if (Contains(line, kMenuFileMarker)) {
    std::string menuFile = RestOf(line);
    EraseFirst(menuFile, kMenuFileMarker);
    if (const auto path = MenuFile(files, menuFile, fields.supportDir)) fields.menuFilePath = *path;
  }
}

void ChooseAndApply(platform::FileSystem& files, platform::Dialogs& dialogs,
                    const ProjectTemplateFields& fields,
                    const std::function<void(const std::string&)>& showTemplatePath) {
  platform::FileDialogRequest request;
  request.filter = std::string(kProjectFileFilter);
  request.fileName = fields.dialogFileName;
  if (const auto chosen = dialogs.OpenFile(request)) {
    fields.dialogFileName = *chosen;
    fields.templatePath = *chosen;
    showTemplatePath(*chosen);
  }
  if (fields.dialogFileName.empty()) return;
  ApplyProjectTemplate(files, fields.dialogFileName, fields);
}

}  // namespace

void ApplyProjectTemplate(platform::FileSystem& files, const std::string& projectFile,
                          const ProjectTemplateFields& fields) {
  const std::string text = platform::DecodeUtf8OrWindows1251(files.ReadFile(projectFile));
  for (const auto& line : SplitLines(text)) ApplyProjectLine(files, line, fields);
}

void ChooseProjectTemplate(platform::FileSystem& files, platform::Dialogs& dialogs,
                           const ProjectTemplateFields& fields,
                           const std::function<void(const std::string&)>& showTemplatePath) {
  platform::CurrentDirectoryGuard restore(files, fields.workingDirectory);
  ChooseAndApply(files, dialogs, fields, showTemplatePath);
}

}  // namespace torv
