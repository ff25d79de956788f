#pragma once

#include "app/main_window.h"
#include "app/ui_seams.h"

#include "image/image.h"
#include "image/settings.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDateTime>
#include <QMessageBox>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

namespace programmer::app {

// Answers the window's dialogs and records its messages instead of showing them.
class RecordingSeams : public UiSeams {
public:
    QString saveFileName(QWidget*) override {
        ++saveDialogs;
        return nextSaveName;
    }
    QString saveFileNameFor(QWidget* parent, const QString& proposed) override {
        proposedSaveName = proposed;
        return saveFileName(parent);
    }
    QString openFileName(QWidget*) override {
        ++openDialogs;
        return nextOpenName;
    }
    void showDone(QWidget*) override { ++doneMessages; }
    void showError(QWidget*, const QString& message) override { errors << message; }
    // A question box ("Проверка значений", "Сохранить изменения?"): counted and answered
    // with the button captioned `nextAnswer`, by default with its accept button, so that
    // values the device will not hold go out as typed.
    QAbstractButton* ask(QMessageBox& box) override {
        ++questions;
        askedTexts << box.text();
        for (QAbstractButton* button : box.buttons())
            if (nextAnswer.isEmpty() ? box.buttonRole(button) == QMessageBox::AcceptRole
                                     : button->text() == nextAnswer)
                return button;
        return nullptr;
    }

    QString nextSaveName; // empty: the operator cancels
    QString nextOpenName;
    int saveDialogs = 0;
    int openDialogs = 0;
    int doneMessages = 0;
    int questions = 0;
    QStringList askedTexts;
    QString nextAnswer;       // the caption of the button to choose; empty: accept role
    QString proposedSaveName; // what the last save dialog proposed
    QStringList errors;
};

// The window with recorded dialogs and a settable local time; `listPorts` decides what the
// system lists.
struct Shell {
    explicit Shell(const QStringList& ports = {}, link::PortLister listPorts = &link::systemPorts)
        : window([&] {
              ShellOptions options;
              options.extraPorts = ports;
              options.listPorts = std::move(listPorts);
              options.now = [this] { return now; };
              options.seams = &seams;
              return options;
          }()) {}

    template <class Widget = QWidget> Widget* find(const QString& name) const {
        return window.findChild<Widget*>(name);
    }
    QString status() const;
    int progress() const;
    // Names of the main page's command controls that are enabled now.
    QStringList enabledCommands() const;

    RecordingSeams seams;
    QDateTime now = QDateTime(QDate(2024, 1, 3), QTime(14, 5, 9));
    MainWindow window;
};

// The image of a form at its initial state, byte for byte as a .cff file holds it.
image::Image initialFormImage();

// An image away from the initial form: record-state output 2 at "1", the others at "0",
// record-state input 1 and 4 not scanned, alarm 1's action switching to the stop state
// (which hides its output boxes).
image::Image fileImage();

QByteArray toBytes(const image::Image& image);

// "name=value" for every control of the settings table, to compare two settings values.
QStringList describe(image::Settings settings);

} // namespace programmer::app
