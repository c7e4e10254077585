// The window's boxes on Qt's "windows" platform (Qt's MinGW build under
// Wine, or Windows): the button texts' bytes, and the title by which a user
// and Windows' own window list find the box.
#include <windows.h>
// The product's platform::MessageBox, not Windows' macro.
#undef MessageBox

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <string>
#include <vector>

#include "app/qt_dialogs.h"

#include <gtest/gtest.h>

namespace torv::app {
namespace {

using platform::MessageButton;
using platform::MessageKind;

struct Shown {
  std::vector<std::string> buttons;  // UTF-8 bytes, in the box's order
  std::wstring nativeTitle;          // as Windows gives it
};

Shown ShowAndClose(const platform::MessageBox& box) {
  Shown shown;
  // Wine takes a while to show a program's first window: look until it is there.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll.stop();
    for (QAbstractButton* button : dialog->buttons()) {
      const QByteArray bytes = button->text().toUtf8();
      shown.buttons.emplace_back(bytes.constData(), bytes.size());
    }
    if (HWND window = FindWindowW(nullptr, L"ТОРВ AutoCAD Installer")) {
      wchar_t title[128] = {};
      GetWindowTextW(window, title, 128);
      shown.nativeTitle = title;
    }
    dialog->reject();
  });
  poll.start(50);
  const auto same = [](const std::string& path) { return path; };
  QtDialogs dialogs({.fromWindows = same, .toWindows = same});
  dialogs.Show(box);
  return shown;
}

TEST(QtDialogsUnderWineTest, ButtonsReadRussianInCyrillicLettersAndTheTitleNamesTheProgram) {
  // "ОК", "Да", "Отмена" in UTF-8: Cyrillic letters, not Latin "OK".
  const std::string ok = "\xD0\x9E\xD0\x9A";
  const std::string yes = "\xD0\x94\xD0\xB0";
  const std::string cancel = "\xD0\x9E\xD1\x82\xD0\xBC\xD0\xB5\xD0\xBD\xD0\xB0";

  const Shown error = ShowAndClose({MessageKind::Error, "Ошибка", {MessageButton::Ok}});
  EXPECT_EQ(error.buttons, std::vector<std::string>{ok});
  EXPECT_EQ(error.nativeTitle, L"ТОРВ AutoCAD Installer");

  const Shown question =
      ShowAndClose({MessageKind::Information, "Продолжить?", {MessageButton::Yes, MessageButton::Cancel}});
  ASSERT_EQ(question.buttons.size(), 2u);
  EXPECT_NE(std::find(question.buttons.begin(), question.buttons.end(), yes), question.buttons.end());
  EXPECT_NE(std::find(question.buttons.begin(), question.buttons.end(), cancel), question.buttons.end());
}

}  // namespace
}  // namespace torv::app
