// Commands that talk to devices (ports, probe, clock, read, write, verify).

#include "commands.h"
#include "file_report.h"

#include "adapter.h"
#include "compare.h"
#include "interrupt.h"
#include "json_lines.h"
#include "moments.h"
#include "progress.h"
#include "recorder.h"
#include "sources.h"
#include "words_text.h"

#include "file/config_file.h"
#include "image/codec.h"
#include "image/settings_json.h"
#include "link/device.h"
#include "panel/device_commands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace programmer::cli {
namespace {

constexpr int kImageBytes = int(image::kImageSize);

// The one port that a single-device command takes.
bool singlePort(const Invocation& call, QString& port, int& code) {
    const QStringList ports = call.ports();
    if (ports.size() != 1) {
        code = call.usage(ports.isEmpty() ? words::text(words::kNoPort)
                                          : words::text(words::kOnePortOnly));
        return false;
    }
    port = ports.first();
    return true;
}

// The session of a command whose --json gives one line per port (probe, clock set, write,
// verify).
SessionOptions deviceSession(const Invocation& call) {
    SessionOptions session = call.session();
    session.json = call.isSet(QStringLiteral("json"));
    return session;
}

// The device's image through the command layer, with a progress bar.
panel::device::Result readWithProgress(link::SerialLink& link, ProgressBars& bars, int index) {
    bars.start(index, words::text(words::kReading), kImageBytes);
    return panel::device::read(link, [&] { bars.step(index); });
}

// Reports the bytes in which the device differs from `expected`, on stdout with the port's
// name (on stderr with --json, whose stdout holds the JSON lines alone); returns
// kDifferences when there are any.
int compareDevice(Console& console, const QString& port, const image::Image& expected,
                  const image::Image& device, QString& outcome, bool json) {
    const QStringList lines = byteDifferences(expected, device, words::text(words::kExpectedSide),
                                              words::text(words::kDeviceSide));
    for (const QString& line : lines) {
        const QString text = QStringLiteral("%1: %2").arg(port, line);
        if (json)
            console.error(text);
        else
            console.out(text);
    }
    if (lines.isEmpty())
        return kSuccess;
    outcome = words::text(words::kDiffersInBytes).arg(lines.size());
    return kDifferences;
}

} // namespace

int portsCommand(Invocation& call) {
    const QList<link::PortInfo> ports = call.console.env().ports();
    if (call.isSet(QStringLiteral("json"))) {
        QJsonArray array;
        for (const link::PortInfo& port : ports)
            array << QJsonObject{{QStringLiteral("name"), port.name},
                                 {QStringLiteral("path"), port.path},
                                 {QStringLiteral("description"), port.description},
                                 {QStringLiteral("manufacturer"), port.manufacturer},
                                 {QStringLiteral("serialNumber"), port.serialNumber},
                                 {QStringLiteral("vendorId"), usbIdJson(port.vendorId)},
                                 {QStringLiteral("productId"), usbIdJson(port.productId)}};
        return printOut(call.console, QJsonDocument(array).toJson(), kSuccess);
    }
    // One port a line, its name first (what --port takes), then tab-separated details.
    QByteArray out;
    for (const link::PortInfo& port : ports) {
        const QString ids = port.vendorId && port.productId
                                ? usbId(*port.vendorId) + QLatin1Char(':') + usbId(*port.productId)
                                : QString();
        out += QStringList{port.name,         port.path,         port.description,
                           port.manufacturer, port.serialNumber, ids}
                   .join(QLatin1Char('\t'))
                   .toUtf8() +
               '\n';
    }
    return printOut(call.console, out, kSuccess);
}

int probeCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    return runOnPorts(call.console, {port}, deviceSession(call),
                      [&](link::SerialLink& link, int, PortOutcome& outcome) -> int {
                          const panel::device::Result probed = panel::device::probe(link);
                          int code = kSuccess;
                          if (endedBy(call.console, link, probed, outcome, code))
                              return code;
                          if (probed.ok()) {
                              outcome.text = words::text(words::kDeviceAnswered);
                              return kSuccess;
                          }
                          // Said once, on stderr.
                          call.console.error(QStringLiteral("%1: %2").arg(
                              link.portPath(), words::text(outcomes::lineOf(probed.code))));
                          return exitStatusOf(probed.code);
                      });
}

int clockGetCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    return runOnPorts(
        call.console, {port}, call.session(),
        [&](link::SerialLink& link, int, PortOutcome& outcome) -> int {
            const panel::device::Result query = panel::device::queryClock(link);
            int code = kSuccess;
            if (endedBy(call.console, link, query, outcome, code))
                return code;
            if (!query.clock) {
                call.console.error(words::text(words::kNoClockAnswer).arg(link.portPath()));
                return exitStatusOf(query.code);
            }
            const link::ClockReading& clock = *query.clock;
            // A clock that no clock shows: its raw values, and how to set it.
            const bool valid = query.ok();
            if (!valid)
                call.console.error(words::text(words::kClockInvalid)
                                       .arg(link.portPath(),
                                            QString::fromStdString(link::invalidClockText(clock)),
                                            port));
            const int result = exitStatusOf(query.code);
            // The computer's clock at the answer, and how far the device's is from it.
            const link::ClockReading computer = link::clockReadingOf(call.console.env().now());
            const int drift = valid ? link::clockDrift(clock, computer) : 0;
            if (call.isSet(QStringLiteral("json"))) {
                // The fields in the clock's own order, then the computer's and the drift.
                Json json{{"weekday", clock.weekday},
                          {"hour", clock.hour},
                          {"minute", clock.minute},
                          {"second", clock.second}};
                if (!valid)
                    json["valid"] = false;
                // A clock no clock shows has no drift to tell.
                if (valid) {
                    json["computer"] = {{"weekday", computer.weekday},
                                        {"hour", computer.hour},
                                        {"minute", computer.minute},
                                        {"second", computer.second}};
                    json["driftSeconds"] = drift;
                }
                return printOut(call.console, jsonLine(json), result);
            }
            const QString text =
                valid ? words::text(words::kClockWithComputer)
                            .arg(QString::fromStdString(link::formatClockText(clock)),
                                 QString::fromStdString(link::formatClockText(computer)),
                                 QString::fromStdString(link::clockDriftText(drift)))
                      : words::text(words::kClockRaw)
                            .arg(clock.weekday)
                            .arg(clock.hour)
                            .arg(clock.minute)
                            .arg(clock.second);
            return printOut(call.console, (text + '\n').toUtf8(), result);
        });
}

int clockSetCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    link::Clock now = call.console.env().now;
    if (call.isSet(QStringLiteral("time"))) {
        const std::optional<QDateTime> moment =
            momentOf(call.value(QStringLiteral("time")), DateAlone::Refused);
        if (!moment)
            return call.usage(words::text(words::kClockTimeRefused)
                                  .arg(call.value(QStringLiteral("time")).left(60)));
        // The device keeps local time: a moment given with an offset is shown in it.
        const QDateTime given = moment->toLocalTime();
        now = [given] { return given; };
    }
    return runOnPorts(
        call.console, {port}, deviceSession(call),
        [&](link::SerialLink& link, int, PortOutcome& outcome) -> int {
            QDateTime sent;
            const panel::device::Result set =
                panel::device::setClock(link, [&] { return link::clockReadingOf(sent = now()); });
            int code = kSuccess;
            if (endedBy(call.console, link, set, outcome, code))
                return code;
            if (!set.ok()) {
                call.console.error(words::text(words::kClockNotConfirmed).arg(link.portPath()));
                return exitStatusOf(set.code);
            }
            outcome.text =
                words::text(words::kClockSet)
                    .arg(QString::fromStdString(link::formatClockText(link::clockReadingOf(sent))));
            return kSuccess;
        });
}

int readCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    const bool json = call.isSet(QStringLiteral("json"));
    const QString output = call.value(QStringLiteral("output"));
    if (json == !output.isEmpty())
        return call.usage(words::text(words::kReadOutputOrJson));
    ProgressBars bars(call.console, {port}, !call.isSet(QStringLiteral("quiet")));
    std::optional<image::Image> image;
    code = runOnPorts(call.console, {port}, call.session(),
                      [&](link::SerialLink& link, int index, PortOutcome& outcome) -> int {
                          const panel::device::Result read = readWithProgress(link, bars, index);
                          int code = kSuccess;
                          if (endedBy(call.console, link, read, outcome, code))
                              return code;
                          image = read.image;
                          return kSuccess;
                      });
    if (!image)
        return code;
    if (interrupt::stopFlag()) {
        // The image came whole, but the operator asked to stop: nothing new is begun.
        call.console.error(words::text(words::kInterruptedNothingSaved).arg(port));
        return interrupt::exitStatus();
    }
    // Only an image that arrived whole is written or shown.
    if (json)
        return printOut(call.console,
                        QByteArray::fromStdString(image::settingsJson(
                            decodedOnInitial(*image), call.isSet(QStringLiteral("compact")))),
                        kSuccess);
    return fileOk(call.console, file::saveConfigFile(output, *image)) ? kSuccess : kBadInput;
}

int writeCommand(Invocation& call) {
    const QStringList ports = call.ports();
    if (ports.isEmpty())
        return call.usage(words::text(words::kNoPort));
    const Source source = loadSource(call.console, call.args[0], call.session(), unheldOf(call));
    if (!source.image)
        return source.code;
    const image::Image image = *source.image;
    const link::ReadBack readBack = call.isSet(QStringLiteral("verify"))
                                        ? link::ReadBack::Always
                                        : link::ReadBack::WhenUnsteady;
    const bool json = call.isSet(QStringLiteral("json"));
    Recorder recorder(call.console, call.args[0], image);
    recorder.label(call.value(QStringLiteral("operator")), call.value(QStringLiteral("batch")));
    if (!recorder.open(call.value(QStringLiteral("log")), call.value(QStringLiteral("backup")),
                       call.value(QStringLiteral("records"))))
        return kBadInput;
    ProgressBars bars(call.console, ports, !call.isSet(QStringLiteral("quiet")));
    const int code = runOnPorts(
        call.console, ports, deviceSession(call),
        recorder.around(
            ports,
            [&](link::SerialLink& link, int index, PortOutcome& outcome, const DeviceId& device,
                const QElapsedTimer& since) -> int {
                // The bar counts the write, then the reading back; the backup has none.
                bool counting = false;
                panel::device::Steps steps;
                steps.readBack = readBack;
                steps.stageStarts = [&](panel::device::Stage stage) {
                    counting = stage != panel::device::Stage::Backup;
                    if (stage == panel::device::Stage::Writing)
                        bars.start(index, words::text(words::kWriting), kImageBytes);
                    else if (stage == panel::device::Stage::ReadingBack)
                        bars.start(index, words::text(words::kVerifying), kImageBytes);
                };
                steps.progress = [&] {
                    if (counting)
                        bars.step(index);
                };
                const DeviceRun run = recorder.program(link, device, since, steps);
                const panel::device::Result& result = run.result;
                int code = kSuccess;
                QString message = messageOf(result);
                if (result.ok()) {
                    outcome.text = result.verified ? words::text(words::kWrittenAndVerified)
                                                   : words::text(words::kWritten);
                } else if (result.code == outcomes::Code::NotProven) {
                    call.console.error(QStringLiteral("%1: %2").arg(link.portPath(), message));
                    // Asked for, the comparison is the answer (differences: 1); otherwise the
                    // write failed to take.
                    code = compareDevice(call.console, ports[index], image, *result.image,
                                         outcome.text, json);
                    if (readBack != link::ReadBack::Always) {
                        outcome.text = message;
                        code = kDeviceFailure;
                    }
                    message = outcome.text;
                } else if (!endedBy(call.console, link, result, outcome, code)) {
                    outcome.text = words::text(outcomes::lineOf(result.code));
                    code = exitStatusOf(result.code);
                }
                recorder.keep(run, code, outcome.text, message);
                return code;
            }));
    recorder.finish(ports, code);
    recorder.finishRecords();
    return code;
}

int verifyCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    const Source source = loadSource(call.console, call.args[0], call.session(), unheldOf(call));
    if (!source.image)
        return source.code;
    ProgressBars bars(call.console, {port}, !call.isSet(QStringLiteral("quiet")));
    return runOnPorts(call.console, {port}, deviceSession(call),
                      [&](link::SerialLink& link, int index, PortOutcome& outcome) -> int {
                          bars.start(index, words::text(words::kReading), kImageBytes);
                          const panel::device::Result verified =
                              panel::device::verify(link, *source.image, [&] { bars.step(index); });
                          int code = kSuccess;
                          if (endedBy(call.console, link, verified, outcome, code))
                              return code;
                          outcome.text = words::text(words::kMatches);
                          return compareDevice(call.console, port, *source.image, *verified.image,
                                               outcome.text, call.isSet(QStringLiteral("json")));
                      });
}

} // namespace programmer::cli
