#pragma once

#include <string>

#include "platform/dialogs.h"

namespace torv::installer {

// A message box as text, for the console and the install log: its kind,
// then its text, each further line of the text indented by two blanks.
std::string MessageText(const platform::MessageBox& box);

// The text of the button that answered a box, as the box shows it.
const char* AnswerText(platform::MessageButton button);

}  // namespace torv::installer
