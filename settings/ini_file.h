#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/text_encoding.h"

namespace torv::settings {

// An ini file ("[Section]" lines, "key=value" lines) read whole at creation
// and rewritten whole, atomically, at every write. Section and key names are
// matched without regard to letter case (Cyrillic included) and trimmed of
// blanks, as GetPrivateProfileString does. The file system is not owned.
class IniFile {
 public:
  // A missing file reads as empty; the first write creates it. The bytes may
  // be UTF-8 (with or without a byte-order mark), Windows-1251, or UTF-16
  // with its byte-order mark. Bytes that are none of these throw
  // PlatformError, and the file is never rewritten.
  IniFile(platform::FileSystem& files, std::string windowsPath);

  const std::string& Path() const { return path_; }

  // The value trimmed of blanks; empty when the section or key is absent.
  // The first of duplicated keys wins.
  std::string Read(const std::string& section, const std::string& key) const;

  // Sets the value and rewrites the file with CR LF lines before returning,
  // as UTF-16 when it was read as UTF-16, else as UTF-8 without a mark: an existing key is replaced in place,
  // a new key goes after the last key of its section, a new section at the end. Every other line stays as it
  // was. Throws PlatformError when the file cannot be written, and then the object still holds what the file
  // holds. A CR or LF in a name or the value would add lines of its own: it throws PlatformError and nothing
  // changes; so does a name or value with a NUL byte or bytes that are not UTF-8, which the next read
  // would take for a Windows-1251 file.
  void Write(const std::string& section, const std::string& key, const std::string& value);

 private:
  // Where a key was found: its line and its name as spelled in the file.
  struct KeyLine {
    std::size_t line = 0;
    std::string name;
    std::string value;
  };
  std::optional<KeyLine> Find(const std::string& section, const std::string& key) const;

  platform::FileSystem& files_;
  std::string path_;
  std::vector<std::string> lines_;  // without line ends
  platform::TextFileEncoding encoding_ = platform::TextFileEncoding::kUtf8;
};

}  // namespace torv::settings
