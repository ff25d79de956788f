// The production station watches the links that Linux makes for each USB serial adapter
// (/dev/serial/by-id); Windows has nothing of the kind, so the command says so.

#include "commands.h"

#include "words_text.h"

namespace programmer::cli {

int stationCommand(Invocation& call) {
    call.console.error(words::text(words::kStationLinuxOnly));
    return kBadInput;
}

} // namespace programmer::cli
