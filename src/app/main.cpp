#include "app/application.h"
#include "app/guard.h"
#include "app/main_window.h"
#include "app/screenshot.h"
#include "app/ui_seams.h"

#include "link/ports.h"
#include "link/traffic.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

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
        parser.addOptions({port, trace, screenshot});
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
    const QCommandLineOption trace{
        QStringLiteral("trace"),
        QStringLiteral("Writes every byte on the serial line into FILE, with the time in "
                       "milliseconds since the port was opened."),
        QStringLiteral("FILE")};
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

// The port names given on the command line, as the link opens and the selector shows them.
QStringList givenPorts(const QStringList& names) {
    QStringList ports;
    for (const QString& name : names)
        ports << link::portArgument(name);
    return ports;
}

} // namespace

int main(int argc, char** argv) {
    answerHelpAndVersion(argc, argv);
    renderOffscreenIfAsked(argc, argv);
    QApplication app(argc, argv);
    describeApplication();
    app::setUpApplication(app, hasOption(argc, argv, "-style"));

    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        qCritical("programmer: only one configuration file can be loaded at start");
        return 1;
    }

    std::unique_ptr<link::TraceFile> trace;
    if (parser.isSet(commandLine.trace)) {
        trace = std::make_unique<link::TraceFile>(parser.value(commandLine.trace));
        if (!trace->isOpen()) {
            qCritical("programmer: %s", qPrintable(trace->error()));
            return 2;
        }
    }

    app::QtUiSeams seams;
    std::unique_ptr<app::MainWindow> window;
    if (!app::guarded(seams, nullptr, [&] {
            app::ShellOptions options;
            options.extraPorts = givenPorts(parser.values(commandLine.port));
            options.tap = trace.get();
            window = std::make_unique<app::MainWindow>(options);
        }))
        return 1;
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
