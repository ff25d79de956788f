#include "panel/commands.h"

#include "panel/device_commands.h"
#include "words/fill_in.h"
#include "words/operator_messages.h"

namespace programmer::panel {
namespace {

// A command on the open port: a failure is shown in an error box; a device found gone also
// closes the port and says so on the status line.
Outcome onDevice(link::Link& link, const device::Result& result) {
    Outcome outcome;
    if (result.code == device::Code::Disconnected) {
        link.close();
        outcome.connected = false;
        outcome.status = words::status::kDeviceGone;
        outcome.detail = result.message;
    }
    outcome.error = result.message;
    return outcome;
}

// A step of connect that failed: "Ошибка 0" with the reason as the tooltip, and the buttons
// follow the port as it stands.
Outcome connectFailed(link::Link& link, const device::Result& result) {
    Outcome outcome;
    outcome.connected = link.isOpen();
    outcome.status = words::status::kConnectFailed;
    outcome.detail = result.message;
    return outcome;
}

// The status line's tooltip for a clock reading: why a clock no clock shows is wrong and how
// to set it; empty for a valid one.
std::string clockTip(const link::ClockReading& reading) {
    if (link::isClockValid(reading))
        return {};
    return words::fillIn(words::status::kInvalidClockTip,
                         {link::invalidClockText(reading), words::button::kSetClock});
}

} // namespace

Outcome openPort(link::Link& link) {
    const device::Result opened = device::open(link);
    if (!opened.ok())
        return connectFailed(link, opened);
    Outcome outcome;
    outcome.connected = true;
    return outcome;
}

Outcome probeDevice(link::Link& link) {
    const device::Result probed = device::probe(link);
    if (outcomes::endsExchange(probed.code))
        return connectFailed(link, probed);
    Outcome outcome;
    outcome.status = probed.ok() ? words::status::kConnected : words::status::kNoAnswer;
    if (!probed.ok())
        outcome.detail = words::status::kNoAnswerTip;
    return outcome;
}

Outcome connect(link::Link& link) {
    const Outcome opened = openPort(link);
    if (!opened.connected.value_or(false))
        return opened;
    Outcome probed = probeDevice(link);
    probed.connected = link.isOpen();
    return probed;
}

Outcome disconnect(link::Link& link) {
    link.close();
    Outcome outcome;
    outcome.connected = false;
    outcome.status = words::status::kDisconnected;
    return outcome;
}

Outcome setClock(link::Link& link, const link::ReadingNow& now) {
    const device::Result set = device::setClock(link, now);
    if (outcomes::endsExchange(set.code))
        return onDevice(link, set);
    Outcome outcome;
    outcome.status = set.ok() ? words::status::kClockSet : words::status::kFailed;
    return outcome;
}

Outcome queryClock(link::Link& link) {
    const device::Result query = device::queryClock(link);
    if (outcomes::endsExchange(query.code))
        return onDevice(link, query);
    // The status line shows what the device sent; an impossible clock says why in the
    // tooltip, as the command-line tool does.
    Outcome outcome;
    outcome.status = query.clock ? link::formatClock(*query.clock) : words::status::kFailed;
    outcome.detail = query.clock ? clockTip(*query.clock) : std::string();
    return outcome;
}

Outcome write(link::Link& link, const image::Image& image, const link::Progress& progress,
              const std::function<void()>& readBackStarts) {
    const device::Result written =
        device::write(link, image, link::ReadBack::WhenUnsteady, progress, readBackStarts);
    if (!written.ok())
        return onDevice(link, written);
    Outcome outcome;
    outcome.done = true;
    return outcome;
}

Outcome read(link::Link& link, image::Image& image, const link::Progress& progress) {
    const device::Result got = device::read(link, progress);
    if (!got.ok())
        return onDevice(link, got);
    image = *got.image;
    Outcome outcome;
    outcome.done = true;
    return outcome;
}

} // namespace programmer::panel
