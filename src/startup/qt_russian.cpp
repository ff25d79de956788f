/*
 * Loads Qt's Russian texts into the current application and remembers the outcome, so that
 * repeated calls neither load nor install twice.
 */
#include "startup/qt_russian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace programmer::startup {

bool installQtRussian() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    static QCoreApplication* installedIn = nullptr;
    static bool found = false;
    if (installedIn == app)
        return found;
    // Noted before loading, so a failed load is not repeated either.
    installedIn = app;
    auto* translator = new QTranslator(app);
    found = translator->load(QStringLiteral("qtbase_ru"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (found)
        QCoreApplication::installTranslator(translator);
    return found;
}

} // namespace programmer::startup
