#include "application.h"

#include "file/qt_russian.h"

#include <QApplication>

namespace programmer::app {

void setUpApplication(QApplication& app, bool styleChosen) {
    (void)app;
    file::installQtRussian();
    // The classic style draws group box captions on their frames and the form's grey face,
    // which the page layout is made for.
    if (!styleChosen)
        QApplication::setStyle(QStringLiteral("Windows"));
}

} // namespace programmer::app
