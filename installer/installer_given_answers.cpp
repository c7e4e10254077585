// The use cases of the window's choices (its dialogs, selectors and group
// lists) with the answer given by the caller.
#include "catalog/product_group_table.h"
#include "installer/given_answer_dialogs.h"
#include "installer/installer.h"

namespace torv::installer {

void Installer::UseCatalog(const std::string& path) {
  runner_.Run([this, &path] {
    GivenAnswerDialogs given(dialogs_, path);
    PickCatalogFile(given);
  });
}

void Installer::UseTemplate(const std::string& path) {
  runner_.Run([this, &path] {
    GivenAnswerDialogs given(dialogs_, path);
    ChooseTemplateWith(given);
  });
}

void Installer::UseModelFolder(const std::string& folder) {
  runner_.Run([this, &folder] {
    // The folder dialog answers without the trailing backslash.
    std::string chosen = folder;
    while (chosen.size() > 1 && chosen.back() == '\\') chosen.pop_back();
    GivenAnswerDialogs given(dialogs_, chosen);
    ChooseModelFolderWith(given);
  });
}

void Installer::UseMenuFile(const std::string& path) {
  runner_.Run([this, &path] { state_.MenuFilePath = path; });
}

void Installer::UseVersion(const std::string& version) {
  runner_.Run([this, &version] {
    view_.choices.ShowVersion(version);
    SwitchVersion();
  });
}

void Installer::UseLanguage(const std::string& language) {
  runner_.Run([this, &language] {
    view_.choices.ShowLanguage(language);
    SwitchLanguage();
  });
}

void Installer::UseGroups(const std::vector<std::string>& codes) {
  runner_.Run([this, &codes] { state_.ChosenGroupCodes = catalog::InTableOrder(codes); });
}

}  // namespace torv::installer
