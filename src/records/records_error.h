#pragma once

#include <QString>

#include <stdexcept>

namespace programmer::records {

// Every failure of this layer: a message in the operator's words that names the database
// (never with a password). `unreachable` tells a server that may come back (down, network,
// authentication, full disk) from a database that cannot be used as it is.
class RecordsError : public std::runtime_error {
public:
    enum class Kind { Unreachable, Refused };
    RecordsError(Kind kind, const QString& message)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message) {}
    Kind kind() const { return m_kind; }
    const QString& message() const { return m_message; }

private:
    Kind m_kind;
    QString m_message;
};

} // namespace programmer::records
