#pragma once

#include "db/Database.hpp"
#include "db/SeriesLoad.hpp"

namespace db {

// The subject loads of the series (SERIE_MODULO_DISCIPLINA): read per series, written as whole plans.
class SeriesLoadStore {
public:
    explicit SeriesLoadStore(QuerySource& connection)
        : m_connection(connection) {}

    // Every load of the series, whatever its period and year, by subject name.
    SeriesLoads loadsOf(int series);
    bool hasLoads(int series);

    // The database gives the new row its key (COD_CARGA).
    static void insert(Transaction& transaction, const SeriesLoad& load);
    // Rewrites the one row that holds exactly the values of stored; throws DbError when none does. A load given
    // another subject loses its teachers in every class.
    static void update(Transaction& transaction, const SeriesLoad& stored, const SeriesLoad& changed);
    // Deleting loads deletes their teachers in every class too.
    static void removeAll(Transaction& transaction, int series);
    // Deletes the one row that holds exactly the values of stored; throws DbError when none does.
    static void removeOne(Transaction& transaction, const SeriesLoad& stored);

private:
    QuerySource& m_connection;
};

} // namespace db
