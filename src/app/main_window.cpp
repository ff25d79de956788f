#include "main_window.h"

#include "form_binding.h"
#include "guard.h"
#include "held_marks.h"
#include "page_control.h"
#include "pages/caption_text.h"
#include "pages/settings_pages.h"
#include "port_selector.h"
#include "sheet_preview.h"
#include "ui_seams.h"
#include "wheel_guard.h"

#include "file/config_file.h"
#include "image/codec.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace programmer::app {

namespace {

constexpr QSize kClientSize(530, 654);
constexpr QPoint kInitialPosition(269, 37);
constexpr int kFontPixels = 11;

// Qt hands the keyboard focus of a widget it disables to the next one in the tab chain,
// where a stray Enter or Space would press it (Space right after Connect would open the save
// dialog). The focus goes to `keeper`, which takes no keys, instead.
void setEnabledKeepingFocus(QWidget* widget, bool enabled, QWidget* keeper) {
    if (!enabled && widget->window()->focusWidget() == widget)
        keeper->setFocus(Qt::OtherFocusReason);
    widget->setEnabled(enabled);
}

// "MS Sans Serif" 8 point where it exists; elsewhere the first narrow sans face found, so
// that the captions fit the controls sized for it.
QFont formFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(kFontPixels);
    return font;
}

} // namespace

MainWindow::MainWindow(ShellOptions options, QWidget* parent)
    : QWidget(parent), m_ownSeams(options.seams ? nullptr : std::make_unique<QtUiSeams>()),
      m_seams(options.seams ? options.seams : m_ownSeams.get()), m_now(std::move(options.now)),
      m_pageControl(nullptr),
      m_ownPreview(options.sheetPreview ? nullptr : std::make_unique<PrintPreview>()),
      m_preview(options.sheetPreview ? options.sheetPreview : m_ownPreview.get()) {
    // The form's font is the application's, so that every control is sized with it from the
    // start and the dialogs and message boxes match the window.
    QApplication::setFont(formFont());
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(app::applicationTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(kClientSize);
    move(kInitialPosition);

    m_pageControl = new PageControl(this);
    m_main = buildMainPage();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pageControl);
    m_pageControl->addPage(m_main.page, pages::caption(image::captions::page(0)));
    m_pages = std::make_unique<SettingsPages>(m_pageControl);
    m_binding = std::make_unique<FormBinding>(this);
    m_heldMarks = new HeldMarks(*m_binding, this);
    WheelGuard::install(this);

    m_link.setTap(options.tap);
    m_link.setPortName(QStringLiteral("COM1"));
    m_main.comSelect->setPorts(std::move(options.listPorts), options.extraPorts);
    if (!m_main.comSelect->currentText().isEmpty())
        m_link.setPortName(m_main.comSelect->currentText());

    connect(m_main.connect, &QPushButton::clicked, this, &MainWindow::ConnectClick);
    connect(m_main.disconnect, &QPushButton::clicked, this, &MainWindow::DisconnectClick);
    connect(m_main.timeSync, &QPushButton::clicked, this, &MainWindow::TimeSyncClick);
    connect(m_main.clockQuery, &QPushButton::clicked, this, &MainWindow::Button1Click);
    connect(m_main.write, &QPushButton::clicked, this, &MainWindow::WriteClick);
    connect(m_main.read, &QPushButton::clicked, this, &MainWindow::ReadClick);
    connect(m_main.save, &QPushButton::clicked, this, &MainWindow::SaveClick);
    connect(m_main.load, &QPushButton::clicked, this, &MainWindow::LoadClick);
    connect(m_main.comSelect, &QComboBox::currentTextChanged, this, &MainWindow::choosePort);
    connect(addSheetAction(this, m_pageControl), &QAction::triggered, this, &MainWindow::showSheet);
}

MainWindow::~MainWindow() = default;

// The selector is bound to the link's port name: a new choice applies at once and reopens
// an open port. The shell state and the status line stay as they are.
void MainWindow::choosePort(const QString& name) {
    app::guarded(*m_seams, this, [&] { m_link.setPortName(name); });
}

void MainWindow::setConnectedState(bool connected) {
    setEnabledKeepingFocus(m_main.connect, !connected, m_main.page);
    for (int i = 0; i < MainPage::kLinkBoundCount; ++i)
        setEnabledKeepingFocus(m_main.linkBound(i), connected, m_main.page);
}

void MainWindow::setStatus(const QString& text, const QString& why) {
    m_main.status->setText(text);
    m_main.status->setToolTip(why);
    m_main.status->adjustSize();
}

void MainWindow::stepProgress() {
    m_main.progress->setValue(m_main.progress->value() + 1);
    m_main.progress->repaint();
}

void MainWindow::resetProgress() {
    m_main.progress->setValue(0);
}

template <class Transfer> auto MainWindow::moveBytes(Transfer&& transfer) {
    const auto reset = qScopeGuard([this] { resetProgress(); });
    return transfer(std::function<void()>([this] { stepProgress(); }));
}

std::optional<image::Image> MainWindow::confirmedFormImage(const QString& proceed) {
    const image::Settings settings = m_binding->read();
    const QStringList unheld = heldValueLines(settings);
    if (!unheld.isEmpty()) {
        const std::unique_ptr<QMessageBox> box = makeHeldValuesBox(this, unheld, proceed);
        QAbstractButton* chosen = m_seams->ask(*box);
        if (!chosen || box->buttonRole(chosen) != QMessageBox::AcceptRole)
            return std::nullopt;
    }
    return image::encode(settings);
}

void MainWindow::showImage(const image::Image& image) {
    image::Settings settings = m_binding->read();
    image::decode(image, settings);
    m_binding->write(settings);
    m_pages->applyAlarmEnableRules();
    resetProgress();
    m_pages->runVisibilityHandlers();
    m_seams->showDone(this);
}

// Open, switch the buttons, probe. A failure anywhere shows "Ошибка 0", with the port's
// reason in plain words as the status line's tooltip, and undoes nothing.
void MainWindow::ConnectClick() {
    try {
        m_link.open();
        setConnectedState(true);
        link::probe(m_link);
        setStatus(QStringLiteral("Подключено"));
    } catch (...) {
        setStatus(QStringLiteral("Ошибка 0"), app::currentErrorMessage());
    }
}

void MainWindow::DisconnectClick() {
    m_link.close();
    setConnectedState(false);
    setStatus(QStringLiteral("Отключено"));
}

void MainWindow::TimeSyncClick() {
    app::guarded(*m_seams, this, [&] {
        const bool set = link::setClock(m_link, m_now);
        setStatus(set ? QStringLiteral("Синхронизировано") : QStringLiteral("Ошибка"));
    });
}

void MainWindow::Button1Click() {
    app::guarded(*m_seams, this, [&] {
        const std::optional<link::ClockReading> reading = link::queryClock(m_link);
        // The status line shows what the device sent; an impossible clock says why in the
        // tooltip, as the command-line tool does.
        QString why;
        if (reading && !link::isClockValid(*reading))
            why = link::invalidClockText(*reading) +
                  QStringLiteral("; установите время кнопкой «Синхронизировать время».");
        setStatus(reading ? link::formatClock(*reading) : QStringLiteral("Ошибка"), why);
    });
}

void MainWindow::WriteClick() {
    app::guarded(*m_seams, this, [&] {
        const std::optional<image::Image> image =
            confirmedFormImage(QStringLiteral("Записать как есть"));
        if (!image)
            return;
        moveBytes([&](const auto& step) { link::writeImage(m_link, *image, step); });
        m_seams->showDone(this);
    });
}

void MainWindow::ReadClick() {
    app::guarded(*m_seams, this, [&] {
        showImage(moveBytes([&](const auto& step) { return link::readImage(m_link, step); }));
    });
}

void MainWindow::SaveClick() {
    app::guarded(*m_seams, this, [&] {
        const std::optional<image::Image> image =
            confirmedFormImage(QStringLiteral("Сохранить как есть"));
        if (!image)
            return;
        const QString name = app::withConfigSuffix(m_seams->saveFileName(this));
        if (name.isEmpty())
            return;
        app::require(
            moveBytes([&](const auto& step) { return file::saveConfigFile(name, *image, step); }));
        m_seams->showDone(this);
    });
}

void MainWindow::LoadClick() {
    const QString name = m_seams->openFileName(this);
    if (!name.isEmpty())
        openConfigFile(name);
}

void MainWindow::openConfigFile(const QString& path) {
    app::guarded(*m_seams, this, [&] {
        showImage(app::require(
            moveBytes([&](const auto& step) { return file::loadConfigFile(path, step); })));
    });
}

void MainWindow::showSheet() {
    m_preview->open(this, formSheet(m_binding->read(), m_now()));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    m_link.close();
    QWidget::closeEvent(event);
}

} // namespace programmer::app
