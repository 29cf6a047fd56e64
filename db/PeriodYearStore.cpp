#include "db/PeriodYearStore.hpp"

namespace db {

std::optional<StoredPeriod> PeriodYearStore::current() {
    const ResultSet rows = m_database.connection().query(QStringLiteral("SELECT * FROM PERIODO_ANO"));
    if (rows.isEmpty())
        return std::nullopt;
    int chosen = 0;
    for (int row = 0; row < rows.size(); ++row) {
        if (rows.text(row, QStringLiteral("PADRAO")) == QLatin1String("S")) {
            chosen = row;
            break;
        }
    }
    return StoredPeriod{rows.text(chosen, QStringLiteral("PERIODO")), rows.text(chosen, QStringLiteral("ANO"))};
}

void PeriodYearStore::clearDefault() {
    m_database.inTransaction(
        [](Transaction& transaction) { transaction.execute(QStringLiteral("UPDATE PERIODO_ANO SET PADRAO = 'N'")); });
}

void PeriodYearStore::storeDefault(const QString& period, const QString& year) {
    m_database.inTransaction([&](Transaction& transaction) { storeDefault(transaction, period, year); });
}

void PeriodYearStore::storeDefault(Transaction& transaction, const QString& period, const QString& year) {
    transaction.execute(QStringLiteral("UPDATE PERIODO_ANO SET PADRAO = 'S', PERIODO = ?, ANO = ?"), {period, year});
}

} // namespace db
