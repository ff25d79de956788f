/*
 * Builds the Russian texts that the link layer reports, from the arguments alone and without
 * keeping state. Texts that start in lower case are fragments meant to follow a prefix such as the
 * one openFailed() puts before a reason; those that start with a capital stand alone. Some
 * standalone texts end with a full stop and others do not, which matters wherever one text is
 * appended to another.
 */
#include "link/words.h"

#include "image/captions.h"
#include "words/operator_messages.h"

#include <array>

namespace programmer::link::words {
namespace {

std::string number(long long value) {
    return std::to_string(value);
}

// Always two upper-case digits, high nibble first: 0x4E gives digits[4] and digits[14], so "0x4E",
// and 7 gives "0x07".
std::string hexByte(std::uint8_t value) {
    static const char digits[] = "0123456789ABCDEF";
    return std::string("0x") + digits[value >> 4] + digits[value & 0xF];
}

} // namespace

// The reason comes after a colon, so it should be a fragment like noSuchPort() or portBusy(),
// without a capital.
std::string openFailed(const std::string& reason) {
    return "Не удалось открыть порт: " + reason;
}

std::string portGone(const std::string& path) {
    return "Порт " + path + ": устройство отключено";
}

std::string portFailed(const std::string& path, const std::string& systemText) {
    return "Ошибка порта " + path + ": " + systemText;
}

std::string portNotOpen(const std::string& path) {
    return "Порт " + path + " не открыт";
}

std::string exchangeInterrupted(const std::string& path) {
    return "Порт " + path + ": обмен прерван";
}

// `queued` is the number of bytes still waiting when the time ran out, not the number sent.
std::string notSent(const std::string& path, std::size_t queued) {
    return "Порт " + path + ": " + number((long long)queued) + " байт не ушли за отведённое время";
}

std::string noSuchPort(const std::string& path) {
    return "нет такого порта (" + path + ")";
}

std::string portBusy(const std::string& path) {
    return "порт " + path + " занят другой программой";
}

std::string portAlreadyOpen(const std::string& path) {
    return "порт " + path + " уже открыт";
}

std::string notASerialPort(const std::string& path) {
    return path + ": устройство не является последовательным портом";
}

std::string noAccessUntilRelogin(const std::string& path, const std::string& group) {
    return "нет доступа к " + path + ": вы уже в группе " + group +
           ", но этот сеанс начат до того; выйдите из системы и войдите снова";
}

// The group is named twice, the second time inside a command to be copied; $USER stays literal,
// for the operator's shell to expand.
std::string noAccessOutsideGroup(const std::string& path, const std::string& group) {
    return "нет доступа к " + path + ": порт доступен группе " + group +
           "; выполните «sudo usermod -aG " + group +
           " $USER», затем выйдите из системы и войдите снова";
}

std::string noAccessByRights(const std::string& path, const std::string& rights) {
    return "нет доступа к " + path + " (права " + rights + ")";
}

std::string systemError(unsigned long code) {
    return "системная ошибка " + std::to_string(code);
}

// A const pointer at namespace scope is local to its file unless declared extern beforehand, so
// other files can link to these constants only through such a declaration in the included header.
const char* const kLowLatencyUnsupported = "драйвер не поддерживает этот режим";
const char* const kUnavailableHere = "недоступно в этой системе";

std::string traceOpenFailed(const std::string& path, const std::string& reason) {
    return "Не удалось открыть файл трассировки «" + path + "»: " + reason;
}

std::string traceWriteFailed(const std::string& path, const std::string& reason) {
    return "Не удалось записать файл трассировки «" + path + "»: " + reason;
}

// `lowLatencyRefused` is used only when `lowLatency` is false and then appears in brackets as the
// reason; otherwise it is ignored.
std::string portOpened(const std::string& path, const std::string& lowLatencyRefused,
                       bool lowLatency) {
    return "порт " + path + " открыт; малая задержка: " +
           (lowLatency ? "включена" : "нет (" + lowLatencyRefused + ")");
}

std::string portClosed(const std::string& path) {
    return "порт " + path + " закрыт";
}

const char* const kExchangeInterrupted = programmer::words::kExchangeInterrupted;

std::string lineTalks(int ms) {
    return "Устройство передаёт данные без запроса: линия не затихла за " + number(ms) +
           " мс; команда не отправлена.";
}

// `count` is the limit that was exceeded, not the number of bytes received.
std::string answerTooLong(int count) {
    return "Устройство прислало больше " + number(count) + " байт.";
}

std::string stepUnsettled(int attempts) {
    return "Устройство отвечает на проверку связи лишними байтами " + number(attempts) +
           " раза подряд; команда не отправлена.";
}

const char* const kNotAnswering = "Устройство не ответило на проверку связи.";
const char* const kReadNotAnswered = "Устройство не ответило на команду чтения.";

std::string readShort(int received, int size) {
    return "Получено " + number(received) + " из " + number(size) + " байт.";
}

// The position is printed as passed, with no offset added, so the caller decides whether counting
// starts at 0 or 1.
std::string noEcho(int position, int size) {
    return "Устройство не ответило на байт " + number(position) + " из " + number(size) + ".";
}

std::string wrongEchoes(int sends, int position, int size) {
    return "Устройство " + number(sends) + " раз вернуло неверное эхо байта " + number(position) +
           " из " + number(size) + ".";
}

const char* const kInsideEarlierWrite =
    "Устройство оставалось в режиме записи после прерванной записи и приняло команду записи за "
    "байт конфигурации; запись остановлена. Устройство хранит неполную конфигурацию: "
    "перезапустите его (выключите и включите питание), прежде чем записывать снова.";

std::string stoppedInsideWrite(const std::string& message) {
    // Adds a full stop only where the message lacks one: a lineTalks() text keeps its own, while a
    // portGone() text gets one before the next sentence.
    return message + (!message.empty() && message.back() == '.' ? "" : ".") +
           " Устройство осталось в режиме записи и хранит неполную конфигурацию: "
           "перезапустите его (выключите и включите питание), прежде чем записывать снова.";
}

// `count` is the number of differing bytes; the position and both values describe only the first
// of them.
std::string writeDiffers(int count, int first, std::uint8_t written, std::uint8_t device) {
    return "Запись не подтвердилась: прочитанное из устройства отличается от записанного в " +
           number(count) + " байт(ах), первый — байт " + number(first) + " (записано " +
           hexByte(written) + ", в устройстве " + hexByte(device) +
           "). Конфигурация в устройстве неверна: запишите её снова.";
}

std::string readBackFailed(const std::string& message) {
    return "Запись не подтверждена: чтение для проверки не удалось. " + message +
           " Что хранит устройство, неизвестно: перезапустите его (выключите и включите "
           "питание) и запишите снова.";
}

std::string weekdayName(std::uint8_t weekday) {
    // The weekdays as the form's alarms name them.
    return std::string(image::captions::weekday(weekday));
}

std::string clockDrift(int seconds) {
    // Zero needs its own answer: every part below would be skipped, leaving a phrase with no
    // amount.
    if (seconds == 0)
        return "идут верно";
    // Widened before the sign is changed, because negating the smallest int would overflow.
    const long long size = seconds < 0 ? -(long long)seconds : seconds;
    // Each unit keeps what the larger ones leave: 90061 s is 1 day, 25 % 24 = 1 hour, 1501 % 60 =
    // 1 minute, and 1 second remains.
    const long long days = size / 86400, hours = size / 3600 % 24, minutes = size / 60 % 60;
    std::string text;
    // Zero units are left out and a space goes only between parts, so -3605 reads "отстают на 1 ч
    // 5 с" with no minutes.
    const auto part = [&text](long long value, const char* unit) {
        if (value > 0)
            text += (text.empty() ? "" : " ") + number(value) + " " + unit;
    };
    part(days, "дн");
    part(hours, "ч");
    part(minutes, "мин");
    part(size % 60, "с");
    return (seconds > 0 ? "спешат на " : "отстают на ") + text;
}

std::string invalidClock(std::uint8_t weekday, std::uint8_t hour, std::uint8_t minute,
                         std::uint8_t second) {
    // All four fields are listed, valid or not, and only one above its largest value gets the
    // limit added: hour 24 reads "час 24 (не больше 23)", hour 23 just "час 23".
    const auto part = [](const char* name, std::uint8_t value, int largest) {
        return std::string(name) + " " + number(value) +
               (value > largest ? " (не больше " + number(largest) + ")" : "");
    };
    return "часы устройства неверны: " + part("день недели", weekday, 6) + ", " +
           part("час", hour, 23) + ", " + part("минута", minute, 59) + ", " +
           part("секунда", second, 59);
}

} // namespace programmer::link::words
