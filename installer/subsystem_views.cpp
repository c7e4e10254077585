// The view roles as the subsystems' commands see them.
#include "installer/installer.h"

namespace torv::installer {

std::string Installer::Edit2Text() const { return view_.catalogPath.CatalogPath(); }

// A new catalog path runs its change at once, before the caller goes on.
void Installer::SetEdit2Text(const std::string& text) {
  // Setting the path that is already shown stops here, so FollowCatalogPath does not run a second
  // time for the same catalog.
  if (text == view_.catalogPath.CatalogPath()) return;
  // The view is updated before the command runs, so code that asks Edit2Text during
  // FollowCatalogPath gets the new path.
  view_.catalogPath.ShowCatalogPath(text);
  runner_.Run([this] { FollowCatalogPath(); });
}

// Unlike SetEdit2Text, this only changes what is shown and starts no command.
void Installer::SetEdit4Text(const std::string& text) { view_.models.ShowModelFolder(text); }
std::string Installer::ComboBox1Text() const { return view_.versions.ChosenVersion(); }
void Installer::SetComboBox1Text(const std::string& text) { view_.versions.ShowVersion(text); }
std::string Installer::ComboBox2Text() const { return view_.versions.ChosenLanguage(); }
void Installer::SetComboBox2Text(const std::string& text) { view_.versions.ShowLanguage(text); }
std::string Installer::ComboBox3Text() const { return view_.versions.ChosenUnits(); }

std::string Installer::Edit1Text() const { return view_.templatePath.ShownTemplatePath(); }
std::string Installer::Edit4Text() const { return view_.models.ModelFolderPath(); }
std::vector<std::string> Installer::ListBox2Items() const { return view_.groups.ChosenGroups(); }

// The icon menu file dialog.
std::optional<std::string> Installer::ExecuteOpenDialog3() {
  return services_.dialogs.OpenFile({"Файл меню AutoCad Electrical|*.dat", {}, {}});
}

void Installer::SetStatusPanelText(int panel, const std::string& text) {
  view_.status.SetPanelText(panel, text);
}

// The picker, run from inside the running command.
bool Installer::PickCatalogDatabase() {
  // The lambda sets this local by reference, so the result depends on Run finishing the command
  // before it returns. It stays false if the command ends without setting it.
  bool picked = false;
  runner_.Run([this, &picked] { picked = PickCatalogFile(dialogs_); });
  return picked;
}

void Installer::BeginStep(const std::string& name, int total) {
  view_.progress.NameProgressStep(name, total);
}
void Installer::SetMaximum(int maximum) { view_.progress.SetProgressMaximum(maximum); }
void Installer::SetPosition(int position) { view_.progress.SetProgressPosition(position); }
void Installer::ProcessPendingEvents() { runner_.ProcessPendingEvents(); }
bool Installer::ModelsWanted() const { return view_.models.ModelsWanted(); }
void Installer::SetPanelWidth(int panel, int width) { view_.status.SetPanelWidth(panel, width); }

// Turns one flag into the view's separate start and stop calls. No state is kept here, so passing
// true twice calls StartUnpackTimer twice.
void Installer::EnableUnpackTimer(bool enabled) {
  if (enabled) {
    view_.unpackTimer.StartUnpackTimer();
  } else {
    view_.unpackTimer.StopUnpackTimer();
  }
}

}  // namespace torv::installer
