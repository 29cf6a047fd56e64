#include "generation/TimetableEditor.hpp"

#include <gtest/gtest.h>
#include <random>

#include "SchoolFixture.hpp"
#include "SyntheticSchool.hpp"

namespace generation::testing {
namespace {

const std::vector<std::string> kSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40"};

// What the storage keeps of a timetable: the lesson cells of the class grids and the pending reasons.
std::vector<StoredCell> storedCellsOf(const Snapshot& snapshot, const Result& result) {
    std::vector<StoredCell> cells;
    int turma = 0;
    for (const ClassGridRow& row : timetableRows(result).cabecalho) {
        if (row.horario == kHeaderHorario) {
            for (const ClassInfo& info : snapshot.turmas)
                if (info.nome == row.nivelCurso)
                    turma = info.cod;
            continue;
        }
        for (int day = 0; day < kDayCount; ++day)
            if (row.codDisc[day])
                cells.push_back({turma, day, row.horario, *row.codDisc[day], row.codProf[day].value_or(0)});
    }
    return cells;
}

std::vector<StoredReason> storedReasonsOf(const Result& result) {
    std::vector<StoredReason> reasons;
    for (const WorkItemRow& row : timetableRows(result).gerarHorarios)
        if (!row.motivo.empty())
            reasons.push_back({row.cod, row.codDisciplina, row.motivo});
    return reasons;
}

void expectSound(const Snapshot& snapshot, Mode mode, const TimetableEditor& editor) {
    for (const std::string& problem : TimetableChecker(snapshot, mode).check(editor.buildResult()))
        ADD_FAILURE() << problem;
}

// Two classes of one morning shift (four slots, Monday to Friday). T2 has no lesson on Friday's last slot; CARLA
// cannot teach on Tuesday's first slot; GEO is tied to Thursday's first slot.
struct SmallSchool {
    Snapshot snapshot;
    int t1 = 0, t2 = 0;
    int mat = 0, por = 0, his = 0, geo = 0, art = 0;

    SmallSchool() {
        SchoolBuilder school;
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kSlots);
        mat = school.subject("MATEMATICA", "MAT");
        por = school.subject("PORTUGUES", "POR");
        his = school.subject("HISTORIA", "HIS");
        geo = school.subject("GEOGRAFIA", "GEO");
        art = school.subject("ARTES", "ART");
        school.tie(geo, "MATUTINO", Quinta, kSlots[0]);
        const int ana = school.teacher("ANA MARIA SOUZA");
        const int beto = school.teacher("BETO LIMA");
        const int carla = school.teacher("CARLA DIAS");
        const int dani = school.teacher("DANI REIS");
        school.unavailable(carla, "MATUTINO", Terca, kSlots[0]);
        const int a = school.series("1 ANO", "MATUTINO");
        const int b = school.series("2 ANO", "MATUTINO");
        school.unmarkSeries(b, Sexta, kSlots[3]);
        school.load(a, mat, 2, ana);
        school.load(a, por, 1, beto);
        school.load(a, his, 1, carla);
        school.load(a, geo, 1, dani);
        school.load(a, art, 1, dani);
        school.load(b, mat, 1, ana);
        school.load(b, por, 1, beto);
        t1 = school.schoolClass("T1", a);
        t2 = school.schoolClass("T2", b);
        snapshot = school.get();
    }

    // T1: MAT Monday 1-2, POR Tuesday 1, HIS Wednesday 1, GEO Thursday 1, ART pending. T2: MAT Monday 3, POR
    // Wednesday 2.
    std::vector<StoredCell> cells() const {
        return {{t1, Segunda, kSlots[0], mat, 1}, {t1, Segunda, kSlots[1], mat, 1}, {t1, Terca, kSlots[0], por, 2},
                {t1, Quarta, kSlots[0], his, 3},  {t1, Quinta, kSlots[0], geo, 4},  {t2, Segunda, kSlots[2], mat, 1},
                {t2, Quarta, kSlots[1], por, 2}};
    }
};

CellRef at(int slot, int day) {
    return {slot, day};
}

TEST(TimetableEditor, LoadsTheStoredTimetable) {
    const SmallSchool school;
    TimetableEditor editor(school.snapshot, Mode::Geminada, school.cells(), {{school.t1, school.art, "sem espaço"}});
    EXPECT_TRUE(editor.loadProblems().empty());
    expectSound(school.snapshot, Mode::Geminada, editor);
    const int g1 = editor.gridOfClass(school.t1);
    const int art = editor.itemOfSubject(g1, school.art);
    EXPECT_FALSE(editor.state().item(art).placed);
    EXPECT_EQ(editor.reason(art), "sem espaço");
    const auto lesson = editor.lessonAt(g1, at(1, Segunda));
    ASSERT_TRUE(lesson);
    EXPECT_EQ(lesson->cells.size(), 2u);
    EXPECT_EQ(lesson->anchor, at(0, Segunda));
}

// Every verdict of a held lesson, each kind of refusal with the pending list's words.
TEST(TimetableEditor, VerdictsNameTheRuleBroken) {
    const SmallSchool school;
    struct Case {
        const char* name;
        int turma;
        int subject;
        CellRef target;
        Verdict kind;
        std::string motivo;
    };
    const std::vector<Case> cases = {
        {"free cell", school.t1, school.por, at(1, Terca), Verdict::Free, ""},
        {"same place", school.t1, school.por, at(0, Terca), Verdict::Same, ""},
        {"teacher busy", school.t1, school.por, at(1, Quarta), Verdict::Refused, "professor já ocupado na turma T2"},
        {"teacher unavailable", school.t1, school.his, at(0, Terca), Verdict::Refused,
         "professor indisponível neste horário"},
        {"not a school slot", school.t2, school.por, at(3, Sexta), Verdict::Refused, "horário não letivo da série"},
        {"tied subject", school.t1, school.geo, at(0, Sexta), Verdict::Refused, "horário não marcado da disciplina"},
        {"past the grid", school.t1, school.mat, at(3, Terca), Verdict::Refused,
         "a aula não cabe na grade a partir deste horário"},
        {"swap", school.t1, school.por, at(0, Segunda), Verdict::Swap, "troca com MAT"},
        {"displace", school.t1, school.por, at(0, Quarta), Verdict::Displace,
         "sem troca possível: HIS irá para as pendentes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimetableEditor editor(school.snapshot, Mode::Geminada, school.cells(), {});
        const int grid = editor.gridOfClass(c.turma);
        const int item = editor.itemOfSubject(grid, c.subject);
        const auto lesson = editor.lessonAt(grid, editor.state().item(item).cells.front());
        ASSERT_TRUE(lesson);
        const Result before = editor.buildResult();
        const CellVerdict verdict = editor.moveVerdict(*lesson, c.target);
        EXPECT_EQ(verdict.kind, c.kind);
        EXPECT_EQ(verdict.motivo, c.motivo);
        // Asking changes nothing.
        EXPECT_EQ(timetableRows(editor.buildResult()).cabecalho.size(), timetableRows(before).cabecalho.size());
        EXPECT_EQ(storedCellsOf(school.snapshot, editor.buildResult()).size(),
                  storedCellsOf(school.snapshot, before).size());
        const EditOutcome moved = editor.move(*lesson, c.target);
        EXPECT_EQ(moved.accepted, c.kind == Verdict::Free || c.kind == Verdict::Swap);
        if (!moved.accepted && c.kind != Verdict::Same) {
            EXPECT_EQ(moved.motivo, c.motivo);
        }
        expectSound(school.snapshot, Mode::Geminada, editor);
    }
}

TEST(TimetableEditor, ShapeOfTheModeAndLocksRefuse) {
    const SmallSchool school;
    // NÃO GEMINADA: T1's MAT as a Monday/Wednesday pair on the last slot; single lessons start a pair's days.
    const std::vector<StoredCell> cells = {
        {school.t1, Segunda, kSlots[3], school.mat, 1}, {school.t1, Quarta, kSlots[3], school.mat, 1},
        {school.t1, Terca, kSlots[0], school.por, 2},   {school.t1, Segunda, kSlots[0], school.his, 3},
        {school.t2, Segunda, kSlots[2], school.mat, 1}, {school.t2, Terca, kSlots[1], school.por, 2}};
    TimetableEditor editor(school.snapshot, Mode::NaoGeminada, cells, {});
    ASSERT_TRUE(editor.loadProblems().empty()) << editor.loadProblems().front();
    const int g1 = editor.gridOfClass(school.t1);
    const auto pair = editor.lessonAt(g1, at(3, Quarta));
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->cells.size(), 2u);
    EXPECT_EQ(editor.moveVerdict(*pair, at(2, Quarta)).motivo,
              "fora do formato NÃO GEMINADA: pares segunda/quarta ou terça/quinta, blocos só de sexta a domingo");
    EXPECT_EQ(editor.moveVerdict(*pair, at(3, Terca)).kind, Verdict::Free); // Tuesday/Thursday

    const int his = editor.itemOfSubject(g1, school.his);
    ASSERT_TRUE(editor.lock(his, true).accepted);
    const auto por = editor.lessonAt(g1, at(0, Terca));
    EXPECT_EQ(editor.moveVerdict(*por, at(0, Segunda)).motivo, "ocupada por aula fixada de HIS");
    const auto held = editor.lessonAt(g1, at(0, Segunda));
    EXPECT_EQ(editor.moveVerdict(*held, at(1, Segunda)).motivo, "aula fixada: libere-a antes de movê-la");
    EXPECT_EQ(editor.remove(his).motivo, "aula fixada: libere-a antes de retirá-la");
    EXPECT_FALSE(editor.swap(*por, *held).accepted);
    ASSERT_TRUE(editor.lock(his, false).accepted);
    EXPECT_EQ(editor.moveVerdict(*held, at(1, Segunda)).kind, Verdict::Free);
}

TEST(TimetableEditor, SwapDisplaceRemovePlace) {
    const SmallSchool school;
    TimetableEditor editor(school.snapshot, Mode::Geminada, school.cells(), {});
    const int g1 = editor.gridOfClass(school.t1);
    const int por = editor.itemOfSubject(g1, school.por);
    const int his = editor.itemOfSubject(g1, school.his);
    const int mat = editor.itemOfSubject(g1, school.mat);

    // Displacing needs the user's yes (HIS cannot take POR's Tuesday); then HIS is pending, removed by hand.
    const auto held = editor.lessonAt(g1, at(0, Terca));
    EXPECT_FALSE(editor.move(*held, at(0, Quarta)).accepted);
    ASSERT_TRUE(editor.move(*held, at(0, Quarta), true).accepted);
    EXPECT_FALSE(editor.state().item(his).placed);
    EXPECT_EQ(editor.reason(his), TimetableEditor::kRemovedReason);
    expectSound(school.snapshot, Mode::Geminada, editor);

    // Swap: POR takes MAT's Monday, MAT the Wednesday block from POR's slot down.
    ASSERT_TRUE(editor.swap(*editor.lessonAt(g1, at(0, Quarta)), *editor.lessonAt(g1, at(1, Segunda))).accepted);
    EXPECT_EQ(editor.state().item(por).cells, (std::vector<CellRef>{at(0, Segunda)}));
    EXPECT_EQ(editor.state().item(mat).cells.size(), 2u);
    EXPECT_EQ(editor.state().grid(g1).cell(1, Quarta), mat);
    expectSound(school.snapshot, Mode::Geminada, editor);
    // A swap that breaks a rule: GEO is tied to Thursday.
    EXPECT_EQ(editor.swap(*editor.lessonAt(g1, at(0, Segunda)), *editor.lessonAt(g1, at(0, Quinta))).motivo,
              "horário não marcado da disciplina");

    ASSERT_TRUE(editor.remove(por).accepted);
    EXPECT_EQ(editor.reason(por), "retirada manualmente");
    const Result removed = editor.buildResult();
    const TimetableItem* row = itemOf(removed, "T1", "PORTUGUES");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->placed);
    EXPECT_EQ(row->motivo, "retirada manualmente");
    EXPECT_EQ(editor.remove(por).motivo, "a disciplina não está na grade");

    // Placing a pending item: only where every rule holds.
    const int g2 = editor.gridOfClass(school.t2);
    const int mat2 = editor.itemOfSubject(g2, school.mat);
    ASSERT_TRUE(editor.remove(mat2).accepted);
    EXPECT_EQ(editor.placeVerdict(mat2, at(0, Quarta)).motivo, "professor já ocupado na turma T1");
    EXPECT_EQ(editor.placeVerdict(por, at(0, Quarta)).motivo, "célula ocupada por MAT");
    EXPECT_EQ(editor.place(his, at(0, Terca)).motivo, "professor indisponível neste horário");
    ASSERT_TRUE(editor.place(por, at(2, Sexta)).accepted);
    EXPECT_TRUE(editor.reason(por).empty());
    EXPECT_EQ(editor.place(por, at(3, Sexta)).motivo, "a disciplina já está na grade");
    expectSound(school.snapshot, Mode::Geminada, editor);
    const std::vector<CellVerdict> verdicts = editor.placeVerdicts(his);
    EXPECT_EQ(verdicts[0 * kDayCount + Terca].kind, Verdict::Refused);
    EXPECT_EQ(verdicts[1 * kDayCount + Quarta].kind, Verdict::Refused); // MAT is there
    EXPECT_EQ(verdicts[2 * kDayCount + Terca].kind, Verdict::Free);
}

TEST(TimetableEditor, UndoRedoAndClassLocks) {
    const SmallSchool school;
    TimetableEditor editor(school.snapshot, Mode::Geminada, school.cells(), {});
    const Result opened = editor.buildResult();
    const int g1 = editor.gridOfClass(school.t1);
    ASSERT_TRUE(editor.move(*editor.lessonAt(g1, at(0, Terca)), at(2, Terca)).accepted);
    ASSERT_TRUE(editor.remove(editor.itemOfSubject(g1, school.his)).accepted);
    ASSERT_TRUE(editor.lockClass(g1, true).accepted);
    EXPECT_EQ(editor.buildResult().fixadas.size(), 3u); // MAT, POR, GEO
    // The screen's rows mark the locked lessons, and only them; the printed sheets (for students and teachers) do
    // not.
    int marked = 0;
    for (const ClassGridRow& row : timetableRows(editor.buildResult()).cabecalho)
        for (int day = 0; day < kDayCount; ++day)
            marked += row.fixa[day] ? 1 : 0;
    EXPECT_EQ(marked, 4);
    for (const PrintRow& row : timetableRows(editor.buildResult()).cabecalhoRel)
        for (const std::string& cell : row.dias)
            EXPECT_EQ(cell.find("(fixa)"), std::string::npos) << cell;
    EXPECT_FALSE(editor.lockClass(g1, true).accepted);
    const Result edited = editor.buildResult();

    while (editor.canUndo())
        ASSERT_TRUE(editor.undo());
    EXPECT_EQ(storedCellsOf(school.snapshot, editor.buildResult()).size(),
              storedCellsOf(school.snapshot, opened).size());
    EXPECT_EQ(timetableRows(editor.buildResult()).cabecalho.size(), timetableRows(opened).cabecalho.size());
    for (std::size_t r = 0; r < timetableRows(opened).cabecalho.size(); ++r)
        EXPECT_EQ(timetableRows(editor.buildResult()).cabecalho[r].dias, timetableRows(opened).cabecalho[r].dias);
    EXPECT_TRUE(editor.buildResult().fixadas.empty());
    EXPECT_FALSE(editor.undo());

    while (editor.canRedo())
        ASSERT_TRUE(editor.redo());
    for (std::size_t r = 0; r < timetableRows(edited).cabecalho.size(); ++r)
        EXPECT_EQ(timetableRows(editor.buildResult()).cabecalho[r].dias, timetableRows(edited).cabecalho[r].dias);
    EXPECT_EQ(editor.buildResult().fixadas, edited.fixadas);
    ASSERT_TRUE(editor.lockClass(g1, false).accepted);
    EXPECT_TRUE(editor.buildResult().fixadas.empty());
    // A new edit after an undo drops the redo history.
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.lock(editor.itemOfSubject(g1, school.mat), false).accepted);
    EXPECT_FALSE(editor.canRedo());
}

// In DISTRIBUÍDA the held lesson is one day's block: locking it locks that block only, and the subject's other
// lessons stay free to move; the lock is kept (and read back) as that block's cells. "Fixar todas da turma" still
// locks every lesson.
TEST(TimetableEditor, LockingHoldsOnlyTheHeldBlock) {
    SmallSchool school;
    std::vector<StoredCell> cells = school.cells();
    cells[1] = {school.t1, Quarta, kSlots[2], school.mat, 1}; // MAT: Monday's first slot and Wednesday's third
    TimetableEditor editor(school.snapshot, Mode::Distribuida, cells, {});
    ASSERT_TRUE(editor.loadProblems().empty()) << editor.loadProblems().front();
    const int g1 = editor.gridOfClass(school.t1);
    const int mat = editor.itemOfSubject(g1, school.mat);
    ASSERT_TRUE(editor.lock(*editor.lessonAt(g1, at(0, Segunda)), true).accepted);
    EXPECT_TRUE(editor.isLocked(*editor.lessonAt(g1, at(0, Segunda))));
    EXPECT_FALSE(editor.isLocked(*editor.lessonAt(g1, at(2, Quarta))));
    EXPECT_FALSE(editor.state().item(mat).fixed);
    EXPECT_EQ(editor.moveVerdict(*editor.lessonAt(g1, at(0, Segunda)), at(1, Segunda)).motivo,
              "aula fixada: libere-a antes de movê-la");
    EXPECT_EQ(editor.remove(mat).motivo, "aula fixada: libere-a antes de retirá-la");
    ASSERT_TRUE(editor.move(*editor.lessonAt(g1, at(2, Quarta)), at(3, Quarta)).accepted);
    expectSound(school.snapshot, Mode::Distribuida, editor);
    const Result result = editor.buildResult();
    ASSERT_EQ(result.fixadas.size(), 1u);
    EXPECT_EQ(result.fixadas[0].cells, (std::vector<LockedLesson::Cell>{{Segunda, kSlots[0]}}));
    int marked = 0;
    for (const ClassGridRow& row : timetableRows(result).cabecalho)
        for (int day = 0; day < kDayCount; ++day)
            marked += row.fixa[day] ? 1 : 0;
    EXPECT_EQ(marked, 1);

    // Opened again, the same block is locked and only it.
    school.snapshot.fixadas = result.fixadas;
    TimetableEditor reopened(school.snapshot, Mode::Distribuida, storedCellsOf(school.snapshot, result), {});
    ASSERT_TRUE(reopened.loadProblems().empty()) << reopened.loadProblems().front();
    EXPECT_TRUE(reopened.isLocked(*reopened.lessonAt(g1, at(0, Segunda))));
    EXPECT_FALSE(reopened.isLocked(*reopened.lessonAt(g1, at(3, Quarta))));

    ASSERT_TRUE(editor.lockClass(g1, true).accepted);
    EXPECT_TRUE(editor.isLocked(*editor.lessonAt(g1, at(3, Quarta))));
    EXPECT_TRUE(editor.state().item(mat).fixed);
    ASSERT_TRUE(editor.undo());
    EXPECT_FALSE(editor.isLocked(*editor.lessonAt(g1, at(3, Quarta))));
    EXPECT_TRUE(editor.isLocked(*editor.lessonAt(g1, at(0, Segunda))));
    EXPECT_EQ(editor.lock(*editor.lessonAt(g1, at(3, Quarta)), false).motivo, "a aula não está fixada");
    ASSERT_TRUE(editor.lock(*editor.lessonAt(g1, at(0, Segunda)), false).accepted);
    EXPECT_TRUE(editor.buildResult().fixadas.empty());
}

// Placed by hand in DISTRIBUÍDA from the slot before the break (08:40), three lessons: unless the school lets a
// double cross the break, the 08:40 lesson stays single that day and the double goes where it is one.
TEST(TimetableEditor, PlacingByHandFollowsTheDoubleAcrossTheBreakSetting) {
    for (const bool across : {false, true}) {
        SCOPED_TRACE(across ? "across the break" : "not across the break");
        SchoolBuilder school;
        school.shift("MATUTINO", {Segunda, Terca, Quarta, Quinta, Sexta}, kSlots);
        const int mat = school.subject("MATEMATICA", "MAT");
        const int series = school.series("1 ANO", "MATUTINO");
        school.load(series, mat, 3, school.teacher("ANA"));
        const int t1 = school.schoolClass("T1", series);
        Snapshot snapshot = school.get();
        snapshot.pesos.duplaAtravessaIntervalo = across;
        TimetableEditor editor(snapshot, Mode::Distribuida, {}, {});
        const int g1 = editor.gridOfClass(t1);
        const int item = editor.itemOfSubject(g1, mat);
        ASSERT_TRUE(editor.place(item, at(2, Segunda)).accepted);
        const std::vector<CellRef> expected = across
                                                  ? std::vector<CellRef>{at(2, Segunda), at(3, Segunda), at(0, Terca)}
                                                  : std::vector<CellRef>{at(2, Segunda), at(0, Terca), at(1, Terca)};
        std::vector<CellRef> placed = editor.state().item(item).cells;
        std::sort(placed.begin(), placed.end(),
                  [](CellRef a, CellRef b) { return a.day != b.day ? a.day < b.day : a.row < b.row; });
        EXPECT_EQ(placed, expected);
        expectSound(snapshot, Mode::Distribuida, editor);
    }
}

TEST(TimetableEditor, StoredLessonsTheRegistriesNoLongerAllowArePending) {
    SmallSchool school;
    // CARLA became unavailable where her lesson is, and the GEO lesson names another teacher.
    for (AvailabilityRow& row : school.snapshot.professores[2].horariosInviaveis)
        if (row.horario[Quarta] == kSlots[0])
            row.check[Quarta] = "S";
    std::vector<StoredCell> cells = school.cells();
    cells[4].codProf = 2;
    TimetableEditor editor(school.snapshot, Mode::Geminada, cells, {});
    ASSERT_EQ(editor.loadProblems().size(), 2u);
    const int g1 = editor.gridOfClass(school.t1);
    EXPECT_FALSE(editor.state().item(editor.itemOfSubject(g1, school.his)).placed);
    EXPECT_FALSE(editor.state().item(editor.itemOfSubject(g1, school.geo)).placed);
    expectSound(school.snapshot, Mode::Geminada, editor);
}

// Random edits on a generated school, in every mode: the checker accepts every timetable the editor accepts, the
// verdict shown beforehand is what the edit does, and undoing everything gives back the generated timetable.
class RandomEdits : public ::testing::TestWithParam<Mode> {};

TEST_P(RandomEdits, CheckerAcceptsEveryAcceptedEdit) {
    const Mode mode = GetParam();
    SyntheticSchoolSize size;
    size.classes = 8;
    size.teachers = 12;
    size.seed = 11;
    const Snapshot snapshot = makeSyntheticSchool(size);
    const Result generated = generate(snapshot, mode);
    TimetableEditor editor(snapshot, mode, storedCellsOf(snapshot, generated), storedReasonsOf(generated));
    ASSERT_TRUE(editor.loadProblems().empty());
    std::mt19937 random(5);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    int accepted = 0;
    for (int step = 0; step < 400; ++step) {
        const int grid = pick(static_cast<int>(editor.state().grids().size()));
        const int rows = editor.state().grid(grid).rows();
        const CellRef cell{pick(rows), kMondayFirst[pick(5)]};
        const CellRef target{pick(rows), kMondayFirst[pick(5)]};
        const auto lesson = editor.lessonAt(grid, cell);
        EditOutcome outcome;
        const int op = pick(10);
        if (op == 9 && editor.canUndo()) {
            editor.undo();
            outcome.accepted = true;
        } else if (lesson && op < 5) {
            const CellVerdict verdict = editor.moveVerdict(*lesson, target);
            const bool displace = pick(2) == 0;
            outcome = editor.move(*lesson, target, displace);
            EXPECT_EQ(outcome.accepted, verdict.kind == Verdict::Free || verdict.kind == Verdict::Swap ||
                                            (verdict.kind == Verdict::Displace && displace));
        } else if (lesson && op == 5) {
            if (const auto other = editor.lessonAt(grid, target))
                outcome = editor.swap(*lesson, *other);
        } else if (lesson && op == 6) {
            outcome = editor.remove(lesson->item);
        } else if (lesson && op == 7) {
            outcome = editor.lock(lesson->item, !editor.state().item(lesson->item).fixed);
        } else {
            std::vector<int> pending;
            for (int item : editor.state().grid(grid).items)
                if (!editor.state().item(item).placed)
                    pending.push_back(item);
            if (!pending.empty()) {
                const int item = pending[pick(static_cast<int>(pending.size()))];
                const CellVerdict verdict = editor.placeVerdict(item, cell);
                outcome = editor.place(item, cell);
                EXPECT_EQ(outcome.accepted, verdict.kind == Verdict::Free);
            }
        }
        if (outcome.accepted) {
            ++accepted;
            const std::vector<std::string> problems = TimetableChecker(snapshot, mode).check(editor.buildResult());
            ASSERT_TRUE(problems.empty()) << "step " << step << ": " << problems.front();
        }
    }
    EXPECT_GT(accepted, 40);
    while (editor.canUndo())
        editor.undo();
    const Result back = editor.buildResult();
    ASSERT_EQ(timetableRows(back).cabecalho.size(), timetableRows(generated).cabecalho.size());
    for (std::size_t r = 0; r < timetableRows(back).cabecalho.size(); ++r)
        EXPECT_EQ(timetableRows(back).cabecalho[r].dias, timetableRows(generated).cabecalho[r].dias);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, RandomEdits,
                         ::testing::Values(Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida));

} // namespace
} // namespace generation::testing

namespace generation::testing {
namespace {

// A change by hand that would break a requirement of the school's rules is refused with the rule; the same change
// with the rule a wish is allowed, its cell showing the wish it worsens where it counts that (the least of a day).
TEST(TimetableEditor, RequirementsOfTheSchoolsRulesRefuseAChange) {
    const SmallSchool school;
    struct Case {
        const char* name;
        RuleKind rule;
        int value;
        int from;       // ANA: T1's MAT on Monday's first two slots, T2's MAT on this day's third
        CellRef target; // of T2's MAT
        std::string motivo;
        std::string wish = {}; // what the cell shows with the rule a wish
    };
    const std::vector<Case> cases = {
        {"a third lesson on Monday", RuleKind::AulasPorDia, 2, Terca, at(3, Segunda),
         "o professor teria mais de 2 aulas num dia"},
        {"a third lesson in a row", RuleKind::AulasSeguidas, 2, Terca, at(2, Segunda),
         "o professor teria mais de 2 aulas seguidas"},
        {"the last slot, kept off", RuleKind::LugarDisciplina, 0, Terca, at(3, Quinta),
         "horário em que a escola não quer a disciplina"},
        {"a day of one lesson", RuleKind::AulasMinimas, 2, Segunda, at(2, Terca),
         "o professor teria um dia com menos de 2 aulas",
         "piora um desejo: o professor teria um dia com menos de 2 aulas"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StoredCell> cells = school.cells();
        for (StoredCell& cell : cells)
            if (cell.codTurma == school.t2 && cell.codDisciplina == school.mat)
                cell = {school.t2, c.from, kSlots[2], school.mat, 1};
        for (const bool required : {true, false}) {
            Snapshot snapshot = school.snapshot;
            snapshot.regras.rule(c.rule) = {true, required, c.value};
            snapshot.regras.lugares.push_back({school.mat, "MATUTINO", 4});
            if (c.rule == RuleKind::AulasMinimas)
                for (const int other : {2, 3, 4}) // the least counts on ANA's days alone
                    snapshot.regras.porProfessor[{other, c.rule}] = 1;
            TimetableEditor editor(snapshot, Mode::Geminada, cells, {});
            ASSERT_TRUE(editor.loadProblems().empty());
            const int grid = editor.gridOfClass(school.t2);
            const auto lesson = editor.lessonAt(grid, at(2, c.from));
            ASSERT_TRUE(lesson);
            EXPECT_EQ(editor.moveVerdict(*lesson, c.target).motivo, required ? c.motivo : c.wish);
            const EditOutcome moved = editor.move(*lesson, c.target);
            EXPECT_EQ(moved.accepted, !required);
            EXPECT_EQ(moved.motivo, required ? c.motivo : "");
            expectSound(snapshot, Mode::Geminada, editor);
        }
    }
}

} // namespace
} // namespace generation::testing
