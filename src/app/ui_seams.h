#pragma once

#include "panel/questions.h"

#include <QMessageBox>
#include <QString>

#include <memory>

class QAbstractButton;
class QFileDialog;
class QWidget;

namespace programmer::app {

// The window's only contacts with the operator outside its own controls: the two file
// dialogs and the two modal message boxes. Tests put their own implementation here.
class UiSeams {
public:
    virtual ~UiSeams() = default;

    // The name chosen in the save dialog (filter "Config (*.cff)", default suffix "cff"),
    // or an empty string when the operator cancelled.
    virtual QString saveFileName(QWidget* parent) = 0;
    // The same dialog with `proposed` (the file last loaded or saved) filled in; by default
    // the dialog without it.
    virtual QString saveFileNameFor(QWidget* parent, const QString& proposed) {
        (void)proposed;
        return saveFileName(parent);
    }
    // The name chosen in the open dialog (same filter), or empty when cancelled.
    virtual QString openFileName(QWidget* parent) = 0;
    // The completion message "Готово"; returns when the operator has closed it.
    virtual void showDone(QWidget* parent) = 0;
    // The standard error box with `message`; returns when the operator has closed it.
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // A modal question box: shows it and gives the button the operator chose, or nullptr
    // when the box was closed otherwise.
    virtual QAbstractButton* ask(QMessageBox& box);
};

// The real dialogs and message boxes.
class QtUiSeams : public UiSeams {
public:
    QString saveFileName(QWidget* parent) override;
    QString saveFileNameFor(QWidget* parent, const QString& proposed) override;
    QString openFileName(QWidget* parent) override;
    void showDone(QWidget* parent) override;
    void showError(QWidget* parent, const QString& message) override;
};

// Qt's own file dialog for the configuration files, in Russian whatever the system's locale:
// its sizes, dates and types as well as its texts. `proposed` is the file name it starts
// with (save only).
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, bool save,
                                            const QString& proposed = {});

// The application title, also the caption of the standard error box.
QString applicationTitle();

// The filter and the default suffix of both file dialogs.
QString configFileFilter();
QString configFileSuffix();
// `path` with ".cff" appended when its file name has no suffix of its own.
QString withConfigSuffix(const QString& path);

// Completion message: text "Готово", title "OK", one OK button, no icon.
std::unique_ptr<QMessageBox> makeDoneBox(QWidget* parent);
// Standard error box: the message, the application title as caption, the critical icon,
// one OK button.
std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& message);
// A question of the operator's panel as a message box: its buttons in their roles (accept,
// reject, destructive for the one that discards), the preferred one the default, the reject
// button the Escape button. `name` is the box's object name.
std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const panel::Question& question,
                                             QMessageBox::Icon icon, const QString& name);

} // namespace programmer::app
