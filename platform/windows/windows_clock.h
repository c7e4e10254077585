#pragma once

#include "platform/system_services.h"

namespace torv::platform::windows {

// The date and time in the machine's local time.
class WindowsClock : public Clock {
 public:
  Date Today() const override;
  DateTime Now() const override;
};

}  // namespace torv::platform::windows
