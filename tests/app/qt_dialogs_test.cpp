#include "app/qt_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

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

// What a box showed and which of its buttons the user pressed.
struct ShownBox {
  std::string title;
  std::vector<std::string> buttons;
};

ShownBox ShowAndPress(const platform::MessageBox& box, const std::string& pressed,
                      platform::MessageButton& answer) {
  ShownBox shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shown.title = dialog->windowTitle().toStdString();
    QAbstractButton* toPress = nullptr;
    for (QAbstractButton* button : dialog->buttons()) {
      shown.buttons.push_back(button->text().toStdString());
      if (shown.buttons.back() == pressed) toPress = button;
    }
    ASSERT_NE(toPress, nullptr);
    toPress->click();
  });
  const auto same = [](const std::string& path) { return path; };
  QtDialogs dialogs({.fromWindows = same, .toWindows = same});
  answer = dialogs.Show(box);
  return shown;
}

// The program's boxes carry their buttons' Russian texts themselves (Qt's
// translation says "OK" in Latin letters) and the program's name as title.
TEST(QtDialogsTest, BoxesAreTitledWithTheProgramAndSpeakRussian) {
  using platform::MessageButton;
  using platform::MessageKind;
  struct Case {
    platform::MessageBox box;
    std::vector<std::string> texts;
    std::string pressed;
    MessageButton answer;
  };
  const Case cases[] = {
      {{MessageKind::Error, "Ошибка", {MessageButton::Ok}}, {"ОК"}, "ОК", MessageButton::Ok},
      {{MessageKind::Information, "Продолжить?", {MessageButton::Yes, MessageButton::Cancel}},
       {"Да", "Отмена"},
       "Отмена",
       MessageButton::Cancel},
      {{MessageKind::Confirmation, "Готово", {MessageButton::Yes}}, {"Да"}, "Да", MessageButton::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box.text);
    MessageButton answer{};
    const ShownBox shown = ShowAndPress(c.box, c.pressed, answer);
    EXPECT_EQ(shown.title, "ТОРВ AutoCAD Installer");
    std::vector<std::string> texts = shown.buttons;
    std::sort(texts.begin(), texts.end());
    std::vector<std::string> expected = c.texts;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(texts, expected);
    EXPECT_EQ(answer, c.answer);
  }
}

// Qt's own texts come from the translation built into the program.
TEST(QtTranslationsTest, TheFileDialogsSpeakRussian) {
  InstallQtTranslations(*QCoreApplication::instance());
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject).toStdString(), "Отмена");
  EXPECT_EQ(dialog.labelText(QFileDialog::LookIn).toStdString(), "Перейти к:");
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
