// Commands that talk to devices (ports, probe, clock, read, write, verify).

#include "commands.h"
#include "file_report.h"

#include "adapter.h"
#include "compare.h"
#include "failure_codes.h"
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

// The session of a command whose --json gives one line per port (probe, write, verify).
SessionOptions deviceSession(const Invocation& call) {
    SessionOptions session = call.session();
    session.json = call.isSet(QStringLiteral("json"));
    return session;
}

// The image of the device, with a progress bar.
image::Image readWithProgress(link::SerialLink& link, ProgressBars& bars, int index) {
    bars.start(index, words::text(words::kReading), kImageBytes);
    return link::readImage(link, [&] { bars.step(index); });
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
                      [&](link::SerialLink& link, int, QString& outcome) -> int {
                          if (link::probe(link)) {
                              outcome = words::text(words::kDeviceAnswered);
                              return kSuccess;
                          }
                          // Said once, on stderr.
                          call.console.error(QStringLiteral("%1: %2").arg(
                              link.portPath(), words::text(words::kDeviceDidNotAnswer)));
                          return kDeviceFailure;
                      });
}

int clockGetCommand(Invocation& call) {
    QString port;
    int code = kSuccess;
    if (!singlePort(call, port, code))
        return code;
    return runOnPorts(
        call.console, {port}, call.session(), [&](link::SerialLink& link, int, QString&) -> int {
            const std::optional<link::ClockReading> clock = link::queryClock(link);
            if (!clock) {
                call.console.error(words::text(words::kNoClockAnswer).arg(link.portPath()));
                return kDeviceFailure;
            }
            // A clock that no clock shows: its raw values, and how to set it.
            const bool valid = link::isClockValid(*clock);
            if (!valid)
                call.console.error(words::text(words::kClockInvalid)
                                       .arg(link.portPath(),
                                            QString::fromStdString(link::invalidClockText(*clock)),
                                            port));
            const int result = valid ? kSuccess : kDeviceFailure;
            // The computer's clock at the answer, and how far the device's is from it.
            const link::ClockReading computer = link::clockReadingOf(call.console.env().now());
            const int drift = valid ? link::clockDrift(*clock, computer) : 0;
            if (call.isSet(QStringLiteral("json"))) {
                // The fields in the clock's own order, then the computer's and the drift.
                Json json{{"weekday", clock->weekday},
                          {"hour", clock->hour},
                          {"minute", clock->minute},
                          {"second", clock->second}};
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
                            .arg(QString::fromStdString(link::formatClockText(*clock)),
                                 QString::fromStdString(link::formatClockText(computer)),
                                 QString::fromStdString(link::clockDriftText(drift)))
                      : words::text(words::kClockRaw)
                            .arg(clock->weekday)
                            .arg(clock->hour)
                            .arg(clock->minute)
                            .arg(clock->second);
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
        call.console, {port}, call.session(),
        [&](link::SerialLink& link, int, QString& outcome) -> int {
            QDateTime sent;
            const bool set = link::setClock(link, [&] { return sent = now(); });
            if (!set) {
                call.console.error(words::text(words::kClockNotConfirmed).arg(link.portPath()));
                return kDeviceFailure;
            }
            outcome =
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
                      [&](link::SerialLink& link, int index, QString&) -> int {
                          image = readWithProgress(link, bars, index);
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
    Recorder recorder(call.console, call.args[0], image);
    recorder.label(call.value(QStringLiteral("operator")), call.value(QStringLiteral("batch")));
    if (!recorder.open(call.value(QStringLiteral("log")), call.value(QStringLiteral("backup")),
                       call.value(QStringLiteral("records"))))
        return kBadInput;
    ProgressBars bars(call.console, ports, !call.isSet(QStringLiteral("quiet")));
    const int code = runOnPorts(
        call.console, ports, deviceSession(call),
        recorder.around(
            ports, [&](link::SerialLink& link, int index, QString& outcome, DeviceRun& run) -> int {
                bars.start(index, words::text(words::kWriting), kImageBytes);
                try {
                    run.writeImage(
                        link, image, readBack, [&] { bars.step(index); },
                        [&] { bars.start(index, words::text(words::kVerifying), kImageBytes); });
                } catch (const link::WriteNotProven& error) {
                    run.fail(failure::kNotProven);
                    // Asked for, the comparison is the answer (differences: 1); otherwise
                    // the write failed to take.
                    call.console.error(
                        QStringLiteral("%1: %2").arg(link.portPath(), link::messageOf(error)));
                    const int code =
                        compareDevice(call.console, ports[index], image, error.device(), outcome,
                                      call.isSet(QStringLiteral("json")));
                    if (readBack == link::ReadBack::Always)
                        return code;
                    outcome = link::messageOf(error);
                    return kDeviceFailure;
                }
                outcome = run.verified() ? words::text(words::kWrittenAndVerified)
                                         : words::text(words::kWritten);
                return kSuccess;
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
                      [&](link::SerialLink& link, int index, QString& outcome) -> int {
                          const image::Image device = readWithProgress(link, bars, index);
                          outcome = words::text(words::kMatches);
                          return compareDevice(call.console, port, *source.image, device, outcome,
                                               call.isSet(QStringLiteral("json")));
                      });
}

} // namespace programmer::cli
