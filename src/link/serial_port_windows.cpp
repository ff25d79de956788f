#include "link/serial_port.h"

#include "link/link.h"
#include "link/platform_windows.h"
#include "link/protocol.h"
#include "link/words.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace programmer::link {

QString openFailureReason(const QString& path, int error, const QString& systemText) {
    switch (DWORD(error)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME: // no port has such a name (an empty one, "COM5:")
    case ERROR_BAD_PATHNAME:
        return missingPortReason(path);
    // A port is opened for exclusive use: refused access means that another program has it.
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return busyPortReason(path);
    default:
        return QStringLiteral("%1: %2").arg(path, systemText);
    }
}

namespace {

// The size of the driver's queues; the longest exchange (the 256-byte image) fits with room
// to spare.
constexpr DWORD kQueueBytes = 4096;

// The name CreateFileW opens: "\\.\COM5" for "COM5" (the only form that reaches COM10 and
// above); a name that is a device path already is kept.
std::wstring deviceName(const QString& path) {
    return (path.startsWith(QLatin1String("\\\\")) ? path : QStringLiteral("\\\\.\\") + path)
        .toStdWString();
}

} // namespace

// A handle opened for plain blocking calls; each call is bounded by the port's timeouts,
// set just before it. Received bytes that a wait took in are kept until read, and bytes to
// send are kept until the driver has taken them, so that a write is bounded and can be
// dropped like on Linux.
struct SerialPort::State {
    HANDLE handle = INVALID_HANDLE_VALUE;
    QString path;
    QByteArray input;  // taken in while waiting, not read yet
    QByteArray output; // queued by write(), not taken by the driver yet
    COMMTIMEOUTS timeouts{};

    [[noreturn]] void fail(DWORD error) const {
        const bool gone = platform::portGoneError(error) || !platform::portPresent(path);
        throw portError(path, gone, platform::systemErrorText(error));
    }

    void setTimeouts(const COMMTIMEOUTS& wanted) {
        if (wanted.ReadIntervalTimeout == timeouts.ReadIntervalTimeout &&
            wanted.ReadTotalTimeoutMultiplier == timeouts.ReadTotalTimeoutMultiplier &&
            wanted.ReadTotalTimeoutConstant == timeouts.ReadTotalTimeoutConstant &&
            wanted.WriteTotalTimeoutMultiplier == timeouts.WriteTotalTimeoutMultiplier &&
            wanted.WriteTotalTimeoutConstant == timeouts.WriteTotalTimeoutConstant)
            return;
        if (!SetCommTimeouts(handle, const_cast<COMMTIMEOUTS*>(&wanted)))
            fail(GetLastError());
        timeouts = wanted;
    }

    // Appends to `input` up to `max` of the bytes the driver holds, without waiting.
    void takeHeld(DWORD max) { readInto(max, MAXDWORD, 0); }

    // Appends the next byte to `input`: the driver returns it as soon as it arrives, or
    // nothing once `ms` have passed, and at once when bytes are there already. (The timeouts
    // documented to return at the first byte, MAXDWORD interval and multiplier, are not kept
    // by Wine, which waits out the whole constant; a read of one byte under a total timeout
    // behaves the same everywhere.)
    void awaitByte(DWORD ms) { readInto(1, 0, ms); }

    void readInto(DWORD count, DWORD interval, DWORD total) {
        COMMTIMEOUTS wanted = timeouts;
        wanted.ReadIntervalTimeout = interval;
        wanted.ReadTotalTimeoutMultiplier = 0;
        wanted.ReadTotalTimeoutConstant = total;
        setTimeouts(wanted);
        const qsizetype before = input.size();
        input.resize(before + qsizetype(count));
        DWORD got = 0;
        const BOOL ok = ReadFile(handle, input.data() + before, count, &got, nullptr);
        const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
        input.resize(before + qsizetype(got));
        if (!ok && error != ERROR_TIMEOUT && error != ERROR_SEM_TIMEOUT)
            fail(error);
        if (got == 0)
            checkLine();
    }

    // A read that found nothing does not tell a quiet line from one that has gone (Wine,
    // for a line that has hung up); the port's status does. Line errors (framing,
    // overrun) are cleared, not reported: the protocol's echoes and counts catch them.
    void checkLine() const {
        COMSTAT status{};
        DWORD lineErrors = 0;
        if (!ClearCommError(handle, &lineErrors, &status))
            fail(GetLastError());
    }
};

SerialPort::SerialPort() : m_state(std::make_unique<State>()) {}

SerialPort::~SerialPort() {
    close();
}

void SerialPort::open(const std::string& utf8Path) {
    const QString path = QString::fromStdString(utf8Path);
    close();
    m_state->path = path;
    // Share mode 0: no other program can open the port while it is ours.
    const HANDLE handle = CreateFileW(deviceName(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        throw openError(openFailureReason(path, int(error), platform::systemErrorText(error)));
    }
    DCB line{};
    line.DCBlength = sizeof line;
    if (!GetCommState(handle, &line)) {
        CloseHandle(handle);
        throw openError(QString::fromStdString(words::notASerialPort(path.toStdString())));
    }
    static_assert(protocol::kStopBits == 1, "ONESTOPBIT below");
    line.BaudRate = protocol::kBaudRate;
    line.ByteSize = protocol::kDataBits;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    // No flow control of any kind, and DTR and RTS held low.
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDsrSensitivity = FALSE;
    line.fDtrControl = DTR_CONTROL_DISABLE;
    line.fRtsControl = RTS_CONTROL_DISABLE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    line.fTXContinueOnXoff = TRUE;
    line.fErrorChar = FALSE;
    line.fNull = FALSE;
    // A line error (framing, overrun) must not stop every later call until cleared.
    line.fAbortOnError = FALSE;
    // Whatever the port held from before is not ours.
    if (!SetCommState(handle, &line) || !SetupComm(handle, kQueueBytes, kQueueBytes) ||
        !PurgeComm(handle, PURGE_RXABORT | PURGE_RXCLEAR | PURGE_TXABORT | PURGE_TXCLEAR)) {
        // A driver that refuses the line settings.
        const DWORD error = GetLastError();
        CloseHandle(handle);
        throw openError(openFailureReason(path, int(error), platform::systemErrorText(error)));
    }
    m_state->handle = handle;
    // Every call sets its own timeouts; these make sure that the first one does.
    m_state->timeouts = COMMTIMEOUTS{};
    COMMTIMEOUTS initial{};
    initial.ReadIntervalTimeout = MAXDWORD;
    initial.WriteTotalTimeoutConstant = 1;
    m_state->setTimeouts(initial);
}

void SerialPort::close() {
    if (m_state->handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_state->handle);
        m_state->handle = INVALID_HANDLE_VALUE;
    }
    m_state->input.clear();
    m_state->output.clear();
}

bool SerialPort::isOpen() const {
    return m_state->handle != INVALID_HANDLE_VALUE;
}

// The Windows drivers keep such a setting (an FTDI adapter's latency timer) in their own
// registry parameters, which only an administrator changes and the driver reads at start.
std::string SerialPort::requestLowLatency() {
    return words::kUnavailableHere;
}

bool SerialPort::waitForInput(int ms) {
    if (m_state->input.isEmpty()) {
        if (ms > 0)
            m_state->awaitByte(DWORD(ms));
        else
            m_state->takeHeld(kQueueBytes);
    }
    return !m_state->input.isEmpty();
}

Bytes SerialPort::read(std::size_t max) {
    State& state = *m_state;
    const qint64 wanted = qint64(std::min<std::size_t>(max, INT32_MAX));
    if (state.input.size() < wanted)
        state.takeHeld(DWORD(std::min<qint64>(wanted - state.input.size(), kQueueBytes)));
    const QByteArray bytes = state.input.left(wanted);
    state.input.remove(0, bytes.size());
    return bytes.toStdString();
}

Bytes SerialPort::readAll() {
    m_state->takeHeld(kQueueBytes);
    QByteArray bytes;
    bytes.swap(m_state->input);
    return bytes.toStdString();
}

void SerialPort::write(const Bytes& bytes) {
    m_state->output.append(bytes.data(), qsizetype(bytes.size()));
}

std::size_t SerialPort::bytesToWrite() const {
    return std::size_t(m_state->output.size());
}

// The driver completes the call when it has taken the bytes, or at the timeout with those
// it has taken so far; the rest stay queued here.
bool SerialPort::waitForBytesWritten(int ms) {
    State& state = *m_state;
    if (state.output.isEmpty())
        return false;
    COMMTIMEOUTS wanted = state.timeouts;
    wanted.WriteTotalTimeoutMultiplier = 0;
    wanted.WriteTotalTimeoutConstant = DWORD(std::max(ms, 1)); // 0 would mean no limit
    state.setTimeouts(wanted);
    DWORD sent = 0;
    if (!WriteFile(state.handle, state.output.constData(), DWORD(state.output.size()), &sent,
                   nullptr)) {
        const DWORD error = GetLastError();
        if (error != ERROR_TIMEOUT && error != ERROR_SEM_TIMEOUT)
            state.fail(error);
    }
    state.output.remove(0, qsizetype(sent));
    return sent > 0;
}

void SerialPort::dropOutput() {
    m_state->output.clear();
    if (m_state->handle != INVALID_HANDLE_VALUE)
        PurgeComm(m_state->handle, PURGE_TXABORT | PURGE_TXCLEAR);
}

} // namespace programmer::link
