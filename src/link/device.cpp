#include "link/device.h"

#include "link/protocol.h"
#include "link/serial_link.h"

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
void beginCommand(SerialLink& link) {
    if (!link.purge())
        throw TransferError(QStringLiteral("Устройство передаёт данные без запроса: линия не "
                                           "затихла за %1 мс; команда не отправлена.")
                                .arg(kQuietLimit));
}

// The first byte of an answer within kFirstByteWait, the others at the line's pace.
QByteArray answerOf(SerialLink& link, int count) {
    const QByteArray first = link.read(1, kFirstByteWait);
    if (first.isEmpty() || count == 1)
        return first;
    return first + link.read(count - 1);
}

// An answer is whole only when nothing follows it: bytes that go on were not the answer.
void requireEnd(SerialLink& link, int count) {
    if (!link.answerEnded())
        throw TransferError(QStringLiteral("Устройство прислало больше %1 байт.").arg(count));
}

// Sends image byte `position` until the device echoes it unchanged. `lead` (the command or
// the previous byte's "N") goes out in the same write as the first send: the bytes on the
// line are the same, with one system call and one wake-up of the device fewer. `answered`
// is set once any echo came, `sent` once the first write went out.
void sendConfirmed(SerialLink& link, int position, char byte, const QByteArray& lead,
                   bool& answered, bool& sent) {
    for (int send = 1; send <= kSendsPerByte; ++send) {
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
    beginCommand(link);
    link.write(oneByte(kProbe));
    return !answerOf(link, 1).isEmpty();
}

bool setClock(SerialLink& link, const Clock& now) {
    beginCommand(link);
    link.write(oneByte(kClockSet));
    // The time is taken after "T" went out, as close as possible to when the device sets it.
    const ClockReading clock = clockReadingOf(now());
    const char payload[kClockBytes] = {char(clock.weekday), char(clock.hour), char(clock.minute),
                                       char(clock.second)};
    link.write(QByteArray(payload, kClockBytes));
    const QByteArray answer = answerOf(link, 1);
    if (answer.size() != 1 || answer.at(0) != kClockAck)
        return false;
    requireEnd(link, 1);
    return true;
}

std::optional<ClockReading> queryClock(SerialLink& link) {
    beginCommand(link);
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

void writeImage(SerialLink& link, const image::Image& image, const Progress& progress) {
    bool answered = false;
    bool sent = false;  // "W" has gone out: the device is inside its write command
    beginCommand(link); // a byte left over must never pass for the echo of byte 0
    try {
        QByteArray lead = oneByte(kImageWrite);
        for (int position = 0; position < kImageSize; ++position) {
            sendConfirmed(link, position, char(image[std::size_t(position)]), lead, answered, sent);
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
    beginCommand(link);
    link.write(oneByte(kImageRead));
    image::Image image{};
    for (int position = 0; position < kImageSize; ++position) {
        report(progress);
        const QByteArray byte = position == 0 ? answerOf(link, 1) : link.read(1);
        if (byte.isEmpty())
            throw TransferError(
                position == 0
                    ? QStringLiteral("Устройство не ответило на команду чтения.")
                    : QStringLiteral("Получено %1 из %2 байт.").arg(position).arg(kImageSize));
        image[std::size_t(position)] = quint8(byte.at(0));
    }
    requireEnd(link, kImageSize);
    return image;
}

} // namespace programmer::link
