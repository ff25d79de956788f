#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>

// What a terminal shows after `bytes`: its lines (colours and line ends gone), and the widest
// line ever written on it. Knows what the station writes: text, CR, LF, cursor up, clear below,
// clear line and colours.
struct Screen {
    QStringList rows;
    int widest = 0;
};

inline Screen screenAfter(const QByteArray& bytes) {
    Screen screen;
    int row = 0;
    int column = 0;
    const QString text = QString::fromUtf8(bytes);
    const auto at = [&](int k) -> QString& {
        while (screen.rows.size() <= k)
            screen.rows << QString();
        return screen.rows[k];
    };
    static const QRegularExpression escape(QStringLiteral("^\x1b\\[([0-9;]*)([A-Za-z])"));
    for (qsizetype k = 0; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == QLatin1Char('\x1b')) {
            const QRegularExpressionMatch match = escape.match(text.mid(k, 16));
            if (!match.hasMatch())
                continue;
            const QChar command = match.captured(2).front();
            if (command == QLatin1Char('A'))
                row = std::max(0, row - std::max(1, match.captured(1).toInt()));
            else if (command == QLatin1Char('J')) {
                at(row).truncate(column);
                while (screen.rows.size() > row + 1)
                    screen.rows.removeLast();
            } else if (command == QLatin1Char('K'))
                at(row).clear();
            k += match.capturedLength() - 1;
        } else if (c == QLatin1Char('\r')) {
            column = 0;
        } else if (c == QLatin1Char('\n')) {
            // As a terminal's output translation makes it: the start of the next line.
            ++row;
            column = 0;
            at(row);
        } else {
            QString& line = at(row);
            if (line.size() <= column)
                line = line.leftJustified(column);
            line.replace(column, 1, c);
            ++column;
            screen.widest = std::max(screen.widest, int(line.size()));
        }
    }
    screen.rows.removeAll(QString());
    return screen;
}
