#pragma once

#include <string>

#include "platform/system_services.h"

namespace torv::settings {

// A date of the settings files in the user's short date format.
std::string FormatDateText(const platform::Locale& locale, platform::Date date);

}  // namespace torv::settings
