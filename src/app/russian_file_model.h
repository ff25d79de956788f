#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

#include <QtGlobal>

namespace programmer::app {

// The Russian locale of the window's dialogs, whatever the system's.
QLocale russianLocale();

// A file's size as the file dialogs show it: "256 байт", "1,5 КБ".
QString russianSize(qint64 bytes);

// The list of Qt's own file dialog with its sizes, types and dates in Russian: Qt takes them
// from the system's locale, which may be any (LANG=C gives "256 bytes" and "unknown").
class RussianFileModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace programmer::app
