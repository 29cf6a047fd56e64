#include "generation/LockedLessons.hpp"

#include <algorithm>
#include <gtest/gtest.h>

#include "SchoolFixture.hpp"
#include "SyntheticSchool.hpp"

namespace generation::testing {
namespace {

SyntheticSchoolSize smallSchool() {
    SyntheticSchoolSize size;
    size.classes = 6;
    size.teachers = 10;
    size.seed = 3;
    return size;
}

std::vector<CellRef> sorted(std::vector<CellRef> cells) {
    std::sort(cells.begin(), cells.end(),
              [](CellRef a, CellRef b) { return a.day != b.day ? a.day < b.day : a.row < b.row; });
    return cells;
}

// A lock on the last place the item may take on an empty timetable: the run left to itself seldom puts it there.
LockedLesson unlikelyLock(const TimetableState& state, int item, Mode mode) {
    std::vector<CellRef> cells;
    if (mode == Mode::Distribuida) {
        // One single lesson per school day from the last one back, as many days as lessons.
        const auto blocks = state.enumerateBlocks(item, 1, Scope::Empty);
        std::vector<int> days;
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
            if (std::find(days.begin(), days.end(), it->front().day) != days.end())
                continue;
            if (static_cast<int>(cells.size()) == state.item(item).qtdAula)
                break;
            days.push_back(it->front().day);
            cells.push_back(it->front());
        }
    } else {
        cells = state.enumeratePlacements(item, mode, Scope::Empty).back();
    }
    const ClassGrid& grid = state.grid(state.item(item).grid);
    LockedLesson lock{
        state.source().turmas[grid.turma].cod, state.item(item).codDisciplina, state.item(item).codProf, {}};
    for (const CellRef cell : cells)
        lock.cells.push_back({cell.day, grid.horarios[cell.row]});
    return lock;
}

class LocksSurvive : public ::testing::TestWithParam<Mode> {};

// Locked lessons stay exactly where they were locked through every pass and the search, the rest of the timetable
// is sound around them, and the result keeps the locks for the next run.
TEST_P(LocksSurvive, RegenerationKeepsLockedCells) {
    const Mode mode = GetParam();
    Snapshot snapshot = makeSyntheticSchool(smallSchool());
    std::vector<LockedLesson> locks;
    {
        TimetableState empty(snapshot);
        for (const ClassGrid& grid : empty.grids()) {
            // One item of every class, the class's biggest subject: the one the passes place first.
            const int item = grid.items.front();
            if (static_cast<int>(locks.size()) < 4)
                locks.push_back(unlikelyLock(empty, item, mode));
        }
    }
    const Result free = generate(snapshot, mode);
    snapshot.fixadas = locks;
    GenerationOptions options;
    options.mode = mode;
    Generator generator(snapshot, options);
    const Result result = generator.run();
    EXPECT_TRUE(TimetableChecker(snapshot, mode).check(result).empty());
    EXPECT_TRUE(result.fixacoesDescartadas.empty());
    EXPECT_EQ(result.fixadas.size(), locks.size());
    bool differs = false;
    for (const LockedLesson& lock : locks) {
        const int item = findItem(generator.state(), lock.codTurma, lock.codDisciplina);
        ASSERT_GE(item, 0);
        std::vector<CellRef> cells;
        ASSERT_TRUE(cellsOfLock(generator.state(), item, lock, cells));
        EXPECT_EQ(sorted(generator.state().item(item).cells), sorted(cells));
        EXPECT_TRUE(generator.state().item(item).fixed);
        const std::string& turma =
            generator.state().source().turmas[generator.state().grid(generator.state().item(item).grid).turma].nome;
        differs = differs || cellsOf(free, turma, generator.state().item(item).disciplina) !=
                                 cellsOf(result, turma, generator.state().item(item).disciplina);
        EXPECT_NE(std::find(result.fixadas.begin(), result.fixadas.end(), lock), result.fixadas.end());
    }
    EXPECT_TRUE(differs) << "the locks should be where a free run would not put them";
}

INSTANTIATE_TEST_SUITE_P(EveryMode, LocksSurvive,
                         ::testing::Values(Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida));

// A lock of one block of a subject (what F locks in DISTRIBUÍDA) keeps that block where it is; the subject's other
// lessons are placed around it, and the lock stays a lock of that block alone.
TEST(LocksSurvive, OneBlockOfASubject) {
    Snapshot snapshot = makeSyntheticSchool(smallSchool());
    LockedLesson lock;
    {
        TimetableState empty(snapshot);
        for (int candidate : empty.grid(0).items)
            if (empty.item(candidate).qtdAula >= 3 && lock.cells.empty())
                lock = unlikelyLock(empty, candidate, Mode::Distribuida);
    }
    ASSERT_FALSE(lock.cells.empty());
    lock.cells.resize(1);
    snapshot.fixadas = {lock};
    GenerationOptions options;
    options.mode = Mode::Distribuida;
    Generator generator(snapshot, options);
    const Result result = generator.run();
    EXPECT_TRUE(TimetableChecker(snapshot, Mode::Distribuida).check(result).empty());
    EXPECT_TRUE(result.fixacoesDescartadas.empty());
    EXPECT_EQ(result.fixadas, std::vector<LockedLesson>{lock});
    const int item = findItem(generator.state(), lock.codTurma, lock.codDisciplina);
    ASSERT_GE(item, 0);
    std::vector<CellRef> cells;
    ASSERT_TRUE(cellsOfLock(generator.state(), item, lock, cells));
    const WorkItem& placed = generator.state().item(item);
    ASSERT_TRUE(placed.placed);
    EXPECT_EQ(static_cast<int>(placed.cells.size()), placed.qtdAula);
    EXPECT_NE(std::find(placed.cells.begin(), placed.cells.end(), cells.front()), placed.cells.end());
}

// A lock that the registries or the mode no longer allow is dropped with its reason, never half kept.
TEST(LocksDropped, ChangedRegistriesAreReported) {
    const Snapshot base = makeSyntheticSchool(smallSchool());
    TimetableState empty(base);
    const int item = empty.grid(0).items.front();
    const LockedLesson lock = unlikelyLock(empty, item, Mode::Geminada);
    const int otherTeacher = base.professores.back().cod;

    struct Case {
        const char* name;
        std::function<void(Snapshot&, LockedLesson&)> change;
        Mode mode;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"teacher replaced", [&](Snapshot&, LockedLesson& l) { l.codProf = otherTeacher; }, Mode::Geminada,
         "o professor da disciplina foi trocado"},
        {"slot removed", [](Snapshot&, LockedLesson& l) { l.cells.front().horario = "06:00 - 06:50"; }, Mode::Geminada,
         "um horário da aula não existe mais no turno"},
        {"lesson count", [](Snapshot&, LockedLesson& l) { l.cells.push_back(l.cells.front()); }, Mode::Geminada,
         "a quantidade de aulas da disciplina mudou"},
        {"class gone", [](Snapshot&, LockedLesson& l) { l.codTurma = 99999; }, Mode::Geminada,
         "a turma não faz mais parte da grade"},
        {"shape of another mode",
         [&](Snapshot&, LockedLesson& l) {
             // A Monday/Wednesday pair of NÃO GEMINADA is no block of one day.
             const std::vector<CellRef> pair = empty.enumeratePlacements(item, Mode::NaoGeminada, Scope::Empty).front();
             const ClassGrid& grid = empty.grid(0);
             l.cells.clear();
             for (const CellRef cell : pair)
                 l.cells.push_back({cell.day, grid.horarios[cell.row]});
         },
         Mode::Geminada, "fora do formato GEMINADA: as aulas formam um bloco de horários seguidos num dia"},
        {"teacher now unavailable",
         [](Snapshot& s, LockedLesson& l) {
             for (TeacherInfo& teacher : s.professores) {
                 if (teacher.cod != l.codProf)
                     continue;
                 for (AvailabilityRow& row : teacher.horariosInviaveis)
                     for (int day = 0; day < kDayCount; ++day)
                         if (row.horario[day] == l.cells.front().horario && day == l.cells.front().day)
                             row.check[day] = "S";
             }
         },
         Mode::Geminada, "professor indisponível neste horário"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Snapshot snapshot = base;
        LockedLesson changed = lock;
        c.change(snapshot, changed);
        snapshot.fixadas = {changed};
        GenerationOptions options;
        options.mode = c.mode;
        Generator generator(snapshot, options);
        const Result result = generator.run();
        ASSERT_EQ(result.fixacoesDescartadas.size(), 1u);
        EXPECT_EQ(result.fixacoesDescartadas.front().motivo, c.reason);
        EXPECT_TRUE(result.fixadas.empty());
        EXPECT_TRUE(TimetableChecker(snapshot, c.mode).check(result).empty());
    }
}

} // namespace
} // namespace generation::testing
