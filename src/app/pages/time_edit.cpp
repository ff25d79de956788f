#include "time_edit.h"

namespace programmer::app {

namespace {

constexpr int kLength = 5;
constexpr int kColon = 2;
constexpr QChar kBlank = u' ';
constexpr QChar kShownBlank = u'_';

// Qt's mask characters: "0" a digit that may be left out, "9" a digit that is required.
const QString kMask = QStringLiteral("09:99;_");

// The last two characters of `field`, right-aligned in two positions.
QString twoPositions(const QString& field) {
    return field.trimmed().right(2).rightJustified(2, kBlank);
}

// `text` as five positions with the colon third.
QString positions(const QString& text) {
    if (text.size() == kLength && text.at(kColon) == u':')
        return text;
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return text.leftJustified(kLength, kBlank, true);
    return twoPositions(text.left(colon)) + u':' + twoPositions(text.mid(colon + 1));
}

} // namespace

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(kMask);
}

QString TimeEdit::formText() const {
    QString text = displayText();
    text.replace(kShownBlank, kBlank);
    return text.leftJustified(kLength, kBlank, true);
}

void TimeEdit::setFormText(const QString& text) {
    // A masked setText() fits the characters into the next position that takes them, so a
    // blank before a required digit would move the digit; each digit goes in at its place.
    const QString wanted = positions(text);
    clear();
    for (int i = 0; i < kLength; ++i) {
        if (i == kColon || !wanted.at(i).isDigit())
            continue;
        setCursorPosition(i);
        insert(wanted.at(i));
    }
    setCursorPosition(0);
}

} // namespace programmer::app
