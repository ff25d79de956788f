#include "link/trace_file.h"

#include "file/file_access.h"
#include "file/native_path.h"
#include "link/words.h"

#include <utility>

namespace programmer::link {
namespace {

char marker(Direction direction) {
    switch (direction) {
    case Direction::ToDevice:
        return '>';
    case Direction::FromDevice:
        return '<';
    case Direction::Discarded:
        return 'x';
    }
    return '?';
}

QByteArray timestamp(double ms) {
    return QByteArray::number(ms, 'f', 3).rightJustified(8, ' ');
}

} // namespace

TraceFile::TraceFile(const QString& path) : m_path(path) {
    file::Result<file::UniqueFd> opened = file::openLog(file::nativePath(path), true);
    if (opened)
        m_fd = std::move(*opened);
    else
        m_error =
            QString::fromStdString(words::traceOpenFailed(path.toStdString(), opened.error()));
}

QByteArray TraceFile::format(double ms, Direction direction, const QByteArray& chunk) {
    return timestamp(ms) + ' ' + marker(direction) + ' ' + chunk.toHex(' ').toUpper();
}

void TraceFile::bytes(double ms, Direction direction, const Bytes& chunk) {
    append(format(ms, direction, QByteArray::fromStdString(chunk)));
}

void TraceFile::note(double ms, const std::string& text) {
    append(timestamp(ms) + " # " + QByteArray::fromStdString(text));
}

// One write per line, so that the file is whole up to the last line even when the
// program is stopped. The first failure is kept for the caller to report.
void TraceFile::append(const QByteArray& line) {
    if (!m_fd || !m_error.isEmpty())
        return;
    const QByteArray text = line + '\n';
    const file::Result<void> written =
        file::appendToLog(m_fd, std::string_view(text.constData(), std::size_t(text.size())));
    if (!written)
        m_error =
            QString::fromStdString(words::traceWriteFailed(m_path.toStdString(), written.error()));
}

} // namespace programmer::link
