#pragma once

#include "link/serial_link.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

namespace programmer::app {

// The window's serial link, living on a thread of its own: while bytes move, the window's
// thread goes on handling events, so that the progress bar is painted and Escape or a close
// request can stop a transfer at the next byte. The link is made, used and destroyed on that
// thread only, as its serial port object requires.
class LinkThread {
public:
    LinkThread();
    ~LinkThread(); // closes the port and ends the thread
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    using Work = std::function<void(link::SerialLink&)>;

    // Runs `work` with the link on the link's thread and waits for it without handling
    // events: for the short commands (open, probe, clock). What `work` throws is thrown here.
    void run(const Work& work);
    // Runs `work` like run(), but the calling thread handles its events meanwhile, and the
    // stop flag is lowered first: for the transfers, which stop() can end.
    void runResponsive(const Work& work);
    // Raises the stop flag: a transfer running in runResponsive() stops at the next byte
    // with link::LinkError::Kind::Interrupted.
    void stop() { m_stop = true; }
    bool running() const { return m_running; }

    // For looking only (isOpen, portPath); its commands go through run().
    const link::SerialLink& link() const { return *m_link; }

private:
    QThread m_thread;
    QObject* m_context = nullptr; // lives on m_thread; receives the work
    std::unique_ptr<link::SerialLink> m_link;
    std::atomic<bool> m_stop = false;
    bool m_running = false;
};

} // namespace programmer::app
