#pragma once

namespace programmer::records {

class Connection;

// The version of the records' tables that this program writes.
constexpr int kSchemaVersion = 3;

// Brings the database to `version` inside one transaction (held against other stations
// doing the same): a new database gets the tables, an older schema is upgraded in place step
// by step. A newer schema, or tables that are not ours in an SQLite file, throw RecordsError
// (refused) and change nothing. `version` below kSchemaVersion makes an older database, for
// tests of the upgrade.
void prepareSchema(Connection& connection, int version = kSchemaVersion);

} // namespace programmer::records
