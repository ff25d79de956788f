/*
 * Brings a database to the wanted schema version when it is opened, or refuses it. The work is one
 * transaction: take the lock, find the version, run the missing steps, record the new version.
 * Since both databases can roll back table changes, a failed step leaves the schema as it was
 * found. A second opener waits for the first and then finds the finished version.
 */
#include "schema.h"

#include "connection.h"
#include "records_error.h"
#include "words/system_errors.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace programmer::records {
namespace {

// These names serve the check in versionOf; the SQL statements spell them out again, so a new name
// has to be changed in both.
const QString kVersionTable = QStringLiteral("programmer_schema");
const QString kRecordsTable = QStringLiteral("device_records");

// Holds a second station's schema work until the first one's is committed (PostgreSQL).
constexpr qint64 kSchemaLockKey = 0x70726f6772616d; // "program"

// The statements that take the schema from version `step - 1` to `step`, for either driver.
QStringList stepStatements(int step, bool server) {
    const QString bytes = server ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    // Databases in use have run the earlier steps and will not run them again: one at version 2
    // gets step 3 and nothing else. A change to the tables therefore needs a new step, not an edit
    // to an old one.
    switch (step) {
    // seq is filled by the database itself and gives the order of storing, while the unique id is
    // what the insert's ON CONFLICT relies on.
    case 1:
        return {QStringLiteral("CREATE TABLE programmer_schema (version INTEGER NOT NULL)"),
                QStringLiteral("CREATE TABLE device_records (") +
                    (server ? QStringLiteral("seq BIGSERIAL PRIMARY KEY, ")
                            : QStringLiteral("seq INTEGER PRIMARY KEY, ")) +
                    QStringLiteral("id TEXT NOT NULL UNIQUE, time_utc TEXT NOT NULL, host TEXT, "
                                   "process BIGINT, adapter TEXT, port TEXT, source TEXT, "
                                   "sha256 TEXT, outcome TEXT, message TEXT, resent INTEGER, "
                                   "ms BIGINT, version TEXT)"),
                QStringLiteral("CREATE INDEX device_records_time ON device_records (time_utc)")};
    // The added columns allow NULL, so rows stored before this step stay valid and read back as
    // empty.
    case 2:
        return {QStringLiteral("ALTER TABLE device_records ADD COLUMN clock_set TEXT"),
                QStringLiteral("ALTER TABLE device_records ADD COLUMN backup TEXT"),
                QStringLiteral("ALTER TABLE device_records ADD COLUMN previous_image ") + bytes,
                QStringLiteral("ALTER TABLE device_records ADD COLUMN previous_sha256 TEXT"),
                QStringLiteral("CREATE INDEX device_records_adapter ON device_records (adapter)"),
                QStringLiteral("CREATE INDEX device_records_sha256 ON device_records (sha256)")};
    case 3:
        return {QStringLiteral("ALTER TABLE device_records ADD COLUMN failure TEXT"),
                QStringLiteral("ALTER TABLE device_records ADD COLUMN operator_name TEXT"),
                QStringLiteral("ALTER TABLE device_records ADD COLUMN batch TEXT"),
                QStringLiteral("ALTER TABLE device_records ADD COLUMN clock_drift BIGINT"),
                QStringLiteral("CREATE INDEX device_records_batch ON device_records (batch)")};
    default:
        return {};
    }
}

QStringList tableNames(Connection& connection) {
    // On PostgreSQL only the current schema is looked at, where the unqualified names of the
    // CREATE statements also put the tables.
    QSqlQuery query = connection.run(
        connection.isServer()
            ? QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// The schema's version; 0 for a database without our tables.
int versionOf(Connection& connection) {
    const QStringList tables = tableNames(connection);
    if (!tables.contains(kVersionTable)) {
        // An SQLite file with any table but no version table belongs to something else. A server
        // database may be shared, so there only a device_records table without a version is a
        // conflict.
        const bool foreign =
            tables.contains(kRecordsTable) || (!connection.isServer() && !tables.isEmpty());
        if (foreign)
            throw RecordsError(
                RecordsError::Kind::Refused,
                QString::fromUtf8(words::kNotRecordsDatabase).arg(connection.target().shown));
        return 0;
    }
    QSqlQuery query = connection.run(QStringLiteral("SELECT max(version) FROM programmer_schema"));
    return query.next() ? query.value(0).toInt() : 0;
}

} // namespace

void prepareSchema(Connection& connection, int version) {
    // On SQLite this already takes the write lock, so the version read below cannot change before
    // the commit.
    connection.begin();
    try {
        // Taken before the version is read, or two stations could both find 0 and both create the
        // tables. PostgreSQL frees it when the transaction ends, by commit or rollback.
        if (connection.isServer())
            connection.run(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kSchemaLockKey});
        const int found = versionOf(connection);
        // A newer program may have given the tables a meaning this one does not know, so the
        // database is refused untouched.
        if (found > kSchemaVersion) {
            const QString tooNew = QString::fromUtf8(words::kSchemaTooNew)
                                       .arg(connection.target().shown)
                                       .arg(found)
                                       .arg(kSchemaVersion);
            throw RecordsError(RecordsError::Kind::Refused, tooNew);
        }
        // From version 1 to 3 this runs steps 2 and 3; a new database starts at step 1. With
        // nothing missing the loop does not run.
        for (int step = found + 1; step <= version; ++step)
            for (const QString& statement : stepStatements(step, connection.isServer()))
                connection.run(statement);
        // Step 1 creates the version table without a row, so a new database needs an INSERT and an
        // older one an UPDATE. When the version is already reached, neither runs.
        if (found == 0)
            connection.run(QStringLiteral("INSERT INTO programmer_schema (version) VALUES (?)"),
                           {version});
        else if (version > found)
            connection.run(QStringLiteral("UPDATE programmer_schema SET version = ?"), {version});
        connection.commit();
    } catch (...) {
        // This also ends the transaction for the refusals thrown above, which then reach the
        // caller unchanged.
        connection.rollback();
        throw;
    }
}

} // namespace programmer::records
