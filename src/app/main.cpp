#include "app/guard.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/ui_seams.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstring>
#include <initializer_list>
#include <memory>

using namespace programmer;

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

bool hasAnyOption(int argc, char** argv, std::initializer_list<const char*> options) {
    for (const char* option : options)
        if (hasOption(argc, argv, option))
            return true;
    return false;
}

// Screenshots are taken without a display; the platform must be chosen before the
// application object exists.
void renderOffscreenIfAsked(int argc, char** argv) {
    if (hasOption(argc, argv, "--screenshot"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The command line of the window; one description serves the help text and the parsing.
struct CommandLine {
    CommandLine() {
        parser.setApplicationDescription(QStringLiteral(
            "Программатор: edits the settings of the controller device, writes them into it "
            "over a serial port, reads them back, saves and loads .cff configuration files."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({port, screenshot});
        parser.addPositionalArgument(
            QStringLiteral("file"),
            QStringLiteral("A configuration file to load at start, as the Load command does."),
            QStringLiteral("[FILE.cff]"));
    }

    QCommandLineParser parser;
    const QCommandLineOption port{
        QStringLiteral("port"),
        QStringLiteral("Adds a serial port to the list and selects it; may repeat."),
        QStringLiteral("NAME")};
    const QCommandLineOption screenshot{
        QStringLiteral("screenshot"),
        QStringLiteral("Writes a picture of every page into DIR and exits."),
        QStringLiteral("DIR")};
};

void describeApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("programmer"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROGRAMMER_VERSION));
}

// --help and --version print and exit without a display: they are answered before the
// window's application object, which needs one, exists.
void answerHelpAndVersion(int argc, char** argv) {
    if (!hasAnyOption(argc, argv, {"--help", "-h", "-?", "--help-all", "--version", "-v"}))
        return;
    QCoreApplication app(argc, argv);
    describeApplication();
    CommandLine commandLine;
    commandLine.parser.process(app); // prints and exits
}

// Qt's own texts (dialog buttons, the file dialog) in the language of the user's locale.
void installQtTranslations(QApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace

int main(int argc, char** argv) {
    answerHelpAndVersion(argc, argv);
    renderOffscreenIfAsked(argc, argv);
    QApplication app(argc, argv);
    describeApplication();
    installQtTranslations(app);
    // The classic style draws group box captions on their frames and the form's grey face,
    // which the page layout is made for; "-style NAME" still chooses another.
    if (!hasOption(argc, argv, "-style"))
        QApplication::setStyle(QStringLiteral("Windows"));
    QApplication::setApplicationDisplayName(app::applicationTitle());

    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        qCritical("programmer: only one configuration file can be loaded at start");
        return 1;
    }

    app::QtUiSeams seams;
    std::unique_ptr<app::MainWindow> window;
    if (!app::guarded(seams, nullptr, [&] {
            app::ShellOptions options;
            options.extraPorts = parser.values(commandLine.port);
            window = std::make_unique<app::MainWindow>(options);
        }))
        return 0;
    window->show();

    if (parser.isSet(commandLine.screenshot)) {
        const QString error = app::writeScreenshots(*window, parser.value(commandLine.screenshot));
        if (!error.isEmpty()) {
            qCritical("%s", qPrintable(error));
            return 1;
        }
        return 0;
    }
    // The file is loaded once the window is on screen, so that its completion message or
    // error box stands over it.
    if (!files.isEmpty())
        QTimer::singleShot(0, window.get(), [&] { window->openConfigFile(files.first()); });
    app::guarded(seams, nullptr, [] { QApplication::exec(); });
    return 0;
}
