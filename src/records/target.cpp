/*
 * Turns the text of a records target into a Target, choosing by its prefix between a PostgreSQL
 * URL and a file path. A URL is taken apart into host, port, user and database, and its query
 * becomes a list of quoted libpq options, completed with the defaults it did not set. Text that
 * fits neither form, or a URL that breaks a rule, ends in refuse, which throws. Nothing is opened
 * or connected here.
 */
#include "target.h"

#include "records_error.h"
#include "words/system_errors.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace programmer::records {
namespace {

// A server that does not answer must not hold a station: libpq gives up connecting after
// connect_timeout seconds, and a connection whose packets go unanswered after
// tcp_user_timeout milliseconds. A URL may set other values.
const QList<std::pair<QString, QString>> kDefaultOptions{
    {QStringLiteral("connect_timeout"), QStringLiteral("3")},
    {QStringLiteral("tcp_user_timeout"), QStringLiteral("10000")},
    {QStringLiteral("keepalives_idle"), QStringLiteral("10")},
    {QStringLiteral("keepalives_interval"), QStringLiteral("3")},
    {QStringLiteral("keepalives_count"), QStringLiteral("3")},
    {QStringLiteral("application_name"), QStringLiteral("programmer-cli")},
};

[[noreturn]] void refuse(const QString& text, const QString& why) {
    throw RecordsError(RecordsError::Kind::Refused,
                       QStringLiteral("--records «%1»: %2").arg(text, why));
}

// A libpq keyword value, quoted as its connection strings want.
QString quoted(QString value) {
    // Backslashes go first: done second, this would also double the ones added before quotes. For
    // example, a'b becomes 'a\'b'.
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

Target serverTarget(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // The URL is shown without its query: what a query holds is the operator's business.
    const QString shown = text.section(QLatin1Char('?'), 0, 0);
    if (!url.isValid())
        refuse(shown, QString::fromUtf8(words::kBadServerAddress).arg(url.errorString()));
    // The message keeps only what follows the last @, so the user name and password are not
    // echoed.
    if (!url.password().isEmpty())
        refuse(shown.section(QLatin1Char('@'), -1),
               QString::fromUtf8(words::kPasswordOnCommandLine));
    Target target;
    target.kind = Target::Kind::Postgres;
    target.host = url.host();
    // A URL without a port gives -1, the same value Target starts with.
    target.port = url.port(-1);
    target.user = url.userName();
    // Drops the path's leading slash: /shop gives shop, while /a/b gives a/b and is refused below
    // for its remaining slash.
    target.database = url.path().mid(1);
    target.shown = shown;
    if (target.database.isEmpty() || target.database.contains(QLatin1Char('/')))
        refuse(shown, QString::fromUtf8(words::kNoDatabaseNamed));
    QStringList options;
    QList<std::pair<QString, QString>> given = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto& [key, value] : given) {
        if (key == QLatin1String("password"))
            refuse(shown, QString::fromUtf8(words::kPasswordOnCommandLine));
        // Options are joined with semicolons further down, so one inside a value would split it in
        // two. Keys go in unquoted and are therefore limited to lowercase letters and underscores.
        if (key.isEmpty() || !key.contains(QRegularExpression(QStringLiteral("^[a-z_]+$"))) ||
            value.contains(QLatin1Char(';')))
            refuse(shown, QString::fromUtf8(words::kBadServerParameter).arg(key));
        options << key + QLatin1Char('=') + quoted(value);
    }
    // A default is added only when the URL does not name its key: with connect_timeout=10 in the
    // query, the 3 is left out and the other defaults still apply.
    for (const auto& option : kDefaultOptions) {
        const QString& key = option.first;
        const QString& value = option.second;
        const bool set = std::any_of(given.begin(), given.end(),
                                     [&](const auto& item) { return item.first == key; });
        if (!set)
            options << key + QLatin1Char('=') + quoted(value);
    }
    target.options = options.join(QLatin1Char(';'));
    return target;
}

} // namespace

Target parseTarget(const QString& text) {
    if (text.isEmpty())
        refuse(text, QString::fromUtf8(words::kNoRecordsTarget));
    if (text.startsWith(QLatin1String("postgresql://")) ||
        text.startsWith(QLatin1String("postgres://")))
        return serverTarget(text);
    // Without this check a URL of another scheme would fall through and be taken as a file path.
    if (text.contains(QLatin1String("://")))
        refuse(text.section(QLatin1Char('?'), 0, 0),
               QString::fromUtf8(words::kUnknownRecordsTarget));
    Target target;
    target.path = text;
    target.shown = text;
    return target;
}

} // namespace programmer::records
