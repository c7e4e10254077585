#include "environment/target_selection.h"

#include <string_view>

#include "environment/catalog_path_version.h"
#include "platform/current_directory_guard.h"
#include "platform/text_search.h"

namespace torv::environment {
namespace {

using platform::Contains;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (auto pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

bool AllFilled(const TargetControls& controls) {
  return !controls.ComboBox1Text().empty() && !controls.ComboBox2Text().empty() &&
         !controls.Edit2Text().empty();
}

}  // namespace

void FollowCatalogPath(const std::string& path, TargetControls& controls, const CatalogOpener& openCatalog,
                       bool updatePending, platform::Dialogs& dialogs) {
  if (const std::string year = CatalogPathVersion(path); !year.empty()) controls.SetComboBox1Text(year);
  if (Contains(path, "ru-RU")) controls.SetComboBox2Text("rus");
  if (Contains(path, "en-US")) controls.SetComboBox2Text("enu");
  if (!Contains(path, ".mdb")) return;
  if (openCatalog(path) && !updatePending) dialogs.Confirm("Подключение базы выполнено успешно");
}

bool PickCatalogDatabase(const CatalogPicker& picker, TargetControls& controls) {
  picker.settingsIni =
      std::make_unique<settings::IniFile>(picker.files, picker.executableDirectory + "config.ini");
  platform::CurrentDirectoryGuard restore(picker.files, picker.workingDirectory);

  platform::FileDialogRequest request;
  request.filter = "Файлы базы данных access|*.mdb|Microsoft Access|Microsoft Access";
  const std::string initial =
      picker.userProfileDir + "\\Documents\\Acade " + picker.acadVersion + "\\AeData\\";
  if (picker.files.DirectoryExists(initial)) request.initialDirectory = initial;

  const auto chosen = picker.dialogs.OpenFile(request);
  const bool picked = chosen && !chosen->empty();
  if (picked) {
    controls.SetEdit2Text(*chosen);
    picker.settingsIni->Write("BASE", "PATH", controls.Edit2Text());
  }
  picker.settingsIni.reset();
  return picked;
}

void SwitchVersion(const platform::FileSystem& files, AcadTarget& target, TargetControls& controls) {
  if (AllFilled(controls)) {
    const std::string chosen = controls.ComboBox1Text();
    const std::string path = controls.Edit2Text();
    // Only the year of the catalog's own folder changes; a path without
    // one has no other version to move to.
    const std::string current = CatalogPathVersion(path);
    if (!current.empty()) {
      const std::string candidate = WithCatalogPathVersion(path, chosen);
      if (files.FileExists(candidate)) {
        controls.SetEdit2Text(candidate);
      } else {
        controls.SetComboBox1Text(current);
      }
    }
  }
  target.AcadVersion = controls.ComboBox1Text();
}

void SwitchLanguage(const platform::FileSystem& files, AcadTarget& target, TargetControls& controls) {
  if (AllFilled(controls)) {
    const std::string chosen = controls.ComboBox2Text();
    const bool toRussian = chosen == "rus";
    if (toRussian || chosen == "enu") {
      const std::string candidate = toRussian ? ReplaceAll(controls.Edit2Text(), "en-US", "ru-RU")
                                              : ReplaceAll(controls.Edit2Text(), "ru-RU", "en-US");
      if (files.FileExists(candidate)) {
        controls.SetEdit2Text(candidate);
      } else {
        controls.SetComboBox2Text(toRussian ? "enu" : "rus");
      }
    }
  }
  target.AcadLanguage = controls.ComboBox2Text();
}

void OpenDatabaseNotes(platform::Shell& shell, const std::string& executableDirectory) {
  shell.Open("", executableDirectory + "комментарии по работе с БД ТОРВ.pdf", "", "",
             platform::ShowCommand::kNormal);
}

}  // namespace torv::environment
