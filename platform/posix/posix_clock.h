#pragma once

#include "platform/system_services.h"

namespace torv::platform::posix {

// The date and time in the local time zone (TZ).
class PosixClock : public Clock {
 public:
  Date Today() const override;
  DateTime Now() const override;
};

}  // namespace torv::platform::posix
