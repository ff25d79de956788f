/*
 * Runs the page's link commands on one link over the browser's serial port and returns each
 * outcome as JSON. A command takes the link through commandLink(), which clears the stop flag,
 * hands it to a panel function and passes the outcome to answer(). Writing and reading share the
 * form's image buffer with the form functions: a write encodes the form first, a read decodes into
 * it last.
 */
#include "link_api.h"

#include "form_api.h"
#include "web_serial_port.h"

#include "image/json_text.h"
#include "link/device.h"
#include "link/link.h"
#include "panel/commands.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <string>

using namespace programmer;

EM_JS(void, link_byte_moved, (), {
    if (Module.onLinkByte)
        Module.onLinkByte();
});
// A write read back to prove it: the bytes read then count from 0 again.
EM_JS(void, link_read_back_starts, (), {
    if (Module.onLinkReadBack)
        Module.onLinkReadBack();
});
// The computer's local time: weekday from Sunday 0, hour, minute, second.
EM_JS(void, local_clock, (int* parts), {
    const now = new Date();
    HEAP32[parts >> 2] = now.getDay();
    HEAP32[(parts >> 2) + 1] = now.getHours();
    HEAP32[(parts >> 2) + 2] = now.getMinutes();
    HEAP32[(parts >> 2) + 3] = now.getSeconds();
});

namespace {

// The link holds its address; link_stop() raises it while a command runs.
std::atomic<bool> stopRequested{false};

link::Link& theLink() {
    static link::Link instance(std::make_unique<WebSerialPort>());
    instance.setStopFlag(&stopRequested);
    return instance;
}

const char* answer(const panel::Outcome& outcome) {
    // Separate from the string behind the form's texts, so only the next link command replaces an
    // answer.
    static std::string text;
    text = "{";
    const auto member = [&](const char* name) {
        if (text.size() > 1)
            text += ',';
        image::appendJsonString(text, name);
        text += ':';
    };
    const auto textMember = [&](const char* name, const std::optional<std::string>& value) {
        if (value) {
            member(name);
            image::appendJsonString(text, *value);
        }
    };
    textMember("status", outcome.status);
    textMember("detail", outcome.detail);
    textMember("error", outcome.error);
    // Three cases: true, false, or left out when the outcome says nothing of the connection.
    if (outcome.connected) {
        member("connected");
        text += *outcome.connected ? "true" : "false";
    }
    if (outcome.done) {
        member("done");
        text += "true";
    }
    text += '}';
    return text.c_str();
}

// The link of a command that a stop may end.
link::Link& commandLink() {
    // A stop left over from an earlier command would otherwise still be set when the new one
    // starts.
    stopRequested = false;
    return theLink();
}

link::ClockReading localClock() {
    // local_clock() stores four 32-bit numbers from this address on, so the array needs all four
    // places.
    int parts[4] = {};
    local_clock(parts);
    return link::clockReadingOf(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace

const char* link_connect(const char* name) {
    link::Link& link = commandLink();
    link.close();
    link.setPath(name);
    return answer(panel::connect(link));
}

const char* link_disconnect() {
    return answer(panel::disconnect(theLink()));
}

const char* link_sync_clock() {
    // Passes the function, not a reading, so the time is taken when setClock() calls it.
    return answer(panel::setClock(commandLink(), localClock));
}

const char* link_query_clock() {
    return answer(panel::queryClock(commandLink()));
}

const char* link_write() {
    form_encode();
    // A copy of its own, so the bytes being sent do not depend on the form's buffer during the
    // transfer.
    image::Image image{};
    std::copy_n(form_image(), image.size(), image.begin());
    return answer(panel::write(commandLink(), image, link_byte_moved, link_read_back_starts));
}

const char* link_read() {
    image::Image image{};
    const panel::Outcome outcome = panel::read(commandLink(), image, link_byte_moved);
    // A read that did not finish leaves both the form and its image as they were.
    if (outcome.done) {
        std::copy(image.begin(), image.end(), form_image());
        form_decode();
    }
    return answer(outcome);
}

void link_stop() {
    stopRequested = true;
}
