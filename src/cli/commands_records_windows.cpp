// Device records in a database are the station's, which is Linux's only.

#include "commands.h"

#include "words_text.h"

namespace programmer::cli {

int recordsCommand(Invocation& call) {
    call.console.error(words::text(words::kRecordsCommandLinuxOnly));
    return kBadInput;
}

} // namespace programmer::cli
