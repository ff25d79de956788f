#pragma once

#include "link/port.h"

// The browser's serial port (Web Serial) under the link: every call goes to the page's port
// object, `Module.linkPort` (web/site/serial.js). The waits suspend the WebAssembly code
// (Asyncify) until the browser's promise settles, so the link's blocking code runs unchanged.
class WebSerialPort : public programmer::link::Port {
public:
    void open(const std::string& path) override;
    void close() override;
    bool isOpen() const override;
    std::string requestLowLatency() override;
    // The browser hands received bytes over in its own tasks, behind its streams, at times
    // some tens of milliseconds after they came.
    double heldMs() const override { return 20; }
    bool waitForInput(int ms) override;
    programmer::link::Bytes read(std::size_t max) override;
    programmer::link::Bytes readAll() override;
    void write(const programmer::link::Bytes& bytes) override;
    std::size_t bytesToWrite() const override;
    bool waitForBytesWritten(int ms) override;
    void dropOutput() override;

private:
    // Throws the link's error when the port has failed (the device unplugged, the stream
    // broken); the browser reports that on the reader, between calls.
    void throwIfFailed() const;

    std::string m_path;
};
