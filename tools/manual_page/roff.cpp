/*
 * Turns plain text and command synopses into roff markup. roffText() escapes one piece of text;
 * roffSynopsis() walks a synopsis from left to right and passes its words and quoted values
 * through bold() or italic(), which escape them before adding the font changes. Whether a space
 * may break depends on the bracket depth and on the token before it.
 */
#include "roff.h"

namespace programmer::manual {
namespace {

const QString kUpright = QStringLiteral("[]()|");

QString bold(const QString& text) {
    return QStringLiteral("\\fB") + roffText(text) + QStringLiteral("\\fR");
}

QString italic(const QString& text) {
    return QStringLiteral("\\fI") + roffText(text) + QStringLiteral("\\fR");
}

} // namespace

QString roffText(const QString& text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\e");
        else if (c == QLatin1Char('-'))
            escaped += QStringLiteral("\\-");
        else
            escaped += c;
    }
    // Done after the loop, which would otherwise escape the backslash of \& itself: ".TP" becomes
    // "\&.TP".
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

QString roffSynopsis(const QString& synopsis) {
    // A line breaks only between the groups of a synopsis: never inside brackets or
    // parentheses, nor between an option and its value.
    const QString unbreakable = QStringLiteral("\\ ");
    QString line;
    int depth = 0;
    bool afterOption = false;
    qsizetype k = 0;
    while (k < synopsis.size()) {
        const QChar c = synopsis[k];
        if (c == QLatin1Char(' ')) {
            line += depth > 0 || afterOption ? unbreakable : QStringLiteral(" ");
            ++k;
        } else if (kUpright.contains(c)) {
            if (c == QLatin1Char('[') || c == QLatin1Char('('))
                ++depth;
            else if ((c == QLatin1Char(']') || c == QLatin1Char(')')) && depth > 0)
                --depth;
            line += c;
            afterOption = false;
            ++k;
        } else if (c == QLatin1Char('"')) {
            // A value with spaces, "YYYY-MM-DD HH:MM:SS": one value, its quotes upright.
            const qsizetype end = synopsis.indexOf(QLatin1Char('"'), k + 1);
            // With no closing quote the value runs to the end of the text; k then lands past the
            // end and the loop stops.
            const qsizetype stop = end < 0 ? synopsis.size() : end;
            QString value = italic(synopsis.mid(k + 1, stop - k - 1));
            // Comes after italic(), as roffText() would escape the backslash of the unbreakable
            // space.
            value.replace(QLatin1Char(' '), unbreakable);
            line += QLatin1Char('"') + value + QLatin1Char('"');
            afterOption = false;
            k = stop + 1;
        } else {
            // The character at k is none of those that end a word, so the word is never empty and
            // the loop moves on.
            qsizetype end = k;
            while (end < synopsis.size() && synopsis[end] != QLatin1Char(' ') &&
                   synopsis[end] != QLatin1Char('"') && !kUpright.contains(synopsis[end]))
                ++end;
            const QString word = synopsis.mid(k, end - k);
            afterOption = word.startsWith(QLatin1Char('-'));
            if (word == QLatin1String("..."))
                line += word;
            else
                line += afterOption ? bold(word) : italic(word);
            k = end;
        }
    }
    return line;
}

} // namespace programmer::manual
