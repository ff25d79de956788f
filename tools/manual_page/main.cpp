// Writes programmer-cli's Russian manual page: the page's own prose from a catalogue file,
// with the commands and their options filled in from the command table, so that the page
// names exactly what the program takes.
//
//   programmer-cli-manual CATALOGUE VERSION DATE OUTPUT
//
// In the catalogue, @VERSION@ and @DATE@ become the version and the date of the release,
// and a line @COMMANDS@ becomes the entries of the commands.

#include "command_entries.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>

#include <cstdio>

using namespace programmer;

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "programmer-cli-manual: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5)
        return fail(QStringLiteral("usage: programmer-cli-manual CATALOGUE VERSION DATE OUTPUT"));
    const QString cataloguePath = QString::fromLocal8Bit(argv[1]);
    const QString outputPath = QString::fromLocal8Bit(argv[4]);

    QFile catalogue(cataloguePath);
    if (!catalogue.open(QIODevice::ReadOnly))
        return fail(cataloguePath + QStringLiteral(": ") + catalogue.errorString());
    QString page = QString::fromUtf8(catalogue.readAll());

    const QString commandsLine = QStringLiteral("\n@COMMANDS@\n");
    if (page.count(commandsLine) != 1)
        return fail(cataloguePath + QStringLiteral(": needs one line @COMMANDS@"));
    page.replace(commandsLine, QLatin1Char('\n') + manual::commandEntries());
    page.replace(QStringLiteral("@VERSION@"), QString::fromLocal8Bit(argv[2]));
    page.replace(QStringLiteral("@DATE@"), QString::fromLocal8Bit(argv[3]));
    const QRegularExpressionMatch unknown =
        QRegularExpression(QStringLiteral("@[A-Z]+@")).match(page);
    if (unknown.hasMatch())
        return fail(cataloguePath + QStringLiteral(": unknown ") + unknown.captured());

    QSaveFile output(outputPath);
    if (!output.open(QIODevice::WriteOnly) || output.write(page.toUtf8()) < 0 || !output.commit())
        return fail(outputPath + QStringLiteral(": ") + output.errorString());
    return 0;
}
