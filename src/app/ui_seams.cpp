#include "ui_seams.h"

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

QAbstractButton* UiSeams::ask(QMessageBox& box) {
    box.exec();
    return box.clickedButton();
}

namespace {

QString runFileDialog(QWidget* parent, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(app::configFileFilter());
    if (mode == QFileDialog::AcceptSave) {
        dialog.setDefaultSuffix(app::configFileSuffix());
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString QtUiSeams::saveFileName(QWidget* parent) {
    return runFileDialog(parent, QFileDialog::AcceptSave);
}

QString QtUiSeams::openFileName(QWidget* parent) {
    return runFileDialog(parent, QFileDialog::AcceptOpen);
}

void QtUiSeams::showDone(QWidget* parent) {
    app::makeDoneBox(parent)->exec();
}

void QtUiSeams::showError(QWidget* parent, const QString& message) {
    app::makeErrorBox(parent, message)->exec();
}

} // namespace programmer::app
