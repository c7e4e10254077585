// The 3D model package: the last step of the installation, Timer1 watching
// the unpack, and the unpack folder's "..." button.
#include "app/form1.h"

namespace torv::app {

downloads::ModelPackageContext TForm1::ModelPackageServices(std::string downloadServer) const {
  return {.files = *services_.files,
          .disks = *services_.disks,
          .processes = *services_.processes,
          .shell = *services_.shell,
          .locale = *services_.locale,
          .dialogs = *services_.dialogs,
          .network = *services_.network,
          .executableDirectory = services_.executableDirectory,
          .downloadServer = std::move(downloadServer)};
}

void TForm1::RunModelPackageStep() {
  downloads::RunModelPackage(State, ModelPackageServices(ConfiguredSettings().server), *this);
}

void TForm1::Timer1Timer() { downloads::Timer1Timer(ModelPackageServices(), *this); }

void TForm1::BCButton10Click() {
  // SelectDirectoryDialog1, with its defaults.
  if (const auto folder = services_.dialogs->SelectFolder({})) {
    Edit4->setText(QString::fromStdString(*folder + "\\"));
  }
}

bool TForm1::ModelsWanted() const { return CheckBox1->isChecked(); }
void TForm1::SetPanelWidth(int panel, int width) { StatusBar1->SetPanelWidth(panel, width); }

void TForm1::EnableUnpackTimer(bool enabled) {
  if (enabled) {
    Timer1->start();
  } else {
    Timer1->stop();
  }
}

}  // namespace torv::app
