/*
 * Builds the file dialogs and message boxes that the window shows, and runs them modally. The make
 * functions only configure a box and hand it over unshown, so its texts and buttons can be
 * examined without opening it; the QtUiSeams methods build one, call exec() and destroy it
 * afterwards. A cancelled file dialog yields an empty string, which withConfigSuffix() passes
 * through unchanged.
 */
#include "ui_seams.h"

#include "russian_file_model.h"

#include "words/operator_messages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace programmer::app {

QString applicationTitle() {
    return QString::fromUtf8(words::kTitle);
}
QString configFileFilter() {
    return QStringLiteral("Config (*.cff)");
}
QString configFileSuffix() {
    return QStringLiteral("cff");
}

// Only the last component of the path is examined, so a dot in a folder name does not count:
// "/a.b/unit" becomes "/a.b/unit.cff", while "/a.b/unit.bin" stays as it is.
QString withConfigSuffix(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + configFileSuffix();
}

std::unique_ptr<QMessageBox> makeDoneBox(QWidget* parent) {
    auto box =
        std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString::fromUtf8(words::kDoneTitle),
                                      QString::fromUtf8(words::kDone), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("DoneBox"));
    return box;
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationTitle(), message,
                                             QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ErrorBox"));
    return box;
}

std::unique_ptr<QMessageBox> makeQuestionBox(QWidget* parent, const panel::Question& question,
                                             QMessageBox::Icon icon, const QString& name) {
    auto box = std::make_unique<QMessageBox>(icon, QString::fromStdString(question.title),
                                             QString::fromStdString(question.text),
                                             QMessageBox::NoButton, parent);
    box->setObjectName(name);
    QList<QPushButton*> buttons;
    // Adding in index order keeps buttons[i] matched to question.buttons[i], which the two lookups
    // after the loop depend on; preferred and reject must therefore be valid indices.
    for (int i = 0; i < int(question.buttons.size()); ++i) {
        // accept is tested first, so an index given as both accept and discard counts as accept;
        // an index that is neither gets the reject role.
        const QMessageBox::ButtonRole role = i == question.accept    ? QMessageBox::AcceptRole
                                             : i == question.discard ? QMessageBox::DestructiveRole
                                                                     : QMessageBox::RejectRole;
        buttons << box->addButton(QString::fromStdString(question.buttons[std::size_t(i)]), role);
    }
    box->setDefaultButton(buttons[question.preferred]);
    // Set explicitly because several buttons can hold the reject role, and Qt then has no single
    // candidate for Escape.
    box->setEscapeButton(buttons[question.reject]);
    return box;
}

QAbstractButton* UiSeams::ask(QMessageBox& box) {
    box.exec();
    return box.clickedButton();
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, bool save, const QString& proposed) {
    auto dialog = std::make_unique<QFileDialog>(parent);
    dialog->setObjectName(save ? QStringLiteral("SaveDialog1") : QStringLiteral("OpenDialog1"));
    // Qt's own dialog, whose list the Russian model below can show.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setLocale(russianLocale());
    // Has an effect only on Qt's own dialog, so it must follow DontUseNativeDialog; the dialog
    // owns the model.
    dialog->setProxyModel(new RussianFileModel(dialog.get()));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setNameFilter(app::configFileFilter());
    if (save) {
        dialog->setDefaultSuffix(app::configFileSuffix());
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (!proposed.isEmpty()) {
            // The folder is set first, since selectFile() looks up a bare name in the dialog's
            // current folder: "/data/a.cff" opens /data with a.cff filled in.
            const QFileInfo file(proposed);
            dialog->setDirectory(file.absolutePath());
            dialog->selectFile(file.fileName());
        }
    } else {
        // A typed name that does not exist is accepted too, so whoever opens the file has to
        // handle its absence.
        dialog->setFileMode(QFileDialog::AnyFile);
    }
    return dialog;
}

namespace {

QString runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtUiSeams::saveFileName(QWidget* parent) {
    return saveFileNameFor(parent, {});
}

QString QtUiSeams::saveFileNameFor(QWidget* parent, const QString& proposed) {
    return runFileDialog(*makeFileDialog(parent, true, proposed));
}

QString QtUiSeams::openFileName(QWidget* parent) {
    return runFileDialog(*makeFileDialog(parent, false));
}

void QtUiSeams::showDone(QWidget* parent) {
    app::makeDoneBox(parent)->exec();
}

void QtUiSeams::showError(QWidget* parent, const QString& message) {
    app::makeErrorBox(parent, message)->exec();
}

} // namespace programmer::app
