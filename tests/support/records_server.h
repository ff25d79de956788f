#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// A PostgreSQL server of the test's own, made by scripts/records-server.sh in a temporary
// folder (its cluster owned by an unprivileged user, on a free port) and removed with the
// object, whatever the test did. url() is the stations' --records; environment() gives
// them the password through PGPASSFILE, never on a command line.
class RecordsServer {
public:
    RecordsServer() {
        if (m_dir.isValid() && script({QStringLiteral("start")}))
            m_url = QString::fromUtf8(m_output).trimmed();
    }
    ~RecordsServer() {
        if (m_dir.isValid())
            script({QStringLiteral("remove")});
    }
    RecordsServer(const RecordsServer&) = delete;
    RecordsServer& operator=(const RecordsServer&) = delete;

    bool isReady() const { return !m_url.isEmpty(); }
    QString errorString() const { return QString::fromUtf8(m_output); }
    QString url() const { return m_url; }
    QString passFile() const { return m_dir.filePath(QStringLiteral("pgpass")); }
    // The password of the stations' role, to make sure that nothing shows it.
    QByteArray password() const {
        QFile file(passFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().split(':').last()
                                              : QByteArray();
    }
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSFILE"), passFile());
        return env;
    }

    // Stops the server as a crash would (pg_ctl stop -m immediate), and starts it again.
    bool crash() { return script({QStringLiteral("stop"), QStringLiteral("immediate")}); }
    bool resume() { return script({QStringLiteral("resume")}); }

private:
    bool script(QStringList arguments) {
        arguments.insert(1, m_dir.path());
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(PROGRAMMER_RECORDS_SERVER_SCRIPT), arguments);
        const bool done = process.waitForFinished(120'000) &&
                          process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
        m_output = process.readAll();
        return done;
    }

    QTemporaryDir m_dir;
    QString m_url;
    QByteArray m_output;
};
