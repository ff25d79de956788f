// Emulated controller device on a pseudo-terminal. Prints the slave path on one line, then
// answers the one-byte commands of the device protocol until SIGTERM or SIGINT.

#include "device_model.h"
#include "options.h"
#include "pty_line.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/prctl.h>
#include <unistd.h>

using namespace emulator;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onSignal(int) {
    g_stop = 1;
}

void installSignalHandlers() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a signal interrupts poll()
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

Memory loadMemory(const std::string& path) {
    Memory memory{};
    if (path.empty())
        return memory;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "device-emulator: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    in.read(reinterpret_cast<char*>(memory.data()), std::streamsize(memory.size()));
    return memory;
}

// Written under a temporary name and renamed, so a reader never sees half a file.
void dumpMemory(const std::string& path, const Memory& memory) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(memory.data()), std::streamsize(memory.size()));
    }
    std::rename(temporary.c_str(), path.c_str());
}

class ByteLog {
public:
    explicit ByteLog(const std::string& path)
        : m_fd(path.empty() ? -1 : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644)) {}
    ~ByteLog() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    ByteLog(const ByteLog&) = delete;
    ByteLog& operator=(const ByteLog&) = delete;
    // One unbuffered write per byte, so a reader sees each byte as soon as it is handled.
    void append(std::uint8_t byte) {
        if (m_fd >= 0 && ::write(m_fd, &byte, 1) != 1)
            std::perror("device-emulator: log");
    }

private:
    int m_fd;
};

constexpr auto kTransferIdleLimit = std::chrono::milliseconds(500);
constexpr int kIdlePollMs = 200;

} // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options)
        return 2;
    if (options->helpShown)
        return 0;
    installSignalHandlers();
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL); // precise pacing sleeps
    prctl(PR_SET_PDEATHSIG, SIGTERM); // a crashed test or tool leaves no emulator behind

    DeviceModel device(*options, loadMemory(options->memoryFile));
    if (!options->dumpFile.empty())
        device.onImageWritten = [&](const Memory& memory) {
            dumpMemory(options->dumpFile, memory);
        };
    ByteLog log(options->logFile);

    PtyLine line;
    std::string error;
    if (!line.open(error)) {
        std::fprintf(stderr, "device-emulator: %s\n", error.c_str());
        return 1;
    }
    line.setPaced(options->pace);
    std::printf("%s\n", line.slavePath().c_str());
    std::fflush(stdout);

    using Clock = std::chrono::steady_clock;
    auto lastByte = Clock::now();
    long received = 0;
    while (!g_stop) {
        int timeoutMs = kIdlePollMs;
        if (device.inTransfer()) {
            const auto left = kTransferIdleLimit - (Clock::now() - lastByte);
            const auto leftMs = std::chrono::ceil<std::chrono::milliseconds>(left).count();
            if (leftMs <= 0) {
                device.abandonTransfer();
                continue;
            }
            timeoutMs = int(leftMs);
        }
        for (const std::uint8_t byte : line.receive(timeoutMs)) {
            line.paceReceivedByte();
            // The answer goes out before the byte is logged: once a reader sees the byte in
            // the log, the device's answer to it is already on its way.
            line.send(device.receive(byte));
            log.append(byte);
            if (options->hangupAfter && ++received >= *options->hangupAfter) {
                line.close();
                return 0;
            }
            lastByte = Clock::now();
        }
    }
    return 0;
}
