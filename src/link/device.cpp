#include "link/device.h"

#include "link/protocol.h"
#include "link/serial_link.h"

#include <algorithm>
#include <array>

namespace programmer::link {
namespace {

using namespace protocol;

constexpr int kImageSize = int(image::kImageSize);

QByteArray oneByte(char byte) {
    return QByteArray(1, byte);
}

// The device's weekday numbers, Monday 0 to Sunday 6; empty for any other number.
QString weekdayName(quint8 weekday) {
    static const std::array<QString, 7> names{
        QStringLiteral("Пн"), QStringLiteral("Вт"), QStringLiteral("Ср"), QStringLiteral("Чт"),
        QStringLiteral("Пт"), QStringLiteral("Сб"), QStringLiteral("Вс")};
    return weekday < names.size() ? names[weekday] : QString();
}

void report(const Progress& progress) {
    if (progress)
        progress();
}

// A device that has echoed at least one image byte is inside its write command and takes
// whatever comes next as the rest of the image: a second write would be stored shifted.
QString stoppedInsideWrite(const QString& message) {
    return message + QLatin1String(message.endsWith(QLatin1Char('.')) ? "" : ".") +
           QStringLiteral(" Устройство осталось в режиме записи и хранит неполную конфигурацию: "
                          "перезапустите его (выключите и включите питание), прежде чем "
                          "записывать снова.");
}

// Every command starts on a quiet line: what is left of an earlier exchange is drained, so
// that it never passes for this command's answer. A device that keeps talking refuses the
// command before any byte of it is sent.
void drain(SerialLink& link) {
    if (!link.purge())
        throw TransferError(QStringLiteral("Устройство передаёт данные без запроса: линия не "
                                           "затихла за %1 мс; команда не отправлена.")
                                .arg(kQuietLimit));
}

// An answer of `count` bytes: the first within kFirstByteWait, each further one within
// kByteGapWait of the one before. Fewer bytes when the device stopped for longer.
QByteArray answerOf(SerialLink& link, int count, const Progress& perByte = {}) {
    QByteArray answer;
    while (answer.size() < count) {
        const QByteArray byte = link.read(1, answer.isEmpty() ? kFirstByteWait : kByteGapWait);
        if (byte.isEmpty())
            break;
        answer += byte;
        if (perByte)
            perByte();
    }
    return answer;
}

// An answer is whole only when nothing follows it: bytes that go on were not the answer.
void requireEnd(SerialLink& link, int count) {
    if (!link.answerEnded())
        throw TransferError(QStringLiteral("Устройство прислало больше %1 байт.").arg(count));
}

enum class Step { InStep, Silent, Unsettled };

// The probe as the step check: "V" answered with exactly one byte and then a quiet line.
// More bytes are the rest of earlier answers, which the device sends before this one: they
// are drained and the probe is sent again.
Step checkStep(SerialLink& link) {
    for (int attempt = 0; attempt < kStepAttempts; ++attempt) {
        drain(link);
        link.write(oneByte(kProbe));
        if (answerOf(link, 1).isEmpty())
            return Step::Silent;
        if (link.answerEnded())
            return Step::InStep;
    }
    return Step::Unsettled;
}

// A command starts on a quiet line and in step with the device. False when the device does
// not answer the step check: the command's own outcome for a silent device follows.
bool beginCommand(SerialLink& link) {
    if (!link.inStep()) {
        switch (checkStep(link)) {
        case Step::InStep:
            break;
        case Step::Silent:
            return false;
        case Step::Unsettled:
            throw TransferError(QStringLiteral("Устройство отвечает на проверку связи лишними "
                                               "байтами %1 раза подряд; команда не отправлена.")
                                    .arg(kStepAttempts));
        }
    }
    drain(link);
    return true;
}

const QString& notAnswering() {
    static const QString text = QStringLiteral("Устройство не ответило на проверку связи.");
    return text;
}

// Sends image byte `position` until the device echoes it unchanged. `lead` (the command or
// the previous byte's "N") goes out in the same write as the first send: the bytes on the
// line are the same, with one system call and one wake-up of the device fewer. `answered`
// is set once any echo came, `sent` once the first write went out; `resent` counts the
// sends after the first.
void sendConfirmed(SerialLink& link, int position, char byte, const QByteArray& lead,
                   bool& answered, bool& sent, int& resent) {
    for (int send = 1; send <= kSendsPerByte; ++send) {
        if (send > 1)
            ++resent;
        link.write(send == 1 ? lead + byte : oneByte(byte));
        sent = true;
        const QByteArray echo = link.read(1, kEchoWait);
        if (echo.isEmpty())
            throw TransferError(QStringLiteral("Устройство не ответило на байт %1 из %2.")
                                    .arg(position)
                                    .arg(kImageSize));
        answered = true;
        if (echo.at(0) == byte)
            return;
    }
    throw TransferError(QStringLiteral("Устройство %1 раз вернуло неверное эхо байта %2 из %3.")
                            .arg(kSendsPerByte)
                            .arg(position)
                            .arg(kImageSize));
}

} // namespace

TransferError::TransferError(const QString& message) : std::runtime_error(message.toStdString()) {}

QString TransferError::message() const {
    return QString::fromStdString(what());
}

bool probe(SerialLink& link) {
    // A device that answers, even with the rest of earlier answers, is there.
    return checkStep(link) != Step::Silent;
}

bool setClock(SerialLink& link, const Clock& now) {
    if (!beginCommand(link))
        return false;
    link.write(oneByte(kClockSet));
    // The time is taken after "T" went out, as close as possible to when the device sets it.
    const ClockReading clock = clockReadingOf(now());
    const char payload[kClockBytes] = {char(clock.weekday), char(clock.hour), char(clock.minute),
                                       char(clock.second)};
    link.write(QByteArray(payload, kClockBytes));
    const QByteArray answer = answerOf(link, 1);
    if (answer.size() != 1)
        return false;
    requireEnd(link, 1);
    return answer.at(0) == kClockAck;
}

std::optional<ClockReading> queryClock(SerialLink& link) {
    if (!beginCommand(link))
        return std::nullopt;
    link.write(oneByte(kClockQuery));
    const QByteArray answer = answerOf(link, kClockBytes);
    if (answer.size() != kClockBytes)
        return std::nullopt;
    requireEnd(link, kClockBytes);
    return ClockReading{quint8(answer.at(0)), quint8(answer.at(1)), quint8(answer.at(2)),
                        quint8(answer.at(3))};
}

ClockReading clockReadingOf(const QDateTime& time) {
    return {quint8(time.date().dayOfWeek() - 1), // Qt counts Monday 1 .. Sunday 7
            quint8(time.time().hour()), quint8(time.time().minute()), quint8(time.time().second())};
}

QString formatClock(const ClockReading& reading) {
    const QString weekday = weekdayName(reading.weekday);
    return (weekday.isEmpty() ? QString() : weekday + QLatin1Char(',')) +
           QStringLiteral("%1:%2:%3").arg(reading.hour).arg(reading.minute).arg(reading.second);
}

QString formatClockText(const ClockReading& reading) {
    const QString weekday = weekdayName(reading.weekday);
    const auto two = [](quint8 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return (weekday.isEmpty() ? QString() : weekday + QLatin1Char(' ')) + two(reading.hour) +
           QLatin1Char(':') + two(reading.minute) + QLatin1Char(':') + two(reading.second);
}

bool isClockValid(const ClockReading& r) {
    return r.weekday <= 6 && r.hour <= 23 && r.minute <= 59 && r.second <= 59;
}

QString invalidClockText(const ClockReading& r) {
    const auto part = [](const char* name, quint8 value, int largest) {
        return QStringLiteral("%1 %2%3")
            .arg(QString::fromUtf8(name))
            .arg(value)
            .arg(value > largest ? QStringLiteral(" (не больше %1)").arg(largest) : QString());
    };
    return QStringLiteral("часы устройства неверны: ") +
           QStringList{part("день недели", r.weekday, 6), part("час", r.hour, 23),
                       part("минута", r.minute, 59), part("секунда", r.second, 59)}
               .join(QStringLiteral(", "));
}

void writeImage(SerialLink& link, const image::Image& image, const Progress& progress,
                int* resent) {
    int resends = 0;
    int& counted = resent ? *resent : resends;
    counted = 0;
    bool answered = false;
    bool sent = false; // "W" has gone out: the device is inside its write command
    // A byte left over must never pass for the echo of byte 0.
    if (!beginCommand(link))
        throw TransferError(notAnswering());
    try {
        QByteArray lead = oneByte(kImageWrite);
        for (int position = 0; position < kImageSize; ++position) {
            sendConfirmed(link, position, char(image[std::size_t(position)]), lead, answered, sent,
                          counted);
            lead = oneByte(kAccept);
            report(progress);
        }
        link.write(lead);
    } catch (const TransferError& error) {
        if (!answered)
            throw;
        throw TransferError(stoppedInsideWrite(error.message()));
    } catch (const LinkError& error) {
        // An interrupt after "W" went out leaves the device inside its write command, though
        // it may not have answered yet.
        const bool begun = answered || (sent && error.kind() == LinkError::Kind::Interrupted);
        if (!begun)
            throw;
        throw LinkError(error.kind(), stoppedInsideWrite(error.message()));
    }
}

image::Image readImage(SerialLink& link, const Progress& progress) {
    if (!beginCommand(link))
        throw TransferError(notAnswering());
    link.write(oneByte(kImageRead));
    const QByteArray answer = answerOf(link, kImageSize, progress);
    if (answer.isEmpty())
        throw TransferError(QStringLiteral("Устройство не ответило на команду чтения."));
    if (answer.size() < kImageSize)
        throw TransferError(
            QStringLiteral("Получено %1 из %2 байт.").arg(answer.size()).arg(kImageSize));
    requireEnd(link, kImageSize);
    image::Image image{};
    std::copy(answer.begin(), answer.end(), image.begin());
    return image;
}

} // namespace programmer::link
