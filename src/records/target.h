#pragma once

#include <QString>

namespace programmer::records {

// Where records go, as `--records TARGET` names it: a file path is an SQLite database; a
// postgresql://HOST[:PORT]/DB[?KEY=VALUE&...] URL (postgresql:///DB for the local socket)
// is a PostgreSQL server. The password never comes from here: libpq takes it from
// PGPASSWORD or the .pgpass file.
struct Target {
    enum class Kind { SqliteFile, Postgres };
    Kind kind = Kind::SqliteFile;
    QString path; // SQLite: the file
    // PostgreSQL: what the URL names; empty or -1 leaves it to libpq's defaults.
    QString host;
    int port = -1;
    QString database;
    QString user;
    QString options; // libpq connection keywords for QSqlDatabase::setConnectOptions
    QString shown;   // the target as messages name it

    bool isServer() const { return kind == Kind::Postgres; }
};

// The target that `text` names; throws RecordsError (refused) when it cannot be one, such
// as a URL that carries a password.
Target parseTarget(const QString& text);

} // namespace programmer::records
