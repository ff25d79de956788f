#include "link/device.h"

#include "link/serial_link.h"

#include <array>

namespace programmer::link {
namespace {

constexpr char kProbe = 'V';
constexpr char kClockSet = 'T';
constexpr char kClockAck = 'U';
constexpr char kClockQuery = 't';
constexpr char kImageWrite = 'W';
constexpr char kAccept = 'N';
constexpr char kImageRead = 'R';

constexpr int kImageSize = int(cfg::kImageSize);
// Each read of an echo waits up to 20 ms; a device that stays silent for this many reads
// (about 200 ms) is taken as gone.
constexpr int kEchoReads = 10;
// Sends of one image byte, the first included, before a wrong echo ends the transfer.
constexpr int kSendsPerByte = 6;

QByteArray oneByte(char byte) {
    return QByteArray(1, byte);
}

void report(const Progress& progress) {
    if (progress)
        progress();
}

// Sends image byte `position` until the device echoes it unchanged. `lead` (the command or
// the previous byte's "N") goes out in the same write as the first send: the bytes on the
// line are the same, with one system call and one wake-up of the device fewer.
void sendConfirmed(SerialLink& link, int position, char byte, const QByteArray& lead) {
    for (int send = 1; send <= kSendsPerByte; ++send) {
        link.write(send == 1 ? lead + byte : oneByte(byte));
        QByteArray echo;
        for (int attempt = 0; attempt < kEchoReads && echo.isEmpty(); ++attempt)
            echo = link.read(1);
        if (echo.isEmpty())
            throw TransferError(QStringLiteral("Устройство не ответило на байт %1 из %2.")
                                    .arg(position)
                                    .arg(kImageSize));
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

void probe(SerialLink& link) {
    link.write(oneByte(kProbe));
    link.read(1);
}

bool setClock(SerialLink& link, const Clock& now) {
    link.purge();
    link.write(oneByte(kClockSet));
    // The time is taken after "T" went out, as close as possible to when the device sets it.
    const QDateTime time = now();
    QByteArray payload;
    payload.append(char(time.date().dayOfWeek() - 1)); // Qt counts Monday 1 .. Sunday 7
    payload.append(char(time.time().hour()));
    payload.append(char(time.time().minute()));
    payload.append(char(time.time().second()));
    link.write(payload);
    const QByteArray answer = link.read(1);
    return answer.size() == 1 && answer.at(0) == kClockAck;
}

std::optional<ClockReading> queryClock(SerialLink& link) {
    link.purge();
    link.write(oneByte(kClockQuery));
    const QByteArray answer = link.read(4);
    if (answer.size() != 4)
        return std::nullopt;
    return ClockReading{quint8(answer.at(0)), quint8(answer.at(1)), quint8(answer.at(2)),
                        quint8(answer.at(3))};
}

QString formatClock(const ClockReading& reading) {
    static const std::array<QString, 7> weekdays{
        QStringLiteral("Пн,"), QStringLiteral("Вт,"), QStringLiteral("Ср,"), QStringLiteral("Чт,"),
        QStringLiteral("Пт,"), QStringLiteral("Сб,"), QStringLiteral("Вс,")};
    const QString prefix =
        reading.weekday < weekdays.size() ? weekdays[reading.weekday] : QString();
    return prefix +
           QStringLiteral("%1:%2:%3").arg(reading.hour).arg(reading.minute).arg(reading.second);
}

void writeImage(SerialLink& link, const cfg::Image& image, const Progress& progress) {
    // A byte left over from an earlier exchange must never pass for the echo of byte 0.
    link.purge();
    QByteArray lead = oneByte(kImageWrite);
    for (int position = 0; position < kImageSize; ++position) {
        sendConfirmed(link, position, char(image[std::size_t(position)]), lead);
        lead = oneByte(kAccept);
        report(progress);
    }
    link.write(lead);
}

cfg::Image readImage(SerialLink& link, const Progress& progress) {
    link.purge();
    link.write(oneByte(kImageRead));
    cfg::Image image{};
    for (int position = 0; position < kImageSize; ++position) {
        report(progress);
        const QByteArray byte = link.read(1);
        if (byte.isEmpty())
            throw TransferError(
                QStringLiteral("Получено %1 из %2 байт.").arg(position).arg(kImageSize));
        image[std::size_t(position)] = quint8(byte.at(0));
    }
    return image;
}

} // namespace programmer::link
