// The production station: every adapter plugged in is written, logged and backed up.

#include "commands.h"

#include "adapter.h"
#include "recorder.h"
#include "sources.h"
#include "station.h"
#include "station_lock.h"
#include "words_text.h"

#include <QFileInfo>

namespace programmer::cli {
// Each step returns on failure before the next begins: options, folder lock, source, recorder, and
// only then the station's run. The lock is a local object held until the function returns, so it
// covers the whole run and the finishing of the records.
int stationCommand(Invocation& call) {
    // The values are given by position, so their order must follow StationOptions. Verifying is on
    // unless `no-verify` is set, which leaves `verify` with nothing to do but contradict it.
    StationOptions options{
        call.isSet(QStringLiteral("watch")) ? call.value(QStringLiteral("watch")) : kAdapterLinks,
        call.value(QStringLiteral("match")), !call.isSet(QStringLiteral("no-verify")),
        call.isSet(QStringLiteral("clock")), call.isSet(QStringLiteral("json"))};
    if (!options.verify && call.isSet(QStringLiteral("verify")))
        return call.usage(words::text(words::kStationVerifyTwice));
    if (options.folder.isEmpty())
        return call.usage(words::text(words::kStationWatchWithoutFolder));
    // A folder that does not exist yet passes; only an existing path of another kind is refused.
    if (QFileInfo::exists(options.folder) && !QFileInfo(options.folder).isDir())
        return call.usage(words::text(words::kStationNotFolder).arg(options.folder));
    // A second station on the folder would take every adapter the first one takes.
    const StationLock lock(options.folder);
    if (lock.taken()) {
        call.console.error(
            words::text(words::kStationFolderTaken).arg(options.folder, lock.holder()));
        return kBadInput;
    }
    // Unlike a taken folder, a problem with the lock itself is reported and the run goes on.
    if (!lock.problem().isEmpty())
        call.console.error(words::text(words::kStationLockFailed).arg(lock.problem()));
    const Source source = loadSource(call.console, call.args[0], call.session(), unheldOf(call));
    if (!source.image)
        return source.code;
    Recorder recorder(call.console, call.args[0], *source.image);
    recorder.label(call.value(QStringLiteral("operator")), call.value(QStringLiteral("batch")));
    if (!recorder.open(call.value(QStringLiteral("log")), call.value(QStringLiteral("backup")),
                       call.value(QStringLiteral("records"))))
        return kBadInput;
    Station station(call.console, recorder, *source.image, options);
    const int code = station.run();
    // Done whatever code the run gave, and that code is still what is returned.
    recorder.finishRecords();
    return code;
}

} // namespace programmer::cli
