#include "app/application.h"
#include "app/console.h"
#include "app/guard.h"
#include "app/layout_export.h"
#include "app/main_window.h"
#include "app/panel_text.h"
#include "app/screenshot.h"
#include "app/ui_seams.h"
#include "startup/quiet_start.h"

#include "link/ports.h"
#include "link/trace_file.h"
#include "startup/qt_russian.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>

using namespace programmer;

namespace {

namespace command_line = words::command_line;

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

// Screenshots and the layout export are taken without a display; the platform must be chosen
// before the application object exists.
bool drawsNothingOnScreen(int argc, char** argv) {
    return hasAnyOption(argc, argv, {"--screenshot", "--export-layout"});
}

void renderOffscreenIfAsked(int argc, char** argv) {
    if (drawsNothingOnScreen(argc, argv) && app::console::rendersOffscreen())
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// The command line of the window; one description serves the help text and the parsing.
struct CommandLine {
    CommandLine() {
        parser.setApplicationDescription(app::text(command_line::kDescription));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOptions({port, trace, screenshot, exportLayout});
        parser.addPositionalArgument(
            QStringLiteral("file"),
            app::text(command_line::kFileArgument).arg(app::text(words::button::kLoad)),
            QStringLiteral("[FILE.cff]"));
    }

    QCommandLineParser parser;
    const QCommandLineOption port{QStringLiteral("port"), app::text(command_line::kPortOption),
                                  app::text(command_line::kNameValue)};
    const QCommandLineOption trace{QStringLiteral("trace"), app::text(command_line::kTraceOption),
                                   app::text(command_line::kFileValue)};
    const QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                        app::text(command_line::kScreenshotOption),
                                        app::text(command_line::kFolderValue)};
    const QCommandLineOption exportLayout{QStringLiteral("export-layout"),
                                          app::text(command_line::kExportLayoutOption),
                                          app::text(command_line::kFileValue)};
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
    const auto app = startup::startApplication<QCoreApplication>(argc, argv);
    describeApplication();
    startup::installQtRussian();
    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    // Printed here rather than by the parser: on Windows, Qt's parser shows them in a message
    // box whenever the window's program was not started from a console.
    if (parser.parse(app->arguments()) && !parser.isSet(QStringLiteral("help-all"))) {
        const QString text =
            parser.isSet(QStringLiteral("version"))
                ? QStringLiteral("%1 %2\n").arg(QCoreApplication::applicationName(),
                                                QCoreApplication::applicationVersion())
                : parser.helpText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        std::exit(0);
    }
    parser.process(*app); // errors and --help-all: prints and exits
}

// Without a display Qt would abort inside the application object. Say so in one line and
// point to what works without one. A platform chosen by the caller (offscreen, vnc ...) is
// left to Qt; so are screenshots, which render offscreen.
void refuseWithoutDisplay(int argc, char** argv) {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (drawsNothingOnScreen(argc, argv) || hasOption(argc, argv, "-platform") ||
        (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland")))
        return;
    if (app::console::displayAvailable())
        return;
    std::fputs(command_line::kNoDisplay, stderr);
    std::exit(1);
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
    app::console::attachToCaller();
    answerHelpAndVersion(argc, argv);
    refuseWithoutDisplay(argc, argv);
    renderOffscreenIfAsked(argc, argv);
    const auto app = startup::startApplication<QApplication>(argc, argv);
    describeApplication();
    app::setUpApplication(*app, hasOption(argc, argv, "-style"));

    CommandLine commandLine;
    QCommandLineParser& parser = commandLine.parser;
    parser.process(*app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs(command_line::kOneFileOnly, stderr);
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
            // The layout travels to the page, where the browser chooses the port: the ports
            // of the machine that exports it are none of the page's business.
            if (parser.isSet(commandLine.exportLayout))
                options.listPorts = nullptr;
            options.tap = trace.get();
            window = std::make_unique<app::MainWindow>(options);
        }))
        return 1;
    if (parser.isSet(commandLine.exportLayout)) {
        const QString error = app::exportLayout(*window, parser.value(commandLine.exportLayout));
        if (!error.isEmpty()) {
            qCritical("%s", qPrintable(error));
            return 1;
        }
        return 0;
    }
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
