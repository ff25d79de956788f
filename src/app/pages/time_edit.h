#pragma once

#include <QLineEdit>

namespace programmer::app {

// The alarm time box: five positions "hh:mm", the colon fixed third, digits only, the first
// hour digit optional. An empty position shows as "_" and reads as a blank.
//
// QLineEdit::text() drops the empty positions of a masked text ("  :  " reads ":", " 7: 5"
// reads "7:5"), so the form's value travels through formText, which keeps all five positions.
class TimeEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString formText READ formText WRITE setFormText)
public:
    explicit TimeEdit(QWidget* parent = nullptr);

    // Exactly five characters, empty positions as blanks: "  :  ", " 7:05", "07:30".
    QString formText() const;
    // Shows `text` position by position (" 7: 5" shows a blank before each digit); anything
    // but a digit leaves its position empty. A text without the colon third, such as "7:5",
    // is read as hour and minute, each right-aligned in its two positions.
    void setFormText(const QString& text);
};

} // namespace programmer::app
