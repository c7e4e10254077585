#pragma once

#include <unistd.h>

#include <cerrno>

#include "platform/unique_resource.h"

namespace torv::platform::posix {

struct CloseDescriptor {
  static constexpr int kNone = -1;
  void operator()(int descriptor) const { ::close(descriptor); }
};

// An open file descriptor; -1, as a failed open returns, holds none.
using Descriptor = UniqueResource<int, CloseDescriptor>;

// Closes now, so that a failing close (a write the file system reports
// late) is seen; returns 0 or errno.
inline int CloseReporting(Descriptor& descriptor) { return ::close(descriptor.Release()) == 0 ? 0 : errno; }

}  // namespace torv::platform::posix
