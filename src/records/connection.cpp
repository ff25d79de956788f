/*
 * Opens one SQLite file or PostgreSQL database through Qt SQL and turns what the driver reports
 * into RecordsError. The constructor does the whole set-up, so an object that exists has been
 * opened and configured. Statements go through run, or through prepare once and execute for each
 * set of values; a unit of work sits between begin and commit, with rollback for the catch block.
 * Failures on these paths end in fail, which picks the error's kind from the target alone.
 */
#include "connection.h"

#include "records_error.h"
#include "sqlite_file.h"
#include "words/system_errors.h"

#include <QAtomicInteger>
#include <QSqlError>

namespace programmer::records {
namespace {

// Another writer (a second station on the same spool) holds the file for at most this long.
constexpr int kSqliteBusyMs = 10'000;

// Qt replaces an open connection when its name is added again, so a counter shared by all threads
// keeps the names apart: "programmer-records-0", then "programmer-records-1".
QString uniqueName() {
    static QAtomicInteger<quint64> next = 0;
    return QStringLiteral("programmer-records-%1").arg(next.fetchAndAddRelaxed(1));
}

// What the driver said, on one line.
QString reasonOf(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.simplified();
}

} // namespace

Connection::Connection(const Target& target) : m_target(target), m_name(uniqueName()) {
    if (!m_target.isServer())
        prepareSqliteFile(m_target.path);
    m_db = QSqlDatabase::addDatabase(
        m_target.isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"), m_name);
    if (!m_db.isValid())
        fail(QString::fromUtf8(words::kNoSqlDriver),
             QString::fromUtf8(m_target.isServer() ? words::kInstallPostgresDriver
                                                   : words::kInstallSqliteDriver));
    if (m_target.isServer()) {
        m_db.setHostName(m_target.host);
        m_db.setPort(m_target.port);
        m_db.setDatabaseName(m_target.database);
        m_db.setUserName(m_target.user);
        m_db.setConnectOptions(m_target.options);
    } else {
        m_db.setDatabaseName(m_target.path);
        // Connect options are read when the database is opened, so they have to be set before
        // open().
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyMs));
    }
    if (!m_db.open())
        fail(QString::fromUtf8(words::kNoConnection), reasonOf(m_db.lastError()));
    if (!m_target.isServer()) {
        // Each commit on the disk before it returns; LIKE as PostgreSQL has it.
        run(QStringLiteral("PRAGMA synchronous = FULL"));
        run(QStringLiteral("PRAGMA case_sensitive_like = ON"));
    }
}

Connection::~Connection() {
    // The order matters: removeDatabase expects that no QSqlDatabase or query still uses the name,
    // so the member is emptied first. Queries handed out by run or prepare must be gone by then
    // too.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void Connection::fail(const QString& what, const QString& reason) const {
    const RecordsError::Kind kind =
        m_target.isServer() ? RecordsError::Kind::Unreachable : RecordsError::Kind::Refused;
    // The three texts are put in by one arg call, so a "%1" inside the driver's reason stays as it
    // is.
    throw RecordsError(
        kind, QString::fromUtf8(words::kRecordsDatabaseFailed).arg(m_target.shown, what, reason));
}

QSqlQuery Connection::prepare(const QString& sql) {
    QSqlQuery query(m_db);
    // Rows can then be read with next() but not backwards, which spares Qt from caching them. It
    // has to be set before the query runs.
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(QString::fromUtf8(words::kQueryRefused), reasonOf(query.lastError()));
    return query;
}

void Connection::execute(QSqlQuery& query, const QVariantList& values) {
    for (qsizetype k = 0; k < values.size(); ++k)
        query.bindValue(int(k), values[k]);
    if (!query.exec())
        fail(QString::fromUtf8(words::kQueryFailed), reasonOf(query.lastError()));
}

QSqlQuery Connection::run(const QString& sql, const QVariantList& values) {
    // PostgreSQL prepares only queries, not BEGIN or CREATE: what binds no values runs as
    // it is.
    if (values.isEmpty()) {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            fail(QString::fromUtf8(words::kQueryFailed), reasonOf(query.lastError()));
        return query;
    }
    QSqlQuery query = prepare(sql);
    execute(query, values);
    return query;
}

void Connection::begin() {
    run(m_target.isServer() ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
}

void Connection::commit() {
    run(QStringLiteral("COMMIT"));
}

void Connection::rollback() noexcept {
    // The result is ignored, so that a caller in a catch block can rethrow the error that brought
    // it there.
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
}

} // namespace programmer::records
