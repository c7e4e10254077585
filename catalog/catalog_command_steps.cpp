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
  if (const auto chosen = command.view.ExecuteOpenDialog3()) menuFilePath = *chosen;
  return menuFilePath.find(".DAT") != std::string::npos ? MenuFileCheck::kRestart : MenuFileCheck::kStop;
}

void RebuildSelectedGroupCodes(const CatalogCommand& command) {
  command.target.selectedGroupCodes = SelectedGroupCodes(command.view.ListBox2Items());
}

platform::odbc::Parameters MakerParameter() { return {{"kz", std::string(kMakerName)}}; }

}  // namespace torv::catalog
