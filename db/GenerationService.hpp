#pragma once

#include <functional>
#include <optional>

#include <QDateTime>
#include <QStringList>

#include "db/Database.hpp"
#include "generation/GenerationOptions.hpp"
#include "generation/Result.hpp"

namespace db {

// What a generation run reads before it starts and how its result is stored, shared by the menu commands and
// zavonte-cli.
class GenerationService {
public:
    explicit GenerationService(Database& database)
        : m_database(database) {}

    static QString modeName(generation::Mode mode);
    static std::optional<generation::Mode> parseMode(const QString& text);

    // Classes of the period and year whose series has at least one subject with a teacher.
    bool hasClassesToGenerate(int period, int year);
    // A timetable of the period and year is stored: the run's own record of it, or (for timetables stored before
    // that record was kept) its work list. The menu asks before overwriting only then.
    bool hasStoredTimetable(int period, int year);

    // When the stored timetable of the period and year was generated (GERACAO_GRADE.GERADA_EM); nothing when none
    // was. Hand edits leave it alone: it changes with each generation run only.
    std::optional<QDateTime> generatedAt(int period, int year);
    // The mode the stored timetable of the period and year was generated in; nothing when none was.
    std::optional<generation::Mode> generatedMode(int period, int year);

    // Carries out the engine's run: right where it is called (the default, as on the command line) or on a worker
    // thread while the caller's window stays responsive (the menu). Returns the run's result and passes on what
    // it throws.
    using EngineRunner = std::function<generation::Result(const std::function<generation::Result()>& run)>;

    // Reads the registries on this thread (the connection's own) and places every lesson it can, the engine run
    // by `runner`. Touches no table.
    generation::Result compute(int period, int year, const generation::GenerationOptions& options,
                               const EngineRunner& runner = {});
    // The school's rules that contradict each other or the registries (generation::ruleConflicts), one line each;
    // a generation starts only without any. Touches no table.
    QStringList ruleConflicts(int period, int year, generation::Mode mode);
    // The message that refuses a generation for them.
    static QString ruleConflictsText(const QStringList& conflicts);
    // Replaces the stored timetable of the period and year with the result, all at once. Throws DbError. After
    // this service's compute() of the same period and year, refuses (TimetableWriter::changedDuringRunText()) when
    // the timetable was edited or locked meanwhile, on this or any other connection.
    void store(const generation::Result& result, int period, int year, generation::Mode mode);

    // What the command line and the menu say alike: no class to generate; a lesson count while a run goes on;
    // a locked lesson that the registries no longer allow and that was generated again.
    static QString noClassesText();
    static QString lessonsPlacedText(int placed, int total);
    // "custo mínimo possível ≥ B", with "(ótima)" when the cost reaches it; empty without a bound.
    static QString costBoundText(int cost, std::optional<int> bound);
    // "máximo possível: N aulas alocadas" when the bound is below the lessons; empty otherwise.
    static QString lessonsBoundText(const generation::RunSummary& summary);
    static QString droppedLockText(const generation::DroppedLock& lock);

private:
    struct VersionRead {
        int period = 0;
        int year = 0;
        int version = 0;
    };
    Database& m_database;
    std::optional<VersionRead> m_versionRead; // by the last compute()
};

} // namespace db
