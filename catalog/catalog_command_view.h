#pragma once

#include <optional>
#include <string>
#include <vector>

namespace torv::catalog {

// The window as the installation and the removal see it.
class CatalogCommandView {
 public:
  virtual ~CatalogCommandView() = default;

  virtual std::string Edit1Text() const = 0;  // the project template path
  virtual std::string Edit2Text() const = 0;  // the catalog path
  virtual std::string Edit4Text() const = 0;  // the 3D model folder
  virtual std::vector<std::string> ListBox2Items() const = 0;
  // OpenDialog3, the menu file choice: the chosen file's full name, nullopt
  // when cancelled.
  virtual std::optional<std::string> ExecuteOpenDialog3() = 0;
  virtual void SetStatusPanelText(int panel, const std::string& text) = 0;
  // The catalog database picker of the "..." button beside Edit2; a chosen
  // file reopens the catalog connection. False when the user cancelled.
  virtual bool PickCatalogDatabase() = 0;
  // The 3D model step; downloads only when its check box is ticked.
  virtual void RunModelPackageStep() = 0;
};

}  // namespace torv::catalog
