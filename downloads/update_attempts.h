#pragma once

#include <string>

#include "settings/ini_file.h"

namespace torv::downloads {

// How often the update to one date_global was started without being
// installed, as config.ini records it ([Update] attempted_date, attempts).
int UpdateAttempts(const settings::IniFile& config, const std::string& dateGlobal);
// Records one more start of the update to 'dateGlobal'.
void RecordUpdateAttempt(settings::IniFile& config, const std::string& dateGlobal);
// An installed update: nothing is left to try.
void ForgetUpdateAttempts(settings::IniFile& config);

}  // namespace torv::downloads
