/*
 * Carries the link's blocking port calls to the page's JavaScript port object and brings plain
 * numbers back. The EM_ASYNC_JS functions suspend the module until a promise settles; the EM_JS
 * ones return at once. They share two fields: Module.linkFault keeps an exception caught during a
 * call, and Module.linkText the latest message. throwIfFailed turns these into C++ exceptions, so
 * a fault caught in one call can surface in a later one, and it stays set until the next open
 * clears it.
 */
#include "web_serial_port.h"

#include "link/link.h"
#include "words/operator_messages.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>

using programmer::link::Bytes;

// The page's port object answers with plain values; a text (an open's refusal, a failure)
// is left in Module.linkText and fetched with port_text. Whatever the port object throws is
// kept as the port's fault and reported as its failure, so that no script error unwinds
// through the module.
EM_ASYNC_JS(int, port_open, (), {
    Module.linkFault = null;
    try {
        // A falsy result becomes "", which counts as success below, so a refusal has to carry
        // text.
        Module.linkText = (await Module.linkPort.open()) || "";
    } catch (error) {
        Module.linkText = String(error && error.message || error);
    }
    return Module.linkText ? 0 : 1;
});
EM_ASYNC_JS(void, port_close, (), {
    try {
        await Module.linkPort.close();
    } catch (error) {
    }
});
EM_JS(int, port_is_open, (), {
    try {
        return Module.linkPort && Module.linkPort.isOpen() ? 1 : 0;
    } catch (error) {
        return 0;
    }
});
EM_JS(int, port_available, (), {
    try {
        const port = Module.linkPort;
        // -1 means the page cannot tell how much it holds, which sends waitForInput on to the
        // suspending wait.
        return port.available ? port.available() : -1;
    } catch (error) {
        Module.linkFault = error;
        return 0;
    }
});
EM_ASYNC_JS(int, port_wait_for_input, (int ms), {
    try {
        return (await Module.linkPort.waitForInput(ms)) ? 1 : 0;
    } catch (error) {
        Module.linkFault = error;
        return 0;
    }
});
EM_JS(int, port_take, (unsigned char* buffer, int max), {
    try {
        const bytes = Module.linkPort.take(max);
        HEAPU8.set(bytes, buffer);
        return bytes.length;
    } catch (error) {
        Module.linkFault = error;
        return 0;
    }
});
EM_JS(void, port_write, (const unsigned char* bytes, int count), {
    try {
        // slice copies the bytes, so the page may keep them after the caller's buffer is gone.
        Module.linkPort.write(HEAPU8.slice(bytes, bytes + count));
    } catch (error) {
        Module.linkFault = error;
    }
});
EM_JS(int, port_pending, (), {
    try {
        return Module.linkPort.pending();
    } catch (error) {
        Module.linkFault = error;
        return 0;
    }
});
EM_ASYNC_JS(int, port_wait_written, (int ms), {
    try {
        return (await Module.linkPort.waitWritten(ms)) ? 1 : 0;
    } catch (error) {
        Module.linkFault = error;
        return 0;
    }
});
EM_JS(void, port_drop_output, (), {
    try {
        Module.linkPort.dropOutput();
    } catch (error) {
    }
});
// 0 while the port works; 1 when it failed, 2 when the device went away (text in linkText).
EM_JS(int, port_failure, (), {
    let failure = null;
    try {
        // The page's own failure report wins over a kept linkFault, which is never marked as gone.
        failure = Module.linkPort.failure();
    } catch (error) {
        Module.linkFault = error;
    }
    if (!failure && Module.linkFault)
        failure = {gone : false, text : String(Module.linkFault.message || Module.linkFault)};
    if (!failure)
        return 0;
    Module.linkText = failure.text || "";
    return failure.gone ? 2 : 1;
});
// The extra byte is for the terminating zero: "ok" gives 3.
EM_JS(int, port_text_size, (), { return lengthBytesUTF8(Module.linkText || "") + 1; });
EM_JS(void, port_text_copy, (char* buffer, int size),
      { stringToUTF8(Module.linkText || "", buffer, size); });

namespace {

std::string portText() {
    std::string text(std::size_t(port_text_size()), '\0');
    port_text_copy(text.data(), int(text.size()));
    text.resize(text.find('\0'));
    return text;
}

} // namespace

void WebSerialPort::open(const std::string& path) {
    // The path selects nothing here; it is kept for the errors throwIfFailed builds.
    m_path = path;
    if (!port_open())
        throw programmer::link::openError(portText());
}

void WebSerialPort::close() {
    if (port_is_open())
        port_close();
}

bool WebSerialPort::isOpen() const {
    return port_is_open() != 0;
}

// The browser hands received bytes over as the adapter delivers them; there is nothing to ask.
std::string WebSerialPort::requestLowLatency() {
    return programmer::words::web_port::kNoLowLatency;
}

bool WebSerialPort::waitForInput(int ms) {
    throwIfFailed();
    // What the page holds already is known without suspending the code.
    const int available = port_available();
    // With ms 0, 5 held bytes give true and 0 give false at once, but -1 still goes on to the
    // wait.
    if (available > 0 || (available == 0 && ms <= 0))
        return available > 0;
    const bool input = port_wait_for_input(std::max(ms, 0)) != 0;
    // The port may fail during the suspension; without this check that would look like a timeout.
    throwIfFailed();
    return input;
}

Bytes WebSerialPort::read(std::size_t max) {
    // One call returns at most 4096 bytes, and an empty result when nothing was taken or the page
    // threw.
    Bytes bytes(std::min<std::size_t>(max, 4096), '\0');
    bytes.resize(
        std::size_t(port_take(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()))));
    return bytes;
}

Bytes WebSerialPort::readAll() {
    Bytes all;
    for (Bytes chunk = read(4096); !chunk.empty(); chunk = read(4096))
        all += chunk;
    return all;
}

void WebSerialPort::write(const Bytes& bytes) {
    throwIfFailed();
    port_write(reinterpret_cast<const unsigned char*>(bytes.data()), int(bytes.size()));
}

std::size_t WebSerialPort::bytesToWrite() const {
    // Clamped because a negative count would turn into a huge unsigned one.
    return std::size_t(std::max(port_pending(), 0));
}

bool WebSerialPort::waitForBytesWritten(int ms) {
    throwIfFailed();
    const bool some = port_wait_written(std::max(ms, 0)) != 0;
    throwIfFailed();
    return some;
}

void WebSerialPort::dropOutput() {
    port_drop_output();
}

void WebSerialPort::throwIfFailed() const {
    // Must run before portText, since it puts the failure's message into linkText.
    const int failure = port_failure();
    if (failure)
        throw programmer::link::portError(m_path, failure == 2, portText());
}
