/*
 * Connects the tool to the process's streams and passes its output through Console. What the
 * terminal can do is settled once, in standard(), and read from the Environment afterwards.
 * Console writes under one mutex and remembers whether stderr was left in the middle of a line, so
 * that later output can end that line first.
 */
#include "environment.h"
#include "process.h"

#include "image/json_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace programmer::cli {
namespace {

// The flush is part of the test because fwrite may only fill a buffer; a full disk can show up
// first when the buffer is written out.
bool writeAll(std::FILE* stream, const QByteArray& bytes) {
    const std::size_t size = std::size_t(bytes.size());
    return std::fwrite(bytes.constData(), 1, size, stream) == size && std::fflush(stream) == 0;
}

} // namespace

Environment Environment::standard() {
    Environment env;
    env.writeOut = [](const QByteArray& bytes) { return writeAll(stdout, bytes); };
    env.writeErr = [](const QByteArray& bytes) { return writeAll(stderr, bytes); };
    // A dumb terminal cannot move its cursor: what is redrawn in place (progress bars, the
    // station's live lines) would pile up on it, so it gets what a file gets.
    const char* term = std::getenv("TERM");
    env.errIsTerminal = stderrIsTerminal() && !(term && std::strcmp(term, "dumb") == 0);
    // 0 stands for an unknown width, for which Console::columns() answers 80.
    env.errColumns = env.errIsTerminal ? stderrColumns() : 0;
    env.outColours =
        coloursWanted(stdoutIsTerminal(), std::getenv("NO_COLOR"), std::getenv("TERM"));
    env.errColours = coloursWanted(env.errIsTerminal, std::getenv("NO_COLOR"), std::getenv("TERM"));
    if (env.errIsTerminal || env.outColours)
        enableTerminalEscapes();
    return env;
}

bool coloursWanted(bool terminal, const char* noColor, const char* term) {
    return terminal && !(noColor && *noColor) && !(term && std::strcmp(term, "dumb") == 0);
}

QString shownSafely(const QString& text) {
    return QString::fromStdString(image::escapedControls(text.toStdString()));
}

QByteArray inTone(const QByteArray& text, Tone tone, bool colours) {
    // Indexed by the value of Tone, so the order must match the enum: Failed is 3 and picks the
    // red code.
    static const char* const codes[] = {"", "\x1b[32m", "\x1b[33m", "\x1b[31m"};
    if (tone == Tone::Plain || !colours)
        return text;
    return codes[int(tone)] + text + "\x1b[0m";
}

bool Console::out(const QString& line, Tone tone) {
    return outBytes(inTone(line.toUtf8(), tone, m_env.outColours) + '\n');
}

// The caller must hold m_mutex. Locking it here would deadlock, since std::mutex cannot be taken
// twice by one thread.
void Console::endOpenLine() {
    if (!m_errLineOpen)
        return;
    m_env.writeErr("\n");
    m_errLineOpen = false;
    ++m_interruptions;
}

bool Console::outBytes(const QByteArray& bytes) {
    const std::lock_guard lock(m_mutex);
    if (m_env.errIsTerminal)
        endOpenLine();
    ++m_writes;
    // Never set back to true, so after one failed write each later call returns false as well,
    // even if its own bytes went out.
    if (!m_env.writeOut(bytes))
        m_outOk = false;
    return m_outOk;
}

namespace {
thread_local QStringList* t_captured = nullptr;
} // namespace

// The previous list is kept and restored by the destructor, so captures can nest; meanwhile only
// the innermost one receives messages. Each must end on the thread that began it, because the
// pointer is per thread.
Console::Capture::Capture(QStringList& messages) : m_outer(t_captured) {
    t_captured = &messages;
}

Console::Capture::~Capture() {
    t_captured = m_outer;
}

void Console::error(const QString& message) {
    if (t_captured)
        t_captured->append(message);
    const std::lock_guard lock(m_mutex);
    endOpenLine();
    ++m_writes;
    m_env.writeErr(QByteArrayLiteral("programmer-cli: ") + message.toUtf8() + '\n');
}

void Console::errRedraw(const QByteArray& bytes) {
    const std::lock_guard lock(m_mutex);
    ++m_writes;
    m_env.writeErr(bytes);
    m_errLineOpen = false;
}

void Console::errBytes(const QByteArray& bytes) {
    const std::lock_guard lock(m_mutex);
    ++m_writes;
    m_env.writeErr(bytes);
    // "50%" leaves the line open and "done\n" closes it, while an empty write changes nothing.
    if (!bytes.isEmpty())
        m_errLineOpen = !bytes.endsWith('\n');
}

} // namespace programmer::cli
