/*
 * Each command runs its link call inside guarded, which turns a thrown exception into the code and
 * message of a Result. A false or empty answer from the link sets a code in the work itself,
 * without a throw. writeInto and setClockInto fill a Result given to them, so the single commands
 * and program share them. program carries one Result through backup, write and clock, so what an
 * earlier step learned stays beside a later step's failure.
 */
#include "panel/device_commands.h"

namespace programmer::panel::device {
namespace {

Code codeOf(const link::LinkError& error) {
    switch (error.kind()) {
    case link::LinkError::Kind::Open:
        return Code::PortOpen;
    case link::LinkError::Kind::Disconnected:
        return Code::Disconnected;
    case link::LinkError::Kind::Port:
        return Code::PortFailed;
    case link::LinkError::Kind::Interrupted:
        return Code::Interrupted;
    }
    // Reached only by a kind with no case above, which counts as a port failure.
    return Code::PortFailed;
}

// Runs `work` into `result`: whatever it throws becomes the result's code and message, the
// facts gathered before it stay.
Result guarded(Result result, const std::function<void(Result&)>& work) {
    // Handlers are tried from the top, so the general std::exception stands last. `result` lives
    // outside the try, which is why fields set before a throw survive it.
    try {
        work(result);
    } catch (const link::LinkError& error) {
        result.code = codeOf(error);
        result.message = error.what();
    } catch (const link::WriteNotProven& error) {
        result.code = Code::NotProven;
        result.message = error.what();
        result.image = error.device();
    } catch (const link::TransferError& error) {
        result.code = Code::Transfer;
        result.message = error.what();
    } catch (const std::exception& error) {
        result.code = Code::Other;
        result.message = error.what();
    }
    return result;
}

Result guarded(const std::function<void(Result&)>& work) {
    return guarded(Result{}, work);
}

// The write and its read back, the facts kept in `result` also when it fails.
void writeInto(Result& result, link::Link& link, const image::Image& image, link::ReadBack readBack,
               const link::Progress& progress, const std::function<void()>& readBackStarts) {
    link::WriteReport report;
    // `report` ends with this frame, so its count is copied out before the rethrow; `verified`
    // keeps its false.
    try {
        link::writeProven(link, image, readBack, progress, &report, readBackStarts);
    } catch (...) {
        result.resent = report.resent;
        throw;
    }
    result.resent = report.resent;
    result.verified = report.readBack;
}

void setClockInto(Result& result, link::Link& link, const link::ReadingNow& now,
                  bool measureDrift) {
    // No answer or an invalid time leaves the drift empty and the clock is still set; an exception
    // from the query skips the set.
    if (measureDrift) {
        if (const std::optional<link::ClockReading> held = link::queryClock(link);
            held && link::isClockValid(*held))
            result.clockDrift = link::clockDrift(*held, now());
    }
    if (!link::setClock(link, now))
        result.code = Code::ClockNotSet;
}

} // namespace

Result open(link::Link& link) {
    return guarded([&](Result&) { link.open(); });
}

Result probe(link::Link& link) {
    return guarded([&](Result& result) {
        if (!link::probe(link))
            result.code = Code::NoAnswer;
    });
}

Result queryClock(link::Link& link) {
    return guarded([&](Result& result) {
        result.clock = link::queryClock(link);
        // The reading is stored before it is judged, so ClockInvalid still carries it.
        if (!result.clock)
            result.code = Code::NoClock;
        else if (!link::isClockValid(*result.clock))
            result.code = Code::ClockInvalid;
    });
}

Result setClock(link::Link& link, const link::ReadingNow& now, bool measureDrift) {
    return guarded([&](Result& result) { setClockInto(result, link, now, measureDrift); });
}

Result read(link::Link& link, const link::Progress& progress) {
    return guarded([&](Result& result) { result.image = link::readImage(link, progress); });
}

Result write(link::Link& link, const image::Image& image, link::ReadBack readBack,
             const link::Progress& progress, const std::function<void()>& readBackStarts) {
    return guarded([&](Result& result) {
        writeInto(result, link, image, readBack, progress, readBackStarts);
    });
}

Result verify(link::Link& link, const image::Image& expected, const link::Progress& progress) {
    return guarded([&](Result& result) {
        result.image = link::readImage(link, progress);
        if (*result.image != expected)
            result.code = Code::Differs;
    });
}

Result program(link::Link& link, const image::Image& image, const Steps& steps) {
    const auto begin = [&](Stage stage) {
        if (steps.stageStarts)
            steps.stageStarts(stage);
    };
    const auto counted = [&] {
        if (steps.progress)
            steps.progress();
    };
    Result result;
    if (steps.keepBackup) {
        begin(Stage::Backup);
        Result held = read(link, counted);
        // read has its own guard, so a failure comes back as a code: Backup replaces that code,
        // the message stays and `held` is empty.
        if (!held.ok()) {
            // A backup not read, whatever cut it short: the device is not written.
            held.code = Code::Backup;
            return held;
        }
        result.held = held.image;
        // An empty string means kept; any other text becomes the message and ends the run before
        // the write starts.
        if (std::string why = steps.keepBackup(*held.image); !why.empty()) {
            result.code = Code::Backup;
            result.message = std::move(why);
            return result;
        }
    }
    // The Result moves in with `held` already set, so a failed write still returns the backup
    // image.
    return guarded(std::move(result), [&](Result& result) {
        begin(Stage::Writing);
        // A failed write throws past the clock step. If the clock fails instead, `resent` and
        // `verified` remain from the write.
        writeInto(result, link, image, steps.readBack, counted, [&] { begin(Stage::ReadingBack); });
        if (steps.clock) {
            begin(Stage::Clock);
            setClockInto(result, link, steps.clock, true);
        }
    });
}

} // namespace programmer::panel::device
