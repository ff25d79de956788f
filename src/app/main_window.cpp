#include "main_window.h"

#include "accessible_names.h"
#include "form_binding.h"
#include "form_changes.h"
#include "guard.h"
#include "held_marks.h"
#include "link_thread.h"
#include "page_control.h"
#include "pages/caption_text.h"
#include "pages/settings_pages.h"
#include "panel_text.h"
#include "port_selector.h"
#include "sheet_preview.h"
#include "ui_seams.h"
#include "wheel_guard.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "image/describe.h"
#include "panel/commands.h"
#include "panel/questions.h"
#include "words/operator_messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QUrl>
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

// The one local file that a drag carries, if it carries exactly one; else empty.
QString draggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}

} // namespace

MainWindow::MainWindow(ShellOptions options, QWidget* parent)
    : QWidget(parent), m_ownSeams(options.seams ? nullptr : std::make_unique<QtUiSeams>()),
      m_seams(options.seams ? options.seams : m_ownSeams.get()), m_now(std::move(options.now)),
      m_link(std::make_unique<LinkThread>()), m_pageControl(nullptr),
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
    nameForScreenReaders(*m_binding);
    m_changes = new FormChanges(*m_binding, this);
    connect(m_changes, &FormChanges::changedChanged, this, &MainWindow::updateTitle);
    WheelGuard::install(this);
    setAcceptDrops(true);

    m_main.comSelect->setPorts(std::move(options.listPorts), options.extraPorts);
    const QString chosen = m_main.comSelect->currentText();
    onLink([&](link::SerialLink& link) {
        link.setTap(options.tap);
        link.setPortName(chosen.isEmpty() ? QStringLiteral("COM1") : chosen);
    });

    // Escape stops a read or a write; it does nothing otherwise.
    auto* stop = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    stop->setContext(Qt::WindowShortcut);
    connect(stop, &QShortcut::activated, this, [this] {
        if (m_link->running())
            m_link->stop();
    });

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

const link::SerialLink& MainWindow::serialLink() const {
    return m_link->link();
}

bool MainWindow::holdsChanges() const {
    return m_changes->holdsChanges();
}

// The selector is bound to the link's port name: a new choice applies at once and reopens
// an open port. The shell state and the status line stay as they are.
void MainWindow::choosePort(const QString& name) {
    app::guarded(*m_seams, this,
                 [&] { onLink([&](link::SerialLink& l) { l.setPortName(name); }); });
}

void MainWindow::onLink(const std::function<void(link::SerialLink&)>& work) {
    m_link->run(work);
}

void MainWindow::transfer(
    const std::function<void(link::SerialLink&, const std::function<void()>&)>& work) {
    // The controls are shown disabled while the bytes move; the focus comes back where it was.
    const QPointer<QWidget> focus = focusWidget();
    m_pageControl->setEnabled(false);
    const auto restore = qScopeGuard([&] {
        resetProgress();
        m_pageControl->setEnabled(true);
        if (focus && focus->isEnabled())
            focus->setFocus(Qt::OtherFocusReason);
    });
    // Each byte moved advances the bar on this thread, in order, while the link goes on.
    const std::function<void()> step = [this] {
        QMetaObject::invokeMethod(this, &MainWindow::stepProgress, Qt::QueuedConnection);
    };
    m_link->runResponsive([&](link::SerialLink& link) { work(link, step); });
}

bool MainWindow::showOutcome(const panel::Outcome& outcome) {
    if (outcome.connected)
        setConnectedState(*outcome.connected);
    if (outcome.status)
        setStatus(QString::fromStdString(*outcome.status),
                  QString::fromStdString(outcome.detail.value_or(std::string())));
    if (outcome.error)
        m_seams->showError(this, QString::fromStdString(*outcome.error));
    return outcome.done;
}

void MainWindow::markClean() {
    m_changes->markClean();
    updateTitle();
}

// "Программатор" alone until a file is loaded or saved, then "name.cff — Программатор"; the
// mark of a changed form stands after the file's name, or after the title without one.
void MainWindow::updateTitle() {
    const bool changed = m_changes->holdsChanges();
    const QString title = app::applicationTitle();
    if (!m_filePath.isEmpty())
        setWindowTitle(QFileInfo(m_filePath).fileName() + QStringLiteral("[*] — ") + title);
    else
        setWindowTitle(changed ? title + QStringLiteral("[*]") : title);
    setWindowModified(changed);
}

void MainWindow::setConnectedState(bool connected) {
    setEnabledKeepingFocus(m_main.connect, !connected, m_main.page);
    for (const char* name : panel::kLinkBoundButtons)
        setEnabledKeepingFocus(m_main.page->findChild<QPushButton*>(QString::fromLatin1(name)),
                               connected, m_main.page);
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

template <class Transfer> auto MainWindow::moveBytes(Transfer&& work) {
    const auto reset = qScopeGuard([this] { resetProgress(); });
    return work(std::function<void()>([this] { stepProgress(); }));
}

std::optional<image::Image> MainWindow::confirmedFormImage(panel::Proceed proceed) {
    const image::Settings settings = m_binding->read();
    if (const std::optional<panel::Question> question =
            panel::heldValuesQuestion(settings, proceed)) {
        const std::unique_ptr<QMessageBox> box =
            makeQuestionBox(this, *question, QMessageBox::Warning, QStringLiteral("HeldValuesBox"));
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
    markClean();
    m_seams->showDone(this);
}

// Open, switch the buttons, probe. A failure anywhere shows "Ошибка 0", with the port's
// reason in plain words as the status line's tooltip, and undoes nothing.
void MainWindow::ConnectClick() {
    panel::Outcome outcome;
    onLink([&](link::SerialLink& l) { outcome = panel::openPort(l); });
    showOutcome(outcome);
    if (!outcome.connected.value_or(false))
        return;
    onLink([&](link::SerialLink& l) { outcome = panel::probeDevice(l); });
    showOutcome(outcome);
}

void MainWindow::DisconnectClick() {
    panel::Outcome outcome;
    onLink([&](link::SerialLink& l) { outcome = panel::disconnect(l); });
    showOutcome(outcome);
}

void MainWindow::TimeSyncClick() {
    panel::Outcome outcome;
    onLink([&](link::SerialLink& l) {
        outcome = panel::setClock(l, [this] { return link::clockReadingOf(m_now()); });
    });
    showOutcome(outcome);
}

void MainWindow::Button1Click() {
    panel::Outcome outcome;
    onLink([&](link::SerialLink& l) { outcome = panel::queryClock(l); });
    showOutcome(outcome);
}

void MainWindow::WriteClick() {
    const std::optional<image::Image> image = confirmedFormImage(panel::Proceed::Write);
    if (!image)
        return;
    const image::Settings written = m_binding->read();
    // A write whose echoes went out of step is read back before it is done; the bar then
    // counts the bytes read afresh.
    panel::Outcome outcome;
    transfer([&](link::SerialLink& l, const auto& step) {
        outcome = panel::write(l, *image, step, [this] {
            QMetaObject::invokeMethod(this, &MainWindow::resetProgress, Qt::QueuedConnection);
        });
    });
    if (!showOutcome(outcome))
        return;
    // The device holds the form as it stood at the click.
    if (image::differingControls(written, m_binding->read()).empty())
        markClean();
    m_seams->showDone(this);
}

void MainWindow::ReadClick() {
    image::Image image{};
    panel::Outcome outcome;
    transfer([&](link::SerialLink& l, const auto& step) { outcome = panel::read(l, image, step); });
    if (showOutcome(outcome))
        showImage(image);
}

void MainWindow::SaveClick() {
    save();
}

bool MainWindow::save() {
    bool saved = false;
    app::guarded(*m_seams, this, [&] {
        const std::optional<image::Image> image = confirmedFormImage(panel::Proceed::Save);
        if (!image)
            return;
        const QString name = app::withConfigSuffix(m_seams->saveFileNameFor(this, m_filePath));
        if (name.isEmpty())
            return;
        app::require(
            moveBytes([&](const auto& step) { return file::saveConfigFile(name, *image, step); }));
        m_filePath = name;
        markClean();
        saved = true;
        m_seams->showDone(this);
    });
    return saved;
}

void MainWindow::LoadClick() {
    const QString name = m_seams->openFileName(this);
    if (!name.isEmpty())
        openConfigFile(name);
}

void MainWindow::openConfigFile(const QString& path) {
    app::guarded(*m_seams, this, [&] {
        const image::Image image = app::require(
            moveBytes([&](const auto& step) { return file::loadConfigFile(path, step); }));
        m_filePath = path;
        showImage(image);
    });
}

void MainWindow::showSheet() {
    m_preview->open(this, formSheet(m_binding->read(), m_now()));
}

bool MainWindow::mayClose() {
    if (!m_changes->holdsChanges())
        return true;
    const std::unique_ptr<QMessageBox> box =
        makeQuestionBox(this, panel::saveChangesQuestion(), QMessageBox::Question,
                        QStringLiteral("SaveChangesBox"));
    QAbstractButton* chosen = m_seams->ask(*box);
    switch (chosen ? box->buttonRole(chosen) : QMessageBox::RejectRole) {
    case QMessageBox::AcceptRole:
        return save();
    case QMessageBox::DestructiveRole:
        return true;
    default:
        return false;
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A close request during a read or a write stops it; the window stays, with the error
    // box saying what state the device was left in.
    if (m_link->running()) {
        m_link->stop();
        event->ignore();
        return;
    }
    if (!mayClose()) {
        event->ignore();
        return;
    }
    onLink([](link::SerialLink& l) { l.close(); });
    QWidget::closeEvent(event);
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!m_link->running() && !draggedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// A dropped .cff file is loaded as Load loads it; anything else is refused with a word.
void MainWindow::dropEvent(QDropEvent* event) {
    const QString path = draggedFile(event->mimeData());
    event->acceptProposedAction();
    if (QFileInfo(path).suffix().compare(app::configFileSuffix(), Qt::CaseInsensitive) != 0) {
        m_seams->showError(this, text(words::kNotConfigFile).arg(QFileInfo(path).fileName()));
        return;
    }
    openConfigFile(path);
}

} // namespace programmer::app
