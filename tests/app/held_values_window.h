#pragma once

// The window with seams that answer its "Проверка значений" question, for the tests of the
// values that the device will not hold.
#include "app_fixture.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

namespace programmer::app {

// Records the question box and answers it with the button of the given text.
class AskingSeams : public RecordingSeams {
public:
    QAbstractButton* ask(QMessageBox& box) override {
        ++questions;
        title = box.windowTitle();
        text = box.text();
        buttons.clear();
        for (QAbstractButton* button : box.buttons())
            buttons << button->text();
        defaultButton = box.defaultButton() ? box.defaultButton()->text() : QString();
        escapeButton = box.escapeButton() ? box.escapeButton()->text() : QString();
        for (QAbstractButton* button : box.buttons())
            if (button->text() == answer)
                return button;
        return nullptr;
    }

    QString answer; // the text of the button to press; none: the box is closed
    QString title, text, defaultButton, escapeButton;
    QStringList buttons;
};

// The window with the asking seams; `ports` are added to its port list.
struct Window {
    explicit Window(const QStringList& ports = {})
        : window([&] {
              ShellOptions options;
              options.extraPorts = ports;
              options.seams = &seams;
              return options;
          }()) {}
    QLineEdit* edit(const char* name) const {
        return window.findChild<QLineEdit*>(QLatin1String(name));
    }
    void type(const char* name, const QString& text) const {
        QLineEdit* box = edit(name);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    void click(const char* button) const {
        window.findChild<QPushButton*>(QLatin1String(button))->click();
    }
    void save() const { click("Save"); }

    AskingSeams seams;
    MainWindow window;
};

} // namespace programmer::app
