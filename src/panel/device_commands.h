#pragma once

#include "image/image.h"
#include "link/device.h"
#include "link/link.h"
#include "words/outcomes.h"

#include <functional>
#include <optional>
#include <string>

// The device commands as every face runs them (the window, the page, the command-line tool and
// its station): each returns an outcome, a code with its arguments and the data the device
// sent. None throws: whatever the port, the link or the device did becomes the outcome's code,
// and the faces render it in the operator's words.
namespace programmer::panel::device {

using outcomes::Code;

struct Result {
    Code code = Code::Done;
    // The port's or the link's own sentence of a failure that ended the exchange, or of a
    // write read back and found different (UTF-8; it names the port or the byte); a failed
    // backup's reason. Empty otherwise.
    std::string message;
    // What the device holds: the image read, the image verified, a write found different.
    std::optional<image::Image> image;
    // What the device held before it was programmed, as its backup keeps it.
    std::optional<image::Image> held;
    // A clock query's answer (also one that no clock shows).
    std::optional<link::ClockReading> clock;
    // Before a clock set that measured it: how far the device's clock was from the time sent,
    // in seconds (positive: ahead); nothing when the device showed no valid time.
    std::optional<int> clockDrift;
    int resent = 0;        // a write's image bytes sent again after a wrong echo
    bool verified = false; // a write that was read back and found the same

    bool ok() const { return code == Code::Done; }
};

// The port opened (the link then out of step until its first command).
Result open(link::Link& link);
// The device answered the probe (Done) or not (NoAnswer).
Result probe(link::Link& link);
// Done with the device's clock, ClockInvalid with one that no clock shows, or NoClock.
Result queryClock(link::Link& link);
// Sets the device's clock to the time `now` gives after "T" was sent: Done, or ClockNotSet.
// With `measureDrift` the clock is read first and its distance from `now` kept.
Result setClock(link::Link& link, const link::ReadingNow& now, bool measureDrift = false);
// The device's image (Done, with the image), or the failure that cut it short.
Result read(link::Link& link, const link::Progress& progress = {});
// Writes `image`, read back as `readBack` asks: Done (verified when it was read back), or
// NotProven with what the device holds. `readBackStarts` comes before the read back.
Result write(link::Link& link, const image::Image& image, link::ReadBack readBack,
             const link::Progress& progress = {}, const std::function<void()>& readBackStarts = {});
// Reads the device and compares it with `expected`: Done, or Differs; the image either way.
Result verify(link::Link& link, const image::Image& expected, const link::Progress& progress = {});

// The stages of one device's programming, as a face shows them going.
enum class Stage { Backup, Writing, ReadingBack, Clock };

// What programming one device takes beside the write itself.
struct Steps {
    link::ReadBack readBack = link::ReadBack::WhenUnsteady;
    // Keeps what the device held before it is written (when given): empty when kept, otherwise
    // why not, and then the device is not written (Backup).
    std::function<std::string(const image::Image& held)> keepBackup;
    // Sets the device's clock after the write (when given), measuring its drift first.
    link::ReadingNow clock;
    // Each stage as it begins; `progress` then counts its image bytes afresh.
    std::function<void(Stage)> stageStarts;
    link::Progress progress;
};

// One device on a production line or under `write`: its backup, the write with its read back,
// its clock, as `steps` ask. The outcome is the first step that failed: a backup not read or
// not kept gives Backup with the reason (`held` says which: it is there once read); the write's
// facts and the clock's drift stay with it.
Result program(link::Link& link, const image::Image& image, const Steps& steps);

} // namespace programmer::panel::device
