#pragma once

#include "main_page.h"

#include "image/image.h"
#include "link/device.h"
#include "link/ports.h"
#include "link/serial_link.h"
#include "panel/commands.h"
#include "panel/questions.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace programmer::app {

class FormBinding;
class FormChanges;
class HeldMarks;
class LinkThread;
class PageControl;
class SettingsPages;
class SheetPreview;
class UiSeams;

// What the window takes from outside: extra port names (pseudo-terminals are never listed
// by the system), where the system's ports come from, the local time source, the
// operator-facing dialogs and a watcher of the line.
struct ShellOptions {
    QStringList extraPorts; // added to the port list; the last one is selected
    link::PortLister listPorts = &link::systemPorts;
    link::Clock now = &QDateTime::currentDateTime;
    UiSeams* seams = nullptr;        // not owned; nullptr: the real dialogs and message boxes
    link::TrafficTap* tap = nullptr; // not owned; sees every byte of the window's link
    // Not owned; nullptr: the print preview.
    SheetPreview* sheetPreview = nullptr;
};

// The main window "Программатор": ten pages, the connection controls and the commands.
// Every handler runs to completion before the next one. The link works on a thread of its
// own: a read or a write keeps the window painting, its controls shown disabled, and Escape
// or a close request stops it at the next byte. The title names the file last loaded or
// saved and marks a form changed since it was last loaded, saved, read or written; closing
// such a form asks first.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(ShellOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    PageControl* pageControl() const { return m_pageControl; }
    const FormBinding& binding() const { return *m_binding; }
    const link::SerialLink& serialLink() const;
    // Whether the form differs from what it held when last loaded, saved, read or written.
    bool holdsChanges() const;
    // The configuration file last loaded or saved; empty before either.
    QString filePath() const { return m_filePath; }

    // Loads the configuration file at `path` onto the form, as the Load command does once
    // its dialog has given a name: the completion message on success, the error box when
    // the file cannot be read or is too short.
    void openConfigFile(const QString& path);

public slots:
    void ConnectClick();
    void DisconnectClick();
    void TimeSyncClick();
    void Button1Click();
    void WriteClick();
    void ReadClick();
    void SaveClick();
    void LoadClick();
    // Ctrl+P and "Лист настроек…": the configuration sheet of the form as it stands.
    void showSheet();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void choosePort(const QString& name);
    void setConnectedState(bool connected);
    // The status line; `why` is its tooltip (the reason of a failure), empty for none.
    void setStatus(const QString& text, const QString& why = {});
    // Advances the progress bar by one and paints it at once: the window is blocked while
    // bytes move, so it would not be painted otherwise.
    void stepProgress();
    void resetProgress();
    // Runs a byte-by-byte file operation with the progress bar advancing per byte; the bar is
    // back at 0 when it ends, whether it completed or failed.
    template <class Transfer> auto moveBytes(Transfer&& transfer);
    // Runs a short link command (open, probe, clock) on the link's thread, waiting for it.
    void onLink(const std::function<void(link::SerialLink&)>& work);
    // Runs a read or a write on the link's thread, the progress bar advancing per byte: the
    // window's controls are disabled meanwhile, and Escape or a close request stops it.
    void transfer(const std::function<void(link::SerialLink&, const std::function<void()>&)>& work);
    // Shows what a command of the operator's panel left: the buttons, the status line, the
    // error box. True when the command completed.
    bool showOutcome(const panel::Outcome& outcome);
    // Writes the form into a file chosen in the save dialog. False when nothing was saved
    // (cancelled, refused or failed; the error box has said why).
    bool save();
    // The form now holds what the file, the device or the image last moved held.
    void markClean();
    void updateTitle();
    // Asks "Сохранить изменения?" before the window closes; true when it may close.
    bool mayClose();
    // The closing steps of a read and a load: decode onto the form, apply the alarm enable
    // rules, reset the progress bar, run the visibility handlers, show the completion message.
    void showImage(const image::Image& image);
    // The form's image when every value will be held as typed, or when the operator, asked
    // in the "Проверка значений" box, chose `proceed`; nothing when the operator cancelled.
    std::optional<image::Image> confirmedFormImage(panel::Proceed proceed);

    std::unique_ptr<UiSeams> m_ownSeams;
    UiSeams* m_seams;
    link::Clock m_now;
    std::unique_ptr<LinkThread> m_link;
    PageControl* m_pageControl;
    MainPage m_main;
    std::unique_ptr<SettingsPages> m_pages;
    std::unique_ptr<FormBinding> m_binding;
    std::unique_ptr<SheetPreview> m_ownPreview;
    SheetPreview* m_preview;
    HeldMarks* m_heldMarks = nullptr;
    FormChanges* m_changes = nullptr;
    QString m_filePath;
};

} // namespace programmer::app
