#pragma once

#include <optional>

#include "db/Database.hpp"
#include "generation/Mode.hpp"
#include "generation/Result.hpp"
#include "generation/TimetableEditor.hpp"

namespace db {

// A stored timetable as hand edits need it: the registries, the mode it was generated in, its lesson cells (with
// their rooms) and pending reasons, and its version (GERACAO_GRADE.VERSAO) at the moment it was read.
struct StoredTimetable {
    generation::Snapshot snapshot;
    generation::Mode mode = generation::Mode::Geminada;
    int version = 0;
    std::vector<generation::StoredCell> cells;
    std::vector<generation::StoredReason> reasons;
};

// Another user generated or edited the timetable since it was read.
class ConcurrentEditError : public DbError {
public:
    ConcurrentEditError()
        : DbError(QStringLiteral("A grade foi gerada ou alterada por outro usuário depois de aberta. A edição não "
                                 "foi gravada; a grade será recarregada.")) {}
};

// Reads and stores hand edits of the timetable of one period and year.
class TimetableEditStore {
public:
    explicit TimetableEditStore(Database& database)
        : m_database(database) {}

    // Nothing when the period and year have no generated timetable. Throws DbError.
    std::optional<StoredTimetable> load(int period, int year);
    // Replaces the stored tables (work list, class and teacher grids, teacher hours, report tables, locks) with the
    // edited timetable in one transaction, when the stored version is still `version`; returns the new version.
    // Throws ConcurrentEditError when it is not (nothing is written), DbError on any other failure (nothing is
    // written either).
    // `stored`, when given, is the result those tables hold at `version` (the one this store wrote last): only the
    // rows that differ from it are rewritten.
    int store(const generation::Result& result, int period, int year, int version,
              const generation::Result* stored = nullptr);

private:
    Database& m_database;
};

} // namespace db
