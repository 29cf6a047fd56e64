#include "schoolfile/ShiftCapacity.hpp"

#include <map>

#include "db/AvailabilityStore.hpp"
#include "db/Connection.hpp"

namespace db {

ShiftCapacity ShiftCapacity::read(QuerySource& connection) {
    const ResultSet counts = connection.query(
        QStringLiteral("SELECT COUNT(*) AS QTD, T.NOME FROM TURNO T, TURNO_HORARIO TH WHERE T.COD = TH.COD "
                       "GROUP BY T.NOME"));
    std::map<QString, int> slotCount;
    for (int row = 0; row < counts.size(); ++row)
        slotCount[counts.text(row, QStringLiteral("NOME"))] = counts.integer(row, QStringLiteral("QTD"));

    ShiftCapacity capacity;
    const ResultSet shifts = connection.query(QStringLiteral("SELECT * FROM TURNO ORDER BY NOME ASC"));
    for (int row = 0; row < shifts.size(); ++row) {
        int days = 0;
        for (const QString& day : dayColumns())
            days += shifts.text(row, day) == QLatin1String("S") ? 1 : 0;
        const QString name = shifts.text(row, QStringLiteral("NOME"));
        const int total = slotCount.count(name) ? of(slotCount[name], days) : 0;
        switch (shiftNamed(name).value_or(Shift(-1))) {
        case Shift::Morning:
            capacity.morning = total;
            break;
        case Shift::Afternoon:
            capacity.afternoon = total;
            break;
        case Shift::Night:
            capacity.night = total;
            break;
        }
    }
    return capacity;
}

} // namespace db
