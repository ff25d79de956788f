#include "app/guard.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/ui_seams.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstring>
#include <memory>

namespace {

// Whether argv holds `option`, alone or as "option=value".
bool hasOption(int argc, char** argv, const char* option) {
    const std::size_t length = std::strlen(option);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], option, length) == 0 &&
            (argv[i][length] == '\0' || argv[i][length] == '='))
            return true;
    return false;
}

// Screenshots are taken without a display; the platform must be chosen before the
// application object exists.
void renderOffscreenIfAsked(int argc, char** argv) {
    if (hasOption(argc, argv, "--screenshot"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace

int main(int argc, char** argv) {
    renderOffscreenIfAsked(argc, argv);
    QApplication app(argc, argv);
    // The classic style draws group box captions on their frames and the form's grey face,
    // which the page layout is made for; "-style NAME" still chooses another.
    if (!hasOption(argc, argv, "-style"))
        QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setApplicationName(ui::applicationTitle());
    QApplication::setApplicationDisplayName(ui::applicationTitle());

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Adds a serial port to the list and selects it."),
                                  QStringLiteral("NAME"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Writes a picture of every page into DIR and exits."),
        QStringLiteral("DIR"));
    parser.addOptions({port, screenshot});
    parser.process(app);

    QtUiSeams seams;
    std::unique_ptr<MainWindow> window;
    if (!ui::guarded(seams, nullptr, [&] {
            ShellOptions options;
            options.extraPorts = parser.values(port);
            window = std::make_unique<MainWindow>(options);
        }))
        return 0;
    window->show();

    if (parser.isSet(screenshot)) {
        const QString error = ui::writeScreenshots(*window, parser.value(screenshot));
        if (!error.isEmpty()) {
            qCritical("%s", qPrintable(error));
            return 1;
        }
        return 0;
    }
    ui::guarded(seams, nullptr, [] { QApplication::exec(); });
    return 0;
}
