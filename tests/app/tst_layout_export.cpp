// The window's layout as data for the page in the browser: every control of the settings
// table appears once, with its kind, items and initial value; the pages of every page control
// and tab widget sit below their tabs, each as the window lays it out when shown; a target
// that cannot be written gives a message.

#include "app_fixture.h"

#include "app/layout_export.h"
#include "image/controls.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <variant>

using namespace programmer;
using namespace programmer::app;

namespace {

// The JSON type follows the type held by the variant: number, boolean or string. QJsonValue
// compares types as well, so an index exported as the text "2" would not equal the number 2.
QJsonValue initialValue(const image::ControlRef& control) {
    if (auto* index = std::get_if<int*>(&control.value))
        return **index;
    if (auto* checked = std::get_if<bool*>(&control.value))
        return **checked;
    return QString::fromStdString(*std::get<std::string*>(control.value));
}

// These are the kind strings expected in the export, chosen by the same variant type as the
// initial value.
const char* kindOf(const image::ControlRef& control) {
    if (std::holds_alternative<int*>(control.value))
        return "list";
    return std::holds_alternative<bool*>(control.value) ? "check" : "edit";
}

} // namespace

class LayoutExportTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlOnceWithItsKindAndValue() {
        Shell shell;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("layout.json"));
        // An empty string means success; otherwise the result is the message for the user.
        QCOMPARE(exportLayout(shell.window, path), QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject layout = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray widgets = layout.value(QStringLiteral("widgets")).toArray();

        // Two indexes over the same objects: names for the lookup from the settings table, ids for
        // the check of the pages, which need not be in that table.
        QHash<QString, QJsonObject> byName;
        QHash<int, QJsonObject> byId;
        for (const QJsonValue& value : widgets) {
            const QJsonObject w = value.toObject();
            const int id = w.value(QStringLiteral("id")).toInt();
            // With parents listed before their children, a reader can build the tree in one pass.
            // A widget without a parent entry reads as parent 0, so its own id has to be above 0.
            QVERIFY2(w.value(QStringLiteral("parent")).toInt() < id, "a parent comes first");
            byId.insert(id, w);
            const QString name = w.value(QStringLiteral("name")).toString();
            if (!name.isEmpty()) {
                // Checked before the insert, because QHash would silently replace the earlier
                // widget of the same name.
                QVERIFY2(!byName.contains(name), qPrintable(name));
                byName.insert(name, w);
            }
        }

        image::Settings initial;
        // The loop goes from the table to the export. Named widgets outside the table, such as
        // buttons, may appear in the export without failing the test.
        for (const image::ControlRef& control : image::controlsOf(initial)) {
            const QString name = QString::fromStdString(control.name);
            QVERIFY2(byName.contains(name), qPrintable(name));
            const QJsonObject w = byName.value(name);
            QCOMPARE(w.value(QStringLiteral("kind")).toString(), QLatin1String(kindOf(control)));
            // Only list controls have items, so their presence selects the key; the other two
            // kinds are told apart by the variant.
            const QString valueKey = control.items ? QStringLiteral("index")
                                     : std::holds_alternative<bool*>(control.value)
                                         ? QStringLiteral("checked")
                                         : QStringLiteral("text");
            QCOMPARE(w.value(valueKey), initialValue(control));
            if (control.items) {
                QStringList items;
                for (const std::string& item : *control.items)
                    items << QString::fromStdString(item);
                // The order of the items counts too, as the exported index refers to it.
                QCOMPARE(w.value(QStringLiteral("items")).toVariant().toStringList(), items);
            }
        }

        // The pages of one page control or tab widget share one place, below the tabs.
        QHash<int, QRect> pageArea;
        for (const QJsonObject& w : std::as_const(byId)) {
            const QString kind = w.value(QStringLiteral("kind")).toString();
            if (kind != QLatin1String("page") && kind != QLatin1String("tab"))
                continue;
            const QRect area(w.value(QStringLiteral("x")).toInt(),
                             w.value(QStringLiteral("y")).toInt(),
                             w.value(QStringLiteral("width")).toInt(),
                             w.value(QStringLiteral("height")).toInt());
            const QString name = w.value(QStringLiteral("name")).toString();
            // y is above 0 because the tabs take up the top of the owner. A page that was never
            // laid out would probably fail the size part of this check.
            QVERIFY2(area.y() > 0 && area.width() > 0 && area.height() > 0, qPrintable(name));
            const int owner = w.value(QStringLiteral("parent")).toInt();
            // For the first page of an owner value() returns the default, which is area itself, so
            // the comparison passes; later pages are compared with the area stored for that owner.
            // The order in which the hash yields the pages therefore does not matter.
            QCOMPARE(pageArea.value(owner, area), area);
            pageArea.insert(owner, area);
        }
        // There is one entry for each owner, however many pages it has.
        QCOMPARE(pageArea.size(), 1 + 4); // the page control; the tab widgets of inputs 1 and 2
    }

    void aTargetThatIsAFolderIsRefused() {
        Shell shell;
        QTemporaryDir dir;
        // The folder itself is given as the target, and it cannot be opened as a file for writing.
        const QString error = exportLayout(shell.window, dir.path());
        // Only the start of the message is fixed here; what follows it is left open.
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось сохранить файл")), qPrintable(error));
    }
};

QTEST_MAIN(LayoutExportTest)
#include "tst_layout_export.moc"
