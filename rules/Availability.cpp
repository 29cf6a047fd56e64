#include "rules/Availability.hpp"

#include "rules/Command.hpp"
#include "rules/Messages.hpp"

namespace rules {

Outcome Availability::saveMarks(int owner, db::Shift shift, const QList<QVariantList>& oldRows,
                                const QList<QVariantList>& newRows) {
    return writeInOneTransaction(
        m_database,
        [&](db::Transaction& transaction) {
            db::AvailabilityStore(m_database, m_table).saveMarks(transaction, owner, oldRows, newRows);
            if (m_table == db::AvailabilityTable::Series)
                db::AvailabilityStore::setSeriesShift(transaction, owner, shift);
        },
        Messages::saveFailed());
}

} // namespace rules
