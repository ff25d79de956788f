#pragma once

#include "target.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>

namespace programmer::records {

// One open connection to a target, for the thread that made it (Qt's SQL connections
// belong to their thread); closed and removed when the object goes. SQLite files are
// checked before they are opened (prepareSqliteFile) and written durably (synchronous=FULL);
// a server that cannot be reached throws RecordsError (unreachable).
class Connection {
public:
    explicit Connection(const Target& target);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const Target& target() const { return m_target; }
    bool isServer() const { return m_target.isServer(); }
    QSqlDatabase& database() { return m_db; }

    // Runs `sql` with the values bound to its "?" in order; the query, ready to be read.
    // Throws RecordsError on failure: unreachable for a server, refused for a file.
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    // The same in two steps, for a statement run many times: prepared once, then run with
    // each set of values.
    QSqlQuery prepare(const QString& sql);
    void execute(QSqlQuery& query, const QVariantList& values);

    // BEGIN (IMMEDIATE on SQLite, so that two writers queue instead of failing), COMMIT,
    // ROLLBACK.
    void begin();
    void commit();
    void rollback() noexcept;

    // The error of a failed call, as RecordsError would carry it.
    [[noreturn]] void fail(const QString& what, const QString& reason) const;

private:
    Target m_target;
    QString m_name;
    QSqlDatabase m_db;
};

} // namespace programmer::records
