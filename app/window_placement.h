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

// The standard buttons and dialogs of Qt in the user's language (Qt's own
// translations for the system locale); a missing translation leaves English.
void InstallQtTranslations(QCoreApplication& application);

}  // namespace torv::app
