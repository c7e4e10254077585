#pragma once

#include <string>

namespace torv {

// The window's progress bar as the long copies move it.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  // A step begins: its name in a word or two, and how many units it counts
  // to (the files it copies, say), 0 when the maximum it sets says so. The
  // bar's maximum stays the window's: 184 for any number of images.
  virtual void BeginStep(const std::string& name, int total) = 0;
  virtual void SetMaximum(int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  // Lets the window repaint and handle input in the middle of a step.
  virtual void ProcessPendingEvents() = 0;
};

}  // namespace torv
