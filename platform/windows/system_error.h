#pragma once

#include <string>
#include <string_view>

#include "platform/windows/win32.h"

namespace torv::platform::windows {

// The text for an error code in the user's language, from the message table
// of 'module' (a library such as winhttp.dll) or else the system's, without
// the trailing line break; empty when neither has one.
std::string MessageText(DWORD code, HMODULE module = nullptr);
// The system's text for a Win32 error code ("Отказано в доступе."), or the
// code itself.
std::string SystemMessage(DWORD code);

// Throws PlatformError "<lead>: <subject> (<system text>)", as
// "Не удалось удалить файл: C:\x.txt (Отказано в доступе.)"; without a
// subject "<lead> (<system text>)".
[[noreturn]] void ThrowSystemError(std::string_view lead, std::string_view subject, DWORD code);
// The same for GetLastError().
[[noreturn]] void ThrowLastError(std::string_view lead, std::string_view subject);

}  // namespace torv::platform::windows
