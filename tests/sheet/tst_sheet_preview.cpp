// The window's way to the sheet: Ctrl+P and the pages' context menu open a print preview of
// the form as it stands, without blocking the window.

#include "app/main_window.h"
#include "app/page_control.h"
#include "app/sheet_preview.h"
#include "app/ui_seams.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QtTest>

using namespace programmer;
using namespace programmer::app;

namespace {

// Keeps the sheets the window asks to show.
class RecordingPreview : public SheetPreview {
public:
    void open(QWidget*, const sheet::Sheet& sheet) override { sheets << sheet; }
    QList<sheet::Sheet> sheets;
};

// Dialogs that would block are answered at once; none is expected here.
class NoDialogs : public UiSeams {
public:
    QString saveFileName(QWidget*) override { return {}; }
    QString openFileName(QWidget*) override { return {}; }
    void showDone(QWidget*) override {}
    void showError(QWidget*, const QString& message) override { errors << message; }
    QStringList errors;
};

const QDateTime kNow(QDate(2025, 3, 1), QTime(8, 0));

ShellOptions optionsWith(UiSeams* seams, SheetPreview* preview) {
    ShellOptions options;
    options.listPorts = [] { return QList<link::PortInfo>(); };
    options.now = [] { return kNow; };
    options.seams = seams;
    options.sheetPreview = preview;
    return options;
}

void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestSheetPreview : public QObject {
    Q_OBJECT

private slots:
    // The sheet shows the form as it stands, not as it was last saved or written.
    void ctrlPShowsTheFormsSheet() {
        NoDialogs seams;
        RecordingPreview preview;
        MainWindow window(optionsWith(&seams, &preview));
        showActive(window);
        window.findChild<QComboBox*>(QStringLiteral("Port2_wr_st"))->setCurrentIndex(1);
        window.findChild<QLineEdit*>(QStringLiteral("Tr_len"))->setText(QStringLiteral("30"));
        window.findChild<QCheckBox*>(QStringLiteral("Stop_sleep"))->setChecked(true);

        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(preview.sheets.size(), 1);
        const sheet::Sheet& sheet = preview.sheets.first();
        QCOMPARE(sheet.states[2].levels[1], QStringLiteral("1"));
        QCOMPARE(sheet.states[1].duration, QStringLiteral("Длительность: 30 мин"));
        // The Sleep boxes are not in the image: the sheet says the device will not learn of it.
        QCOMPARE(sheet.states[0].notes,
                 QStringList{QStringLiteral("Перейти в Sleep: не записывается в устройство")});
        QVERIFY(sheet.head.contains(QStringLiteral("Составлен: 01.03.2025 08:00")));
        QVERIFY(seams.errors.isEmpty());
    }

    // The pages offer the same entry in their context menu; the window's layout is unchanged.
    void pagesContextMenuHasTheEntry() {
        NoDialogs seams;
        RecordingPreview preview;
        MainWindow window(optionsWith(&seams, &preview));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        PageControl* pages = window.pageControl();
        QCOMPARE(pages->contextMenuPolicy(), Qt::ActionsContextMenu);
        QAction* entry = nullptr;
        for (QAction* action : pages->actions())
            if (action->text() == QStringLiteral("Лист настроек…"))
                entry = action;
        QVERIFY(entry);
        QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        entry->trigger();
        QCOMPARE(preview.sheets.size(), 1);
        QCOMPARE(pages->geometry(), window.rect());
    }

    // The real preview opens without blocking, paints the sheet, and goes when closed.
    void printPreviewOpensWithoutBlocking() {
        NoDialogs seams;
        MainWindow window(optionsWith(&seams, nullptr));
        showActive(window);
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        // Reached only because the preview did not block.
        QPointer<QPrintPreviewDialog> dialog =
            window.findChild<QPrintPreviewDialog*>(QStringLiteral("SheetPreview"));
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), 5000);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Лист настроек"));
        QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
        // The initial form's sheet: one page, painted into the preview.
        const auto* pages = dialog->findChild<QPrintPreviewWidget*>();
        QVERIFY(pages);
        QTRY_COMPARE_WITH_TIMEOUT(pages->pageCount(), 1, 5000);
        dialog->close();
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 5000);
    }
};

QTEST_MAIN(TestSheetPreview)
#include "tst_sheet_preview.moc"
