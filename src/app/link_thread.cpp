/*
 * Work reaches the link as functions queued to m_context, an object living on m_thread, so they
 * run there one at a time. Construction and destruction of the link take the same path, and
 * exceptions travel back to the caller as an exception_ptr.
 */
#include "link_thread.h"

#include <QEventLoop>
#include <QMetaObject>

#include <exception>

namespace programmer::app {

LinkThread::LinkThread() {
    m_thread.setObjectName(QStringLiteral("link"));
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_link = std::make_unique<link::SerialLink>();
            m_link->setStopFlag(&m_stop);
        },
        Qt::BlockingQueuedConnection);
}

LinkThread::~LinkThread() {
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            m_link.reset();
            delete m_context;
        },
        Qt::BlockingQueuedConnection);
    // The thread's event loop may end only now: the blocking call above needs it to be answered.
    m_thread.quit();
    m_thread.wait();
}

void LinkThread::run(const Work& work) {
    std::exception_ptr failure;
    // Must not be called from the link's thread, which would then wait for itself.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            try {
                work(*m_link);
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void LinkThread::runResponsive(const Work& work) {
    // Lowered before the work is queued, or an earlier stop() would end this transfer too.
    m_stop = false;
    m_running = true;
    std::exception_ptr failure;
    QEventLoop loop;
    // The loop ends after every event that the work posted to this thread (its progress) has
    // been handled: the quit is posted after them.
    QMetaObject::invokeMethod(m_context, [&] {
        // An exception must not escape into the thread's event loop, and the quit below must be
        // posted even after a failure, or the caller's loop would never end.
        try {
            work(*m_link);
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    m_running = false;
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace programmer::app
