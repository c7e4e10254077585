#include "support_files/project_template.h"

#include "platform/case_folding.h"
#include "platform/text_encoding.h"
#include "platform/utf8.h"
#include "support_files/text_lines.h"

namespace torv {
namespace {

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

void ApplyProjectLine(const std::string& line, const ProjectTemplateFields& fields) {
  if (line.find(kLibraryFoldersMarker) != std::string::npos) {
    std::string folder = RestOf(line);
    if (const std::size_t cut = folder.find(kFolderSeparator); cut != std::string::npos) folder.erase(cut);
    EraseFirst(folder, kLibrariesPlaceholder);
    fields.libsDir = ReplaceAllIgnoreCase(fields.libsDir, kDefaultLibrary, folder);
  }
  if (line.find(kMenuFileMarker) != std::string::npos) {
    std::string menuFile = RestOf(line);
    EraseFirst(menuFile, kMenuFileMarker);
    fields.menuFilePath = fields.supportDir + menuFile;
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
  const std::string text = platform::DecodeUtf8OrWindows1251(files.ReadFile(fields.dialogFileName));
  for (const auto& line : SplitLines(text)) ApplyProjectLine(line, fields);
}

}  // namespace

void ChooseProjectTemplate(platform::FileSystem& files, platform::Dialogs& dialogs,
                           const ProjectTemplateFields& fields,
                           const std::function<void(const std::string&)>& showTemplatePath) {
  fields.workingDirectory = files.CurrentDirectory();
  try {
    ChooseAndApply(files, dialogs, fields, showTemplatePath);
  } catch (...) {
    try {
      files.SetCurrentDirectory(fields.workingDirectory);
    } catch (...) {
      // the first error is the one the user must see
    }
    throw;
  }
  files.SetCurrentDirectory(fields.workingDirectory);
}

}  // namespace torv
