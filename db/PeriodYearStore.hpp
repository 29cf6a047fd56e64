#pragma once

#include <optional>

#include "db/Database.hpp"

namespace db {

struct StoredPeriod {
    QString period;
    QString year;
};

// The PERIODO_ANO rows: the period and year in use.
class PeriodYearStore {
public:
    explicit PeriodYearStore(Database& database)
        : m_database(database) {}

    // The first row whose PADRAO is "S", else the first row; nothing for an empty table.
    std::optional<StoredPeriod> current();
    // "UPDATE PERIODO_ANO SET PADRAO = 'N'" in a transaction of its own. Throws DbError.
    void clearDefault();
    // Every row receives the period, the year and PADRAO "S". Throws DbError.
    void storeDefault(const QString& period, const QString& year);
    // The same inside a transaction of the caller's.
    static void storeDefault(Transaction& transaction, const QString& period, const QString& year);

private:
    Database& m_database;
};

} // namespace db
