#pragma once

#include <QString>

namespace programmer::records {

// An SQLite file as records keep it. Before SQLite opens it: a missing file is created empty
// (which SQLite takes as a new database) and readable by its owner only, its folder synced;
// an existing one must be a regular file that starts as an SQLite database does, so that a
// file of another kind is refused and never written over. Throws RecordsError (refused).
void prepareSqliteFile(const QString& path);

} // namespace programmer::records
