#pragma once

// The file layer's path for a path the programs hold as a QString: the system's encoding
// of file names on Linux, UTF-8 on Windows (turned into UTF-16 for the system's calls).
// Inline, so that a library with Qt Core and the plain file layer (the serial link's
// trace) needs nothing more.

#include <QFile>
#include <QString>

#include <string>

namespace programmer::file {

inline std::string nativePath(const QString& path) {
#ifdef _WIN32
    return path.toStdString();
#else
    return QFile::encodeName(path).toStdString();
#endif
}

} // namespace programmer::file
