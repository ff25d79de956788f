#include "application.h"

#include "russian_file_model.h"

#include "startup/qt_russian.h"

#include <QApplication>
#include <QLocale>

namespace programmer::app {

void setUpApplication(QApplication& app, bool styleChosen) {
    (void)app;
    startup::installQtRussian();
    // Numbers, dates and sizes that Qt formats by the default locale read Russian as well.
    QLocale::setDefault(russianLocale());
    // The classic style draws group box captions on their frames and the form's grey face,
    // which the page layout is made for.
    if (!styleChosen)
        QApplication::setStyle(QStringLiteral("Windows"));
}

} // namespace programmer::app
