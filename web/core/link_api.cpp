#include "link_api.h"

#include "form_api.h"
#include "web_serial_port.h"

#include "image/json_text.h"
#include "link/device.h"
#include "link/link.h"
#include "link/status_texts.h"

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
// The computer's local time as the clock bytes: weekday from Monday 0, hour, minute, second.
EM_JS(void, local_clock, (int* parts), {
    const now = new Date();
    HEAP32[parts >> 2] = (now.getDay() + 6) % 7;
    HEAP32[(parts >> 2) + 1] = now.getHours();
    HEAP32[(parts >> 2) + 2] = now.getMinutes();
    HEAP32[(parts >> 2) + 3] = now.getSeconds();
});

namespace {

std::atomic<bool> stopRequested{false};

link::Link& theLink() {
    static link::Link instance(std::make_unique<WebSerialPort>());
    instance.setStopFlag(&stopRequested);
    return instance;
}

// What a command leaves for the page to show.
struct Outcome {
    std::optional<std::string> status, detail, error;
    std::optional<bool> connected;
    bool done = false;
};

const char* answer(const Outcome& outcome) {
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

// A command on the open port, as the window runs it: a failure is shown in an error box; a
// device found gone also closes the port and says so on the status line.
const char* command(const std::function<void(link::Link&, Outcome&)>& work) {
    Outcome outcome;
    stopRequested = false;
    link::Link& link = theLink();
    try {
        work(link, outcome);
    } catch (const link::LinkError& error) {
        if (error.kind() == link::LinkError::Kind::Disconnected) {
            link.close();
            outcome.connected = false;
            outcome.status = link::status::kDeviceGone;
            outcome.detail = error.what();
        }
        outcome.error = error.what();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return answer(outcome);
}

link::ClockReading localClock() {
    int parts[4] = {};
    local_clock(parts);
    return {std::uint8_t(parts[0]), std::uint8_t(parts[1]), std::uint8_t(parts[2]),
            std::uint8_t(parts[3])};
}

} // namespace

const char* link_connect(const char* name) {
    Outcome outcome;
    link::Link& link = theLink();
    stopRequested = false;
    try {
        link.close();
        link.setPath(name);
        link.open();
        outcome.connected = true;
        const bool answered = link::probe(link);
        outcome.status = answered ? link::status::kConnected : link::status::kNoAnswer;
        if (!answered)
            outcome.detail = link::status::kNoAnswerTip;
    } catch (const std::exception& error) {
        // A port that opened stays open, as in the window: the operator may try again.
        outcome.connected = link.isOpen();
        outcome.status = link::status::kConnectFailed;
        outcome.detail = error.what();
    }
    return answer(outcome);
}

const char* link_disconnect() {
    theLink().close();
    Outcome outcome;
    outcome.connected = false;
    outcome.status = link::status::kDisconnected;
    return answer(outcome);
}

const char* link_sync_clock() {
    return command([](link::Link& link, Outcome& outcome) {
        const bool set = link::setClock(link, localClock);
        outcome.status = set ? link::status::kClockSet : link::status::kFailed;
    });
}

const char* link_query_clock() {
    return command([](link::Link& link, Outcome& outcome) {
        const std::optional<link::ClockReading> reading = link::queryClock(link);
        outcome.status = reading ? link::formatClock(*reading) : link::status::kFailed;
        outcome.detail = reading ? link::status::clockTip(*reading) : std::string();
    });
}

const char* link_write() {
    return command([](link::Link& link, Outcome& outcome) {
        form_encode();
        image::Image image{};
        std::copy_n(form_image(), image.size(), image.begin());
        link::writeProven(link, image, link::ReadBack::WhenUnsteady, link_byte_moved, nullptr,
                          link_read_back_starts);
        outcome.done = true;
    });
}

const char* link_read() {
    return command([](link::Link& link, Outcome& outcome) {
        const image::Image image = link::readImage(link, link_byte_moved);
        std::copy(image.begin(), image.end(), form_image());
        form_decode();
        outcome.done = true;
    });
}

void link_stop() {
    stopRequested = true;
}
