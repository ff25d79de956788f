#include "panel/commands.h"

#include "panel/texts.h"

namespace programmer::panel {
namespace {

// A command on the open port: a failure is shown in an error box; a device found gone also
// closes the port and says so on the status line.
Outcome onDevice(link::Link& link, const std::function<void(Outcome&)>& work) {
    Outcome outcome;
    try {
        work(outcome);
    } catch (const link::LinkError& error) {
        if (error.kind() == link::LinkError::Kind::Disconnected) {
            link.close();
            outcome.connected = false;
            outcome.status = status::kDeviceGone;
            outcome.detail = error.what();
        }
        outcome.error = error.what();
    } catch (const std::exception& error) {
        outcome.error = error.what();
    }
    return outcome;
}

} // namespace

namespace {

// A step of connect: a failure shows "Ошибка 0" with the reason as the tooltip, and the
// buttons follow the port as it stands.
Outcome connectStep(link::Link& link, const std::function<void(Outcome&)>& work) {
    Outcome outcome;
    try {
        work(outcome);
    } catch (const std::exception& error) {
        outcome.connected = link.isOpen();
        outcome.status = status::kConnectFailed;
        outcome.detail = error.what();
    }
    return outcome;
}

} // namespace

Outcome openPort(link::Link& link) {
    return connectStep(link, [&](Outcome& outcome) {
        link.open();
        outcome.connected = true;
    });
}

Outcome probeDevice(link::Link& link) {
    return connectStep(link, [&](Outcome& outcome) {
        const bool answered = link::probe(link);
        outcome.status = answered ? status::kConnected : status::kNoAnswer;
        if (!answered)
            outcome.detail = status::kNoAnswerTip;
    });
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
    outcome.status = status::kDisconnected;
    return outcome;
}

Outcome setClock(link::Link& link, const link::ReadingNow& now) {
    return onDevice(link, [&](Outcome& outcome) {
        outcome.status = link::setClock(link, now) ? status::kClockSet : status::kFailed;
    });
}

Outcome queryClock(link::Link& link) {
    return onDevice(link, [&](Outcome& outcome) {
        const std::optional<link::ClockReading> reading = link::queryClock(link);
        // The status line shows what the device sent; an impossible clock says why in the
        // tooltip, as the command-line tool does.
        outcome.status = reading ? link::formatClock(*reading) : status::kFailed;
        outcome.detail = reading ? status::clockTip(*reading) : std::string();
    });
}

Outcome write(link::Link& link, const image::Image& image, const link::Progress& progress,
              const std::function<void()>& readBackStarts) {
    return onDevice(link, [&](Outcome& outcome) {
        link::writeProven(link, image, link::ReadBack::WhenUnsteady, progress, nullptr,
                          readBackStarts);
        outcome.done = true;
    });
}

Outcome read(link::Link& link, image::Image& image, const link::Progress& progress) {
    return onDevice(link, [&](Outcome& outcome) {
        image = link::readImage(link, progress);
        outcome.done = true;
    });
}

} // namespace programmer::panel
