#include <QApplication>

#include "app/form1.h"
#include "app/qt_dialogs.h"
#include "app/window_placement.h"
#include "installer/instance.h"
#include "platform/network.h"
#include "platform/services.h"
#include "platform/signature.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ТОРВ AutoCAD Installer"));
  torv::app::InstallQtTranslations(application);

  const auto system = torv::platform::CreateSystemServices();
  const auto network = torv::platform::CreateNetwork();
  const auto verifier = torv::platform::CreateSignatureVerifier();
  torv::app::QtDialogs dialogs(system->HostPaths());
  const torv::platform::Services services = system->Bind({dialogs, *network, *verifier});

  // One installer at a time per folder: two would hold each other's databases.
  const auto lock = torv::installer::LockInstaller(services, services.dialogs);
  if (!lock) return 1;
  torv::app::TForm1 Form1(services);
  // An update started during the creation ends the program before the
  // window is used.
  if (Form1.Core().TerminateRequested()) return 0;
  Form1.show();
  return application.exec();
}
