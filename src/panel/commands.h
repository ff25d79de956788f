#pragma once

#include "image/codec.h"
#include "link/device.h"
#include "link/link.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

// The operator's device commands (connect, disconnect, clock set and query, write, read) as
// the window and the page both run them: the command layer's outcomes (device_commands.h)
// rendered as what these faces show. A command never throws: a failure is its error box.
namespace programmer::panel {

struct Outcome {
    std::optional<std::string> status; // the status line's text
    std::optional<std::string> detail; // its tooltip
    std::optional<std::string> error;  // a message for the error box
    std::optional<bool> connected;     // the port is now open (or closed): liveButtons()
    bool done = false;                 // the command completed: the completion message
};

// The buttons that work only on an open port, by their names, in the order a connect enables
// them; "Connect" works only on a closed one.
inline constexpr std::array<const char*, 5> kLinkBoundButtons{"TimeSync", "Button1", "Disconnect",
                                                              "Write", "Read"};

// Opens the link's port and probes the device. The buttons follow the port: a port that opened
// stays open when the probe fails ("Ошибка 0"), so that the operator may try again. The two
// halves, for a face that shows the open port before the probe: openPort, then probeDevice
// when the port opened.
Outcome connect(link::Link& link);
Outcome openPort(link::Link& link);
Outcome probeDevice(link::Link& link);
Outcome disconnect(link::Link& link);
Outcome setClock(link::Link& link, const link::ReadingNow& now);
Outcome queryClock(link::Link& link);
// Writes the image; a write whose echoes went out of step is read back before it is done
// (`readBackStarts` tells the face, whose progress then counts afresh).
Outcome write(link::Link& link, const image::Image& image, const link::Progress& progress,
              const std::function<void()>& readBackStarts);
// Reads the device's image into `image`, which is left alone unless the outcome is done.
Outcome read(link::Link& link, image::Image& image, const link::Progress& progress);

} // namespace programmer::panel
