#include "catalog/catalog_command_steps.h"

#include "catalog/product_group_table.h"

namespace torv::catalog {

void ApplyMenuFileDefault(const CatalogCommand& command) {
  const CatalogTarget& target = command.target;
  if (command.view.Edit1Text().empty() && target.menuFilePath.empty()) {
    target.menuFilePath = target.supportDir + "ACE_IEC_MENU.DAT";
  }
}

MenuFileCheck CheckMenuFile(const CatalogCommand& command) {
  std::string& menuFilePath = command.target.menuFilePath;
  if (command.files.FileExists(menuFilePath)) return MenuFileCheck::kPresent;
  command.dialogs.Error("Файл меню AutoCAD не найден.\r\n(" + menuFilePath + ")" + "\r\n" + "\r\n" +
                        "Задайте файл вручную.");
  const auto chosen = command.view.ExecuteOpenDialog3();
  if (!chosen) return MenuFileCheck::kStop;
  menuFilePath = *chosen;
  return menuFilePath.find(".DAT") != std::string::npos ? MenuFileCheck::kRestart : MenuFileCheck::kStop;
}

CommandOutcome CloseCommand(const CatalogCommand& command, const std::string& success,
                            const std::string& withErrors) {
  const int errors = command.dialogs.ErrorCount();
  if (errors == 0) {
    command.dialogs.Confirm(success);
  } else {
    command.dialogs.Error(withErrors + std::to_string(errors));
  }
  return {true, errors};
}

void RebuildSelectedGroupCodes(const CatalogCommand& command) {
  command.target.selectedGroupCodes = SelectedGroupCodes(command.view.ListBox2Items());
}

platform::odbc::Parameters MakerParameter() { return {{"kz", std::string(kMakerName)}}; }

}  // namespace torv::catalog
