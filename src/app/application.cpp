#include "application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace programmer::app {

void setUpApplication(QApplication& app, bool styleChosen) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The classic style draws group box captions on their frames and the form's grey face,
    // which the page layout is made for.
    if (!styleChosen)
        QApplication::setStyle(QStringLiteral("Windows"));
}

} // namespace programmer::app
