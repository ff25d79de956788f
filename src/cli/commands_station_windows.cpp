// The production station watches the links that Linux makes for each USB serial adapter
// (/dev/serial/by-id); Windows has nothing of the kind, so the command says so.

#include "commands.h"

namespace programmer::cli {

int stationCommand(Invocation& call) {
    call.console.error(QStringLiteral(
        "station: станция работает только в Linux (она ждёт адаптеры в /dev/serial/by-id); "
        "в Windows устройства записывает команда write --port COMn"));
    return kBadInput;
}

} // namespace programmer::cli
