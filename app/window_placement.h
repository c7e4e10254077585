#pragma once

#include <QCoreApplication>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace torv::app {

// The window's designed top-left corner.
inline constexpr QPoint kDesignedPosition{822, 307};

// Where the window opens: at its designed place when the whole window of
// 'size' lies on the screen's 'available' area, else centred on that area.
QPoint InitialPosition(const QRect& available, const QSize& size);

// Qt's own texts (the file dialogs) in Russian, as the program's, whatever the
// system's language: the translation is built into the program, since a
// Windows installation has no translations folder.
void InstallQtTranslations(QCoreApplication& application);

}  // namespace torv::app
