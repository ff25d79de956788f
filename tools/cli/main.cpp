// programmer-cli: the configuration image from the command line.
//
//   programmer-cli encode SETTINGS.json -o FILE.cff
//   programmer-cli decode FILE.cff [--onto SETTINGS.json] [--compact]
//
// Exit status: 0 on success, 2 on any error (usage, settings, files).

#include "commands.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kFailure = 2;

int fail(const QString& message) {
    std::fprintf(stderr, "programmer-cli: %s\n", qUtf8Printable(message));
    return kFailure;
}

int usageError(const QString& message) {
    fail(message);
    std::fputs("Справка: programmer-cli --help\n", stderr);
    return kFailure;
}

// A standard stream that was closed when the tool started is held on a read-only
// descriptor: the next file the tool opens must not land on it (a JSON meant for stdout
// would go into that file), and a write to it then fails as it should.
void holdClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF)
            ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

// Writes all of `bytes` to stdout; false when they did not all get there (a full disk, a
// closed stream).
bool writeStdout(const QByteArray& bytes) {
    const std::size_t size = std::size_t(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stdout) == size && std::fflush(stdout) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    holdClosedStandardStreams();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("programmer-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PROGRAMMER_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Программатор: настройки устройства в виде JSON и файлы конфигурации (.cff).\n\n"
        "  encode SETTINGS.json -o FILE.cff   закодировать настройки в файл конфигурации\n"
        "  decode FILE.cff [--onto SETTINGS.json] [--compact]\n"
        "                                     вывести настройки из файла конфигурации\n\n"
        "Настройки: один JSON-объект с именами элементов формы; список задаётся номером\n"
        "пункта, поле ввода строкой, флажок значением true или false. Не названные\n"
        "элементы сохраняют начальные значения. Время будильника — пять символов, как\n"
        "в поле формы: \"07:30\" или \" 7:05\". При ошибке код завершения 2."));
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")},
                                          QStringLiteral("Файл конфигурации для записи."),
                                          QStringLiteral("FILE.cff"));
    const QCommandLineOption ontoOption(
        QStringLiteral("onto"),
        QStringLiteral("Декодировать поверх этих настроек, а не начальных."),
        QStringLiteral("SETTINGS.json"));
    const QCommandLineOption compactOption(QStringLiteral("compact"),
                                           QStringLiteral("Вывести JSON в одну строку."));
    parser.addOptions({outputOption, ontoOption, compactOption});
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("encode или decode"));
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("входной файл"));

    if (!parser.parse(QCoreApplication::arguments()))
        return usageError(parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("не задана команда (encode или decode)"));
    const QString command = args.first();
    if (args.size() != 2)
        return usageError(QStringLiteral("команде %1 нужен ровно один входной файл").arg(command));

    if (command == QLatin1String("encode")) {
        if (!parser.isSet(outputOption))
            return usageError(QStringLiteral("encode: не задан выходной файл (-o FILE.cff)"));
        if (parser.isSet(ontoOption) || parser.isSet(compactOption))
            return usageError(
                QStringLiteral("encode: параметры --onto и --compact не применяются"));
        const QString error = cli::encodeCommand(args[1], parser.value(outputOption));
        return error.isEmpty() ? 0 : fail(error);
    }
    if (command == QLatin1String("decode")) {
        if (parser.isSet(outputOption))
            return usageError(
                QStringLiteral("decode: параметр -o не применяется, JSON выводится в stdout"));
        QByteArray json;
        const QString error = cli::decodeCommand(args[1], parser.value(ontoOption),
                                                 parser.isSet(compactOption), json);
        if (!error.isEmpty())
            return fail(error);
        if (!writeStdout(json))
            return fail(QStringLiteral("не удалось вывести JSON: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 0;
    }
    return usageError(
        QStringLiteral("неизвестная команда «%1» (нужна encode или decode)").arg(command));
}
