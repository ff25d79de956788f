#pragma once

#include <QString>

#include <memory>

class QMessageBox;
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
    // The name chosen in the open dialog (same filter), or empty when cancelled.
    virtual QString openFileName(QWidget* parent) = 0;
    // The completion message "Готово"; returns when the operator has closed it.
    virtual void showDone(QWidget* parent) = 0;
    // The standard error box with `message`; returns when the operator has closed it.
    virtual void showError(QWidget* parent, const QString& message) = 0;
};

// The real dialogs and message boxes.
class QtUiSeams : public UiSeams {
public:
    QString saveFileName(QWidget* parent) override;
    QString openFileName(QWidget* parent) override;
    void showDone(QWidget* parent) override;
    void showError(QWidget* parent, const QString& message) override;
};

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

} // namespace programmer::app
