#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace torv::platform::windows_path {

// "C:\..." or "c:/...": a drive letter, a colon and a separator.
bool IsAbsolute(std::string_view path);
// "\\server\share" with more after it or none: a network share (device
// paths such as "\\?\" and "\\.\" are not shares).
bool IsUnc(std::string_view path);
// A drive-letter path or a network share's.
bool IsFullPath(std::string_view path);
// The absolute form of 'path' as GetFullPathNameW gives it: relative paths
// joined to 'currentDirectory', "/" turned into "\", "." and ".." segments
// resolved (never above the drive or the share), and trailing periods and
// blanks removed when the path does not end with a separator. Throws
// PlatformError for a path that is neither a drive-letter path nor a share's
// (device paths are not supported).
std::string Absolute(std::string_view path, std::string_view currentDirectory);
// The root of a full path: "X:\", or "\\server\share\".
std::string Root(std::string_view fullPath);
// The segments after the root, in order.
std::vector<std::string> Segments(std::string_view absolutePath);
// The folder part of a path, ending with a backslash ("C:\a\b.txt" -> "C:\a\").
std::string Folder(std::string_view path);
// The file name part ("C:\a\b.txt" -> "b.txt").
std::string FileName(std::string_view path);

}  // namespace torv::platform::windows_path
