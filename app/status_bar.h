#pragma once

#include <QLabel>
#include <QStatusBar>
#include <vector>

namespace torv::app {

// The status bar with its five fixed panels ("StatusBar1Panel0".."4").
class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  TStatusBar(const QString& name, QWidget* parent);

  int PanelCount() const { return static_cast<int>(panels_.size()); }
  QString PanelText(int panel) const;
  void SetPanelText(int panel, const QString& text);
  int PanelWidth(int panel) const;
  void SetPanelWidth(int panel, int width);

 private:
  std::vector<QLabel*> panels_;
};

}  // namespace torv::app
