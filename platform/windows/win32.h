#pragma once

// <windows.h> for the Windows face. Only the wide-char functions are called,
// by their W names; the A/W macros that share a name with a member of the
// platform interfaces (DeleteFile, CopyFile, MessageBox, ...) are removed so
// that those members keep their names in every translation unit.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#undef CopyFile
#undef CreateDirectory
#undef DeleteFile
#undef GetEnvironmentVariable
#undef MessageBox
#undef MoveFile
#undef RemoveDirectory
#undef SetCurrentDirectory
#undef SetEnvironmentVariable
