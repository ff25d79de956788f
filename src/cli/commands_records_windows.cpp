// Device records in a database are the station's, which is Linux's only.

#include "commands.h"

namespace programmer::cli {

int recordsCommand(Invocation& call) {
    call.console.error(QStringLiteral(
        "records: база записей ведётся только в Linux, как и станция; в Windows пользуйтесь "
        "журналом --log"));
    return kBadInput;
}

} // namespace programmer::cli
