/*
 * Builds the first page of the window out of widgets placed at fixed pixel positions, with no
 * layout, and returns a struct of non-owning pointers to those the window's commands use.
 * Constants give the place of each button in the upper two frames, and a default-constructed
 * image::MainState supplies the first contents of the three state frames. The controls are created
 * frame by frame, and once they exist a single list of them fixes the keyboard order.
 */
#include "main_page.h"

#include "pages/caption_text.h"
#include "panel_text.h"
#include "port_selector.h"
#include "state_frame.h"
#include "widgets.h"

#include "image/controls.h"
#include "image/settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <array>

namespace programmer::app {

namespace {

// MainWindow::stepProgress adds one per byte moved. QProgressBar ignores a value beyond its
// maximum, so after 256 steps the bar stays full until it is reset.
constexpr int kProgressMax = 256;

// Positions and sizes of the upper two frames, in page pixels.
struct ButtonPlace {
    // MainWindow::setConnectedState finds buttons by object name, so a name changed here must also
    // change in panel::kLinkBoundButtons if it is listed there.
    const char* name;
    const char* caption;
    int x, y, width, height;
};
constexpr ButtonPlace kConnect{"Connect", words::button::kConnect, 16, 48, 75, 25};
constexpr ButtonPlace kDisconnect{"Disconnect", words::button::kDisconnect, 16, 80, 75, 25};
constexpr ButtonPlace kTimeSync{"TimeSync", words::button::kSetClock, 164, 16, 141, 25};
constexpr ButtonPlace kClockQuery{"Button1", words::button::kCheckClock, 164, 44, 141, 25};
constexpr ButtonPlace kSave{"Save", words::button::kSave, 332, 16, 137, 25};
constexpr ButtonPlace kLoad{"Load", words::button::kLoad, 332, 44, 137, 25};
constexpr ButtonPlace kWrite{"Write", words::button::kWrite, 332, 72, 137, 25};
constexpr ButtonPlace kRead{"Read", words::button::kRead, 332, 100, 137, 25};

// The enabled flag is the state before a port is open: Connect, Save and Load start usable, the
// rest start disabled, matching the "disconnected" status line.
QPushButton* button(QWidget* page, const ButtonPlace& place, bool enabled) {
    QPushButton* b = app::makeButton(page, QLatin1String(place.name), text(place.caption), place.x,
                                     place.y, place.width, place.height);
    b->setEnabled(enabled);
    return b;
}

// The transmit duration: "Длительность:" above the box, "мин" after it.
QLineEdit* transmitDuration(QWidget* page, const image::MainState& initial) {
    namespace cap = image::captions;
    // The three parts share the free right side of the transmit frame: the box spans x 368 to 417
    // (368 + 49), and the unit label follows at 420.
    app::makeLabel(page, pages::caption(cap::kTransmitDuration), 368, 336);
    app::makeLabel(page, pages::caption(cap::kMinutes), 420, 356);
    return app::makeEdit(page, app::fromUtf8(image::naming::kTransmitDuration), 368, 352, 49,
                         QString::fromStdString(initial.transmitMinutes));
}

// Links neighbours pairwise from front to back, (a, b) then (b, c), as QWidget::setTabOrder needs
// for a continuous chain. Starting at 1 makes an empty or one-element list a no-op.
void chainTabOrder(const std::vector<QWidget*>& order) {
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

} // namespace

// The page is created without a parent, so the caller must give it one; MainWindow passes it to
// its PageControl. The controls are children of the page and are destroyed with it, after which
// the pointers in MainPage dangle.
MainPage buildMainPage() {
    MainPage m;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet1"));
    m.page = page;

    // Connection frame.
    app::makeBevel(page, QStringLiteral("Bevel1"), 8, 8, 313, 129);
    app::makeLabel(page, text(words::connection::kPortLabel), 16, 20, QStringLiteral("Label1"));
    m.comSelect = new PortSelector(page);
    m.comSelect->setObjectName(QStringLiteral("ComSelect"));
    m.comSelect->setEditable(false);
    // StrongFocus takes focus by Tab and click but, unlike a combo box's default policy, not by
    // the mouse wheel.
    m.comSelect->setFocusPolicy(Qt::StrongFocus);
    m.comSelect->setGeometry(56, 16, 97, app::kComboHeight);
    m.comSelect->setAccessibleName(text(words::connection::kPortName));
    m.connect = button(page, kConnect, true);
    m.disconnect = button(page, kDisconnect, false);
    app::makeLabel(page, text(words::connection::kStatusLabel), 16, 112, QStringLiteral("Label3"));
    m.status = app::makeLabel(page, text(words::status::kDisconnected), 80, 112,
                              QStringLiteral("LabelStat"));
    // The label then ends at 80 + 225 = 305, level with the right edge of the clock buttons (164 +
    // 141). The minimum also holds when MainWindow::setStatus calls adjustSize for a shorter text.
    m.status->setMinimumWidth(225); // room for the longest result without resizing
    m.status->adjustSize();
    m.timeSync = button(page, kTimeSync, false);
    m.clockQuery = button(page, kClockQuery, false);
    m.progress = new QProgressBar(page);
    m.progress->setObjectName(QStringLiteral("ProgressBar1"));
    m.progress->setRange(0, kProgressMax);
    // A new QProgressBar stands below its minimum, at -1; without this the first step would only
    // bring it to 0.
    m.progress->setValue(0);
    m.progress->setTextVisible(false);
    m.progress->setGeometry(164, 72, 141, 16);
    m.progress->setAccessibleName(text(words::connection::kProgressName));

    // File and device frame.
    app::makeBevel(page, QStringLiteral("Bevel3"), 324, 8, 153, 129);
    m.save = button(page, kSave, true);
    m.load = button(page, kLoad, true);
    m.write = button(page, kWrite, false);
    m.read = button(page, kRead, false);

    // Device-state frames, top to bottom: stop, transmit, record.
    const image::MainState initial;
    // The frames are stacked 3 pixels apart: this one ends at 140 + 137 = 277 and the next starts
    // at 280, which ends at 401 before the last at 404. A changed height means moving everything
    // below it.
    const app::StateFrame stop = app::buildStateFrame(
        page, {QStringLiteral("Bevel4"), QRect(8, 140, 469, 137),
               pages::caption(image::captions::kStopState), image::naming::stopState(), 161,
               initial.stopLevels, initial.stopNoScan, QPoint(12, 256), initial.stopSleep});
    // Unlike the other two frames, this one gets an empty value in place of the no-scan settings.
    const app::StateFrame transmit =
        app::buildStateFrame(page, {QStringLiteral("Bevel6"),
                                    QRect(8, 280, 469, 121),
                                    pages::caption(image::captions::kTransmitState),
                                    image::naming::transmitState(),
                                    301,
                                    initial.transmitLevels,
                                    {},
                                    QPoint(368, 376),
                                    initial.transmitSleep});
    QLineEdit* duration = transmitDuration(page, initial);
    const app::StateFrame record = app::buildStateFrame(
        page, {QStringLiteral("Bevel5"), QRect(8, 404, 469, 137),
               pages::caption(image::captions::kRecordState), image::naming::recordState(), 425,
               initial.recordLevels, initial.recordNoScan, QPoint(12, 520), initial.recordSleep});

    // Tab order in reading order: the connection frame (the port and its two buttons, then
    // the clock buttons beside them), the file and device frame, then the state frames row by
    // row. The progress bar takes no focus.
    std::vector<QWidget*> order{m.comSelect, m.connect, m.disconnect, m.timeSync, m.clockQuery,
                                m.save,      m.load,    m.write,      m.read};
    order.insert(order.end(), stop.rows.begin(), stop.rows.end());
    order.push_back(stop.sleep);
    order.insert(order.end(), transmit.rows.begin(), transmit.rows.end());
    // The duration box goes between the rows and the sleep control because it stands above the
    // latter, at y 352 against 376.
    order.push_back(duration);
    order.push_back(transmit.sleep);
    order.insert(order.end(), record.rows.begin(), record.rows.end());
    order.push_back(record.sleep);
    chainTabOrder(order);
    return m;
}

} // namespace programmer::app
