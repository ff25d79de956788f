#pragma once

#include <cstddef>
#include <string>

namespace programmer::link {

// Bytes on the line travel as std::string: a byte container of the standard library that
// converts to and from the frameworks' own at the edges.
using Bytes = std::string;

// A serial port under Link: an open for exclusive use at 9600 baud, 8N1, no flow control,
// DTR and RTS not raised, and the few blocking operations the link is made of. The system's
// port (serial_port.h) is one implementation, the browser's Web Serial port another. Every
// failure of the port throws LinkError; running out of time never does.
class Port {
public:
    virtual ~Port() = default;

    // Opens the port at `path` (messages show it). Throws LinkError::Kind::Open, with the
    // reason in plain words; the port stays closed.
    virtual void open(const std::string& path) = 0;
    virtual void close() = 0; // does nothing when closed
    virtual bool isOpen() const = 0;

    // Asks the driver to hand received bytes over at once instead of after its latency
    // timer. Empty when granted, else why not (no error: the port works either way).
    virtual std::string requestLowLatency() = 0;

    // How much longer than a USB adapter's latency timer the way from the line to the program
    // may hold a received byte unseen (a browser's streams and tasks), so that a byte found
    // after a look may have arrived before it: the step check widens its bound by it.
    virtual double heldMs() const { return 0; }

    // Waits up to `ms` for input; true when bytes are waiting to be read. With `ms` 0 only
    // takes in what the system holds already.
    virtual bool waitForInput(int ms) = 0;
    // Up to `max` of the bytes received and not yet read, without waiting.
    virtual Bytes read(std::size_t max) = 0;
    // All the bytes received and not yet read, without waiting.
    virtual Bytes readAll() = 0;

    // Queues the bytes for sending; waitForBytesWritten() sends them.
    virtual void write(const Bytes& bytes) = 0;
    // Bytes queued by write() that the system has not taken yet.
    virtual std::size_t bytesToWrite() const = 0;
    // Sends queued bytes for up to `ms`; true when some have left.
    virtual bool waitForBytesWritten(int ms) = 0;
    // Drops every byte queued and not sent yet.
    virtual void dropOutput() = 0;
};

} // namespace programmer::link
