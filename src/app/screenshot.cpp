/*
 * Walks the live window through its pages and the tab widgets inside them, saving a picture of the
 * whole window at each stop. writeScreenshots drives the walk, reveal brings a nested tab widget
 * into view, and grabInto draws and saves. The first failure ends the walk with its message and
 * leaves the window at that stop; a full run ends on the first page.
 */
#include "screenshot.h"

#include "main_window.h"
#include "page_control.h"
#include "panel_text.h"

#include "file/config_file.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QTabWidget>

namespace programmer::app {

namespace {

// Pads to at least two digits, 3 to "03", so that file names sort in page order; 100 would keep
// its three.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The picture is encoded in memory and written through the one save path, so a full disk
// leaves no truncated PNG behind.
file::FileResult<void> grabInto(QWidget& window, const QDir& dir, const QString& name) {
    // Handles pending events, such as layout requests after a page change, before the window is
    // drawn.
    QCoreApplication::processEvents();
    const QString path = dir.filePath(name + QStringLiteral(".png"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!window.grab().save(&buffer, "PNG"))
        return file::failure(text(words::screenshots::kNotDrawn).arg(path));
    return file::saveBytes(path, png);
}

// Brings forward, in every tab widget around `widget` up to `page`, the tab that holds it.
void reveal(QWidget* widget, const QWidget* page) {
    for (QWidget* w = widget; w && w != page; w = w->parentWidget()) {
        // A tab's page is a child of the stacked widget inside QTabWidget, so the tab widget is
        // its grandparent. indexOf() confirms that w really is one of its pages.
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(w) >= 0)
            tabs->setCurrentWidget(w);
    }
}

} // namespace

QString writeScreenshots(MainWindow& window, const QString& dirPath) {
    QDir dir(dirPath);
    // Creates the folder itself with its missing parents; one that already exists counts as
    // success.
    if (!dir.mkpath(QStringLiteral(".")))
        return text(words::screenshots::kFolderNotCreated).arg(dirPath);
    PageControl* pages = window.pageControl();
    for (int i = 0; i < pages->count(); ++i) {
        pages->setCurrentIndex(i);
        QWidget* page = pages->page(i);
        const QString pageName = twoDigits(i + 1) + QLatin1Char('-') + page->objectName();
        if (const auto grabbed = grabInto(window, dir, pageName); !grabbed)
            return grabbed.error();
        int tabsNumber = 0;
        for (QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
            // Named tab widgets are counted too: an unnamed one in second place becomes "tabs2".
            ++tabsNumber;
            const QString tabsName = tabs->objectName().isEmpty()
                                         ? QStringLiteral("tabs%1").arg(tabsNumber)
                                         : tabs->objectName();
            // Without this, a tab widget on a hidden tab of another one would not appear in the
            // pictures.
            reveal(tabs, page);
            const int shown = tabs->currentIndex();
            for (int t = 0; t < tabs->count(); ++t) {
                tabs->setCurrentIndex(t);
                const QString name =
                    pageName + QLatin1Char('-') + tabsName + QLatin1Char('-') + twoDigits(t + 1);
                if (const auto grabbed = grabInto(window, dir, name); !grabbed)
                    return grabbed.error();
            }
            tabs->setCurrentIndex(shown);
        }
    }
    pages->setCurrentIndex(0);
    return {};
}

} // namespace programmer::app
