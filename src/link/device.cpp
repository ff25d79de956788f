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
QString stoppedInsideWrite(QString message) {
    // The link's own messages are phrases without a full stop; the sentence after it needs one.
    if (!message.endsWith(QLatin1Char('.')))
        message += QLatin1Char('.');
    return message +
           QStringLiteral(" Устройство осталось в режиме записи и хранит неполную конфигурацию: "
                          "перезапустите его (выключите и включите питание), прежде чем "
                          "записывать снова.");
}

// Sends image byte `position` until the device echoes it unchanged. `lead` (the command or
// the previous byte's "N") goes out in the same write as the first send: the bytes on the
// line are the same, with one system call and one wake-up of the device fewer. `answered`
// is set once any echo came.
void sendConfirmed(SerialLink& link, int position, char byte, const QByteArray& lead,
                   bool& answered) {
    for (int send = 1; send <= kSendsPerByte; ++send) {
        link.write(send == 1 ? lead + byte : oneByte(byte));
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
    link.write(oneByte(kProbe));
    return !link.read(1).isEmpty();
}

bool setClock(SerialLink& link, const Clock& now) {
    link.purge();
    link.write(oneByte(kClockSet));
    // The time is taken after "T" went out, as close as possible to when the device sets it.
    const ClockReading clock = clockReadingOf(now());
    const char payload[kClockBytes] = {char(clock.weekday), char(clock.hour), char(clock.minute),
                                       char(clock.second)};
    link.write(QByteArray(payload, kClockBytes));
    const QByteArray answer = link.read(1);
    return answer.size() == 1 && answer.at(0) == kClockAck;
}

std::optional<ClockReading> queryClock(SerialLink& link) {
    link.purge();
    link.write(oneByte(kClockQuery));
    const QByteArray answer = link.read(kClockBytes);
    if (answer.size() != kClockBytes)
        return std::nullopt;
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
    try {
        // A byte left over from an earlier exchange must never pass for the echo of byte 0.
        link.purge();
        QByteArray lead = oneByte(kImageWrite);
        for (int position = 0; position < kImageSize; ++position) {
            sendConfirmed(link, position, char(image[std::size_t(position)]), lead, answered);
            lead = oneByte(kAccept);
            report(progress);
        }
        link.write(lead);
    } catch (const TransferError& error) {
        if (!answered)
            throw;
        throw TransferError(stoppedInsideWrite(error.message()));
    } catch (const LinkError& error) {
        if (!answered)
            throw;
        throw LinkError(error.kind(), stoppedInsideWrite(error.message()));
    }
}

image::Image readImage(SerialLink& link, const Progress& progress) {
    link.purge();
    link.write(oneByte(kImageRead));
    image::Image image{};
    for (int position = 0; position < kImageSize; ++position) {
        report(progress);
        const QByteArray byte = link.read(1);
        if (byte.isEmpty())
            throw TransferError(
                position == 0
                    ? QStringLiteral("Устройство не ответило на команду чтения.")
                    : QStringLiteral("Получено %1 из %2 байт.").arg(position).arg(kImageSize));
        image[std::size_t(position)] = quint8(byte.at(0));
    }
    return image;
}

} // namespace programmer::link
