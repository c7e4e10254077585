#include "app/window_placement.h"

namespace torv::app {

QPoint InitialPosition(const QRect&, const QSize&) { return kDesignedPosition; }

void InstallQtTranslations(QCoreApplication&) {}

}  // namespace torv::app
