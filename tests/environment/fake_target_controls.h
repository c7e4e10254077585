#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "environment/target_controls.h"

namespace torv::environment {

// The selectors and path field as the window behaves: a drop-down list shows
// only texts it holds, and a new Edit2 text runs the change handler at once.
class FakeTargetControls : public TargetControls {
 public:
  std::string edit2;
  std::string edit4;
  std::string comboBox1;
  std::string comboBox2;
  std::string comboBox3;
  std::vector<std::string> edit2Changes;
  std::function<void(const std::string&)> onEdit2Change;

  std::string Edit2Text() const override { return edit2; }
  void SetEdit2Text(const std::string& text) override {
    if (text == edit2) return;
    edit2 = text;
    edit2Changes.push_back(text);
    if (onEdit2Change) onEdit2Change(text);
  }
  void SetEdit4Text(const std::string& text) override { edit4 = text; }
  std::string ComboBox1Text() const override { return comboBox1; }
  void SetComboBox1Text(const std::string& text) override {
    comboBox1 = Choose({"2019", "2018", "2017", "2016"}, text);
  }
  std::string ComboBox2Text() const override { return comboBox2; }
  void SetComboBox2Text(const std::string& text) override { comboBox2 = Choose({"rus", "enu"}, text); }
  std::string ComboBox3Text() const override { return comboBox3; }

 private:
  static std::string Choose(std::vector<std::string> items, const std::string& text) {
    return std::find(items.begin(), items.end(), text) != items.end() ? text : std::string();
  }
};

}  // namespace torv::environment
