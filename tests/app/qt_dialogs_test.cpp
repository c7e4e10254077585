#include "app/qt_dialogs.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "app/window_placement.h"

#include <gtest/gtest.h>

namespace torv::app {
namespace {

TEST(QtFilterTest, PairsBecomeQtNameFilters) {
  EXPECT_EQ(QtFilter("Файл проекта wdp|*.wdp").toStdString(), "Файл проекта wdp (*.wdp)");
  // A file name with a blank still matches although Qt splits patterns at blanks.
  EXPECT_EQ(QtFilter("Файлы базы данных access|*.mdb|Microsoft Access|Microsoft Access").toStdString(),
            "Файлы базы данных access (*.mdb);;Microsoft Access (Microsoft?Access)");
  EXPECT_EQ(QtFilter("Файлы меню|*.dat;*.DAT").toStdString(), "Файлы меню (*.dat *.DAT)");
}

// The standard buttons speak the user's language.
TEST(QtTranslationsTest, StandardButtonsAreInRussian) {
  InstallQtTranslations(*QCoreApplication::instance());
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel | QMessageBox::Yes);
  EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "Отмена");
  EXPECT_EQ(box.button(QMessageBox::Yes)->text().toStdString(), "&Да");
}

TEST(WindowPlacementTest, TheDesignedPlaceOnlyWhenTheWholeWindowIsOnTheScreen) {
  const QSize window(682, 728);
  EXPECT_EQ(InitialPosition(QRect(0, 0, 1920, 1040), window), QPoint(822, 307));
  // 822 + 682 passes 1280: centred instead.
  EXPECT_EQ(InitialPosition(QRect(0, 0, 1280, 900), window), QPoint(299, 86));
  // A second screen to the left of the first.
  EXPECT_EQ(InitialPosition(QRect(-1280, 0, 1280, 1024), window), QPoint(-981, 148));
}

}  // namespace
}  // namespace torv::app
