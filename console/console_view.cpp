#include "console/console_view.h"

#include <algorithm>

namespace torv::console {

ConsoleView::ConsoleView(platform::Console& console, bool modelsWanted)
    : console_(console),
      terminal_(console.IsTerminal(platform::ConsoleStream::kErrors)),
      modelsWanted_(modelsWanted) {}

void ConsoleView::NameProgressStep(const std::string& name, int total) {
  step_ = name;
  total_ = total;
  position_ = 0;
  shownTenth_ = -1;
}

void ConsoleView::SetProgressPosition(int position) {
  if (position == position_) return;
  position_ = position;
  // What the step counts to: its own total (the window's bar may have a
  // fixed maximum), or a maximum one less than its steps, as the
  // installation sets it.
  const int maximum = std::max(total_ > 0 ? total_ : maximum_, position);
  const std::string count = (step_.empty() ? "Выполнено " : step_ + ": ") + std::to_string(position) +
                            " из " + std::to_string(maximum);
  if (!terminal_) {
    // A line for every tenth of the way, not for every file.
    const int tenth = position * 10 / maximum;
    if (position > 0 && (tenth != shownTenth_ || position == maximum))
      console_.Write(platform::ConsoleStream::kErrors, count + "\n");
    shownTenth_ = position > 0 ? tenth : -1;
    return;
  }
  // A position back at 0 ends the bar; the next step draws a new one.
  if (position <= 0) {
    if (barShown_) console_.Write(platform::ConsoleStream::kErrors, "\r" + std::string(60, ' ') + "\r");
    barShown_ = false;
    return;
  }
  constexpr int kWidth = 30;
  const int filled = std::clamp(position * kWidth / maximum, 0, kWidth);
  std::string bar = "\r[";
  for (int i = 0; i < kWidth; ++i) bar += i < filled ? "#" : "-";
  console_.Write(platform::ConsoleStream::kErrors, bar + "] " + count + "   ");
  barShown_ = true;
}

}  // namespace torv::console
