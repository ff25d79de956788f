#include "ui_seams.h"

#include "russian_file_model.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace programmer::app {

QString applicationTitle() {
    return QStringLiteral("Программатор");
}
QString configFileFilter() {
    return QStringLiteral("Config (*.cff)");
}
QString configFileSuffix() {
    return QStringLiteral("cff");
}

QString withConfigSuffix(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + configFileSuffix();
}

std::unique_ptr<QMessageBox> makeDoneBox(QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("OK"),
                                             QStringLiteral("Готово"), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("DoneBox"));
    return box;
}

std::unique_ptr<QMessageBox> makeErrorBox(QWidget* parent, const QString& message) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, applicationTitle(), message,
                                             QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ErrorBox"));
    return box;
}

std::unique_ptr<QMessageBox> makeHeldValuesBox(QWidget* parent, const QStringList& values,
                                               const QString& proceed) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Warning, QStringLiteral("Проверка значений"),
        QStringLiteral("Устройство сохранит не то, что набрано:\n\n") +
            values.join(QLatin1Char('\n')),
        QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("HeldValuesBox"));
    box->addButton(proceed, QMessageBox::AcceptRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    return box;
}

std::unique_ptr<QMessageBox> makeSaveChangesBox(QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Question, applicationTitle(),
                                             QStringLiteral("Сохранить изменения?"),
                                             QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("SaveChangesBox"));
    QPushButton* save = box->addButton(QStringLiteral("Сохранить"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box->addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    box->setEscapeButton(cancel);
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
    dialog->setProxyModel(new RussianFileModel(dialog.get()));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setNameFilter(app::configFileFilter());
    if (save) {
        dialog->setDefaultSuffix(app::configFileSuffix());
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (!proposed.isEmpty()) {
            const QFileInfo file(proposed);
            dialog->setDirectory(file.absolutePath());
            dialog->selectFile(file.fileName());
        }
    } else {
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
