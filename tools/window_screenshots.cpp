// Renders the three pages of the window, started on the demo's simulated
// workstation, into <dir>/page1.png .. page3.png.
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <cstdio>

#include "app/form1.h"
#include "tests/fixtures/bound_services.h"
#include "tests/fixtures/scripted_user.h"
#include "tests/fixtures/workstation.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: torv_screenshots <folder>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ТОРВ AutoCAD Installer"));

  const torv::fixtures::Workstation workstation;
  workstation.BuildDemoMachine();
  // Whatever the start-up asks is answered without a screen.
  torv::fixtures::ScriptedUser user;
  torv::fixtures::BoundServices bound(workstation.Simulation(), user);

  torv::app::TForm1 window(bound.Services());
  window.show();
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(QStringLiteral("."))) return 1;
  auto* pages = window.findChild<QTabWidget*>();
  for (int page = 0; page < pages->count(); ++page) {
    pages->setCurrentIndex(page);
    const QString file = folder.filePath(QStringLiteral("page%1.png").arg(page + 1));
    if (!window.grab().save(file)) return 1;
  }
  return 0;
}
