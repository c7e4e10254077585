#include "catalog/removal.h"

#include "catalog/database_operations.h"
#include "platform/errors.h"
#include "settings/product_data.h"
#include "support_files/library_files.h"
#include "support_files/menu_entries.h"
#include "support_files/panel_files.h"

namespace torv::catalog {
namespace {

const std::string kMaker(kMakerName);

void RemoveCatalogRows(const CatalogCommand& command, const std::vector<std::string>& tables) {
  ConnectionSet& catalog = command.sets.catalog;
  const platform::odbc::Parameters maker = MakerParameter();
  for (const std::string& code : command.target.selectedGroupCodes) {
    if (!ListsTable(tables, code)) continue;
    RunStatement(catalog, "delete * from [" + code + "] where manufacturer=:kz", maker,
                 " Ошибка при очистке таблицы " + code + "\r\n", command.dialogs);
  }
  if (ListsTable(tables, "_PINLIST_" + kMaker)) {
    RunStatement(catalog, "delete * from [_PINLIST_" + kMaker + "] where manufacturer=:kz", maker,
                 " Ошибка при очистке таблицы _PINLIST_ТОРВ\r\n", command.dialogs);
    RunStatement(catalog, "drop table [_PINLIST_" + kMaker + "]", {},
                 " Ошибка при удалении таблицы _PINLIST_ТОРВ\r\n", command.dialogs);
  }
}

void RemoveModelFolders(const CatalogCommand& command, const std::vector<std::string>& extraModelFiles) {
  const std::string modelFolder = command.view.Edit4Text();
  platform::FileSystem& files = command.files;
  for (std::string_view code : kModelFolderCodes) {
    if (code == "PNEU-VAC") {
      for (const std::string& file : extraModelFiles) {
        const std::string path = modelFolder + "PNEU-VAC\\" + file;
        // What cannot be deleted stays where it is, unreported.
        if (files.FileExists(path)) platform::IgnoringFailure([&] { files.DeleteFile(path); });
      }
    }
    const std::string folder = modelFolder + std::string(code) + "\\" + kMaker;
    if (files.DirectoryExists(folder)) platform::IgnoringFailure([&] { files.RemoveTree(folder); });
  }
}

void RemoveFootprintTable(const CatalogCommand& command) {
  ConnectionSet& footprint = command.sets.footprint;
  ConnectDatabase(footprint, FootprintPathOf(command.view.Edit2Text()));
  if (!ListsTable(ListTables(footprint), kMaker)) return;
  RunStatement(footprint, "delete * from " + kMaker, {}, " Ошибка при очистке габаритной таблицы ТОРВ\r\n",
               command.dialogs);
  RunStatement(footprint, "drop table " + kMaker, {}, " Ошибка при удалении таблицы ТОРВ\r\n",
               command.dialogs);
}

}  // namespace

CommandOutcome RemoveCatalog(const CatalogCommand& command) {
  // The names of the extra model files come with the maker's data; without
  // them nothing is removed, rather than leaving the models half removed.
  std::vector<std::string> extraModelFiles;
  if (!command.view.Edit4Text().empty()) {
    extraModelFiles = settings::LoadProductData(command.files).extraModelFiles;
  }

  for (;;) {
    command.dialogs.ResetErrorCount();
    ApplyMenuFileDefault(command);
    const MenuFileCheck menuFile = CheckMenuFile(command);
    if (menuFile == MenuFileCheck::kRestart) continue;
    if (menuFile == MenuFileCheck::kStop) return {};
    break;
  }

  const CatalogTarget& target = command.target;
  RebuildSelectedGroupCodes(command);
  const std::vector<std::string> tables = ListTables(command.sets.catalog);
  if (!TargetChecks(command).Passed(command.dialogs)) return {};
  BeforeWriting(command);
  RemoveCatalogRows(command, tables);
  if (!command.view.Edit4Text().empty()) RemoveModelFolders(command, extraModelFiles);
  DeleteMarkedFiles(command.files, target.imagesDir);
  DeleteMarkedFiles(command.files, target.libsDir);
  target.menuFilePath = RemoveMenuEntriesFromMenuFiles(command.files, target.menuFilePath, target.supportDir,
                                                       ReadMakerPage(command.files));
  RemoveFootprintTable(command);
  RemovePanelFile(command.files, target.supportDir);
  RemovePanelFolders(command.files, target.libsDir);
  return CloseCommand(command, "Удаление завершено успешно", "Удаление завершено с ошибками: ");
}

}  // namespace torv::catalog
