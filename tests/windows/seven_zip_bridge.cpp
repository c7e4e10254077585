// 7-Zip's extractor "7zG.exe" for the Wine tests: hands its command line to
// the host's 7zz (Debian's 7zip) and returns 7zz's exit code. Paths become
// the host's paths. Wine starts a host program without a handle to wait on,
// so the host command writes the exit code into a file that this program
// waits for. Built as 7zG.exe for the update script's test and for any Wine
// test that unpacks as the product does.
#include "platform/windows/win32.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr auto kLongestExtraction = std::chrono::minutes(5);
// 7-Zip's code for a fatal error.
constexpr int kFatalError = 2;

// Wine's own export: the host path of a Windows path, allocated on the
// process heap; nullptr when there is none.
using UnixFileName = char* (*)(const wchar_t*);

std::string HostPath(const std::wstring& windowsPath) {
  static const auto toUnix = reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  wchar_t full[MAX_PATH * 4];
  if (toUnix == nullptr || GetFullPathNameW(windowsPath.c_str(), MAX_PATH * 4, full, nullptr) == 0) return {};
  char* path = toUnix(full);
  if (path == nullptr) return {};
  std::string host(path);
  HeapFree(GetProcessHeap(), 0, path);
  return host;
}

std::wstring Wide(const std::string& bytes) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), size);
  return text;
}

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                      nullptr);
  return bytes;
}

// 'text' in single quotes for /bin/sh.
std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// 7zz's arguments: the command and switches as given, "-o<folder>" and
// every other word (the archive, file names) as host paths.
std::string HostArguments(const std::vector<std::wstring>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    std::string host;
    if (argument.rfind(L"-o", 0) == 0) {
      host = "-o" + HostPath(argument.substr(2));
    } else if (i == 0 || argument.rfind(L"-", 0) == 0) {
      host = Utf8(argument);
    } else {
      host = HostPath(argument);
    }
    line += Quoted(host) + " ";
  }
  return line;
}

// The words of a command line as 7-Zip splits it: blanks outside quotes
// part them and a quote toggles, but a backslash escapes nothing, so the
// product's -o"C:\folder\" is one word (CommandLineToArgvW would read \"
// as a quote inside it).
std::vector<std::wstring> SevenZipWords(const std::wstring& line) {
  std::vector<std::wstring> words;
  std::wstring word;
  bool quoted = false;
  bool inWord = false;
  for (const wchar_t c : line) {
    if ((c == L' ' || c == L'\t') && !quoted) {
      if (inWord) words.push_back(word);
      word.clear();
      inWord = false;
      continue;
    }
    inWord = true;
    if (c == L'"') {
      quoted = !quoted;
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(word);
  return words;
}

}  // namespace

int main() {
  const std::vector<std::wstring> words = SevenZipWords(GetCommandLineW());
  const std::vector<std::wstring> arguments(words.begin() + (words.empty() ? 0 : 1), words.end());

  wchar_t temp[MAX_PATH + 1];
  GetTempPathW(MAX_PATH + 1, temp);
  const std::wstring exitFile =
      std::wstring(temp) + L"7zG-" + std::to_wstring(GetCurrentProcessId()) + L".exit";
  DeleteFileW(exitFile.c_str());
  const std::string hostExit = HostPath(exitFile);
  const std::string command = "7zz " + HostArguments(arguments) + "-bso0 -bsp0; echo $? > " +
                              Quoted(hostExit + ".tmp") + " && mv " + Quoted(hostExit + ".tmp") + " " +
                              Quoted(hostExit);
  std::wstring line = L"\"Z:\\bin\\sh\" -c \"" + Wide(command) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return kFatalError;
  if (process.hProcess != nullptr) CloseHandle(process.hProcess);
  if (process.hThread != nullptr) CloseHandle(process.hThread);

  const auto end = std::chrono::steady_clock::now() + kLongestExtraction;
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream in{std::filesystem::path(exitFile)};
    int code = kFatalError;
    if (in >> code) {
      in.close();
      DeleteFileW(exitFile.c_str());
      return code;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return kFatalError;
}
