// Rooms in the generator: each lesson that needs a room gets one that fits, never more classes than the room holds,
// never in a slot the room is unavailable; a lesson that cannot get one stays pending with the reason.
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

#include "db/TimetableRows.hpp"
#include "generation/Generator.hpp"
#include "generation/TimetableEditor.hpp"

#include "SchoolBuilder.hpp"
#include "support/TimetableChecker.hpp"

using namespace generation;
using db::LessonRoomRow;
using db::timetableRows;
using db::WorkItemRow;
using generation::testing::SchoolBuilder;

namespace {

const std::vector<std::string> kSlots = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:30 - 10:20"};

// classes classes of one morning series each (four slots, Monday to Friday), each with `lessons` lessons of one
// subject given by a teacher of its own and, with `others`, two lessons of a subject that needs no room.
struct RoomSchool {
    SchoolBuilder school;
    int subject = 0;
    std::vector<int> classes;

    RoomSchool(int classCount, int lessons, const std::string& kind, bool others = false) {
        school.shift("MATUTINO", {1, 2, 3, 4, 5}, kSlots);
        subject = school.subject("CIÊNCIAS", "CIE");
        school.get().disciplinas[subject - 1].tipoSala = kind;
        const int other = school.subject("PORTUGUÊS", "POR");
        for (int c = 0; c < classCount; ++c) {
            const int series = school.series("SÉRIE " + std::to_string(c), "MATUTINO");
            school.load(series, subject, lessons, school.teacher("PROF CIE " + std::to_string(c)));
            if (others)
                school.load(series, other, 2, school.teacher("PROF POR " + std::to_string(c)));
            classes.push_back(school.schoolClass("T" + std::to_string(c), series));
        }
    }
    int room(const std::string& name, const std::string& kind, int capacity) {
        return school.room(name, kind, capacity);
    }
    // The room open only in the first `slots` slots of Monday and Wednesday: the days every mode can pair.
    void openMondayAndWednesday(int room, std::size_t slots) {
        for (int day = 1; day <= 5; ++day) {
            for (std::size_t slot = (day == 1 || day == 3) ? slots : 0; slot < kSlots.size(); ++slot)
                roomUnavailable(room, day, kSlots[slot]);
        }
    }
    void roomUnavailable(int room, int day, const std::string& slot) {
        for (AvailabilityRow& row : school.get().salas[room - 1].indisponiveis) {
            if (row.horario[day] == slot)
                row.check[day] = "S";
        }
    }
    // The timetable, checked by the tests' own checker (rooms included).
    Result run(Mode mode) {
        GenerationOptions options;
        options.mode = mode;
        Result result = Generator(school.get(), options).run();
        std::string problems;
        for (const std::string& problem : TimetableChecker(school.get(), mode).check(result))
            problems += problem + "\n";
        EXPECT_EQ(problems, "");
        return result;
    }
};

// Lessons per room and time, and every lesson of the subject has a room.
std::map<std::tuple<int, int, std::string>, int> occupancy(const Result& result) {
    std::map<std::tuple<int, int, std::string>, int> held;
    for (const LessonRoomRow& lesson : timetableRows(result).salas)
        ++held[{lesson.codSala, lesson.day, lesson.horario}];
    return held;
}

int placedLessons(const Result& result, const std::string& subject) {
    int lessons = 0;
    for (const WorkItemRow& item : timetableRows(result).gerarHorarios) {
        if (item.placed && item.disciplina == subject)
            lessons += item.qtdAula;
    }
    return lessons;
}

std::string pendingReasons(const Result& result) {
    std::string reasons;
    for (const WorkItemRow& item : timetableRows(result).gerarHorarios) {
        if (!item.placed)
            reasons += item.disciplina + ": " + item.motivo + "\n";
    }
    return reasons;
}

class RoomModes : public ::testing::TestWithParam<Mode> {};

} // namespace

// Three classes, one lab open in two slots of Monday and Wednesday: the lab rule decides the timetable, never two
// classes in the lab at once, two of the three get their two lab lessons and the third waits with the reason.
TEST_P(RoomModes, oneLab_neverTwoClassesAtOnce) {
    RoomSchool school(3, 2, "LABORATÓRIO");
    const int lab = school.room("LAB 1", "LABORATÓRIO", 1);
    school.openMondayAndWednesday(lab, 2);
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 4) << pendingReasons(result);
    EXPECT_NE(pendingReasons(result).find("CIÊNCIAS: nenhuma sala do tipo LABORATÓRIO livre neste horário"),
              std::string::npos)
        << pendingReasons(result);
    EXPECT_EQ(int(timetableRows(result).salas.size()), placedLessons(result, "CIÊNCIAS"));
    for (const auto& [time, count] : occupancy(result)) {
        EXPECT_EQ(std::get<0>(time), lab);
        EXPECT_TRUE(std::get<1>(time) == 1 || std::get<1>(time) == 3);
        EXPECT_LE(count, 1) << std::get<2>(time) << " day " << std::get<1>(time);
    }
}

// Five classes whose weeks are full (20 lessons each, four of them in the one lab and four on the one court): the
// lab's and the court's 20 slots must both be shared out exactly, one class in each, which only a search that
// chooses the rooms with the cells finds.
TEST_P(RoomModes, fullWeeksSharingOneLab_everyLessonPlaced) {
    SchoolBuilder school;
    school.shift("MATUTINO", {1, 2, 3, 4, 5}, kSlots);
    const int lab = school.subject("CIÊNCIAS", "CIE");
    school.get().disciplinas[lab - 1].tipoSala = "LABORATÓRIO";
    const int court = school.subject("EDUCAÇÃO FÍSICA", "EDF");
    school.get().disciplinas[court - 1].tipoSala = "QUADRA";
    std::vector<int> others = {court};
    for (const char* name : {"PORTUGUÊS", "MATEMÁTICA", "HISTÓRIA"})
        others.push_back(school.subject(name));
    for (int c = 0; c < 5; ++c) {
        const int series = school.series("SÉRIE " + std::to_string(c), "MATUTINO");
        school.load(series, lab, 4, school.teacher("PROF CIE " + std::to_string(c)));
        for (const int subject : others)
            school.load(series, subject, 4, school.teacher("PROF " + std::to_string(subject) + std::to_string(c)));
        school.schoolClass("T" + std::to_string(c), series);
    }
    school.room("LAB 1", "LABORATÓRIO", 1);
    school.room("QUADRA", "QUADRA", 1);
    GenerationOptions options;
    options.mode = GetParam();
    const Result result = Generator(school.get(), options).run();
    EXPECT_EQ(TimetableChecker(school.get(), GetParam()).check(result), std::vector<std::string>{});
    EXPECT_EQ(result.summary.lessonsPlaced, 100) << pendingReasons(result);
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 20) << pendingReasons(result);
    EXPECT_EQ(placedLessons(result, "EDUCAÇÃO FÍSICA"), 20) << pendingReasons(result);
}

// Two classes' lab lessons locked at the same time with one lab: both keep their cells, the first gets the lab, the
// second none (the user's lock stands), and the rest of the run goes on.
TEST_P(RoomModes, locksBeyondTheRoom_keptWithoutARoom) {
    RoomSchool school(3, 1, "LABORATÓRIO");
    const int lab = school.room("LAB 1", "LABORATÓRIO", 1);
    for (int c = 0; c < 2; ++c) {
        LockedLesson lock;
        lock.codTurma = school.classes[std::size_t(c)];
        lock.codDisciplina = school.subject;
        lock.codProf = school.school.get().series[std::size_t(c)].disciplinas[0].codProfessor;
        lock.cells = {{1, kSlots[0]}};
        school.school.get().fixadas.push_back(lock);
    }
    GenerationOptions options;
    options.mode = GetParam();
    const Result result = Generator(school.school.get(), options).run();
    EXPECT_EQ(result.fixadas.size(), 2u);
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 3) << pendingReasons(result);
    std::map<std::pair<int, std::string>, int> lab1;
    for (const LessonRoomRow& lesson : timetableRows(result).salas) {
        EXPECT_EQ(lesson.codSala, lab);
        ++lab1[{lesson.day, lesson.horario}];
    }
    EXPECT_EQ(timetableRows(result).salas.size(), 2u); // one locked lesson and the third class's
    for (const auto& [time, count] : lab1)
        EXPECT_EQ(count, 1);
}

// The same school with a lab open all week: every class gets its lab lessons, one class at a time.
TEST_P(RoomModes, oneLabAllWeek_everyClassPlaced) {
    RoomSchool school(3, 2, "LABORATÓRIO");
    school.room("LAB 1", "LABORATÓRIO", 1);
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 6) << pendingReasons(result);
    for (const auto& [time, count] : occupancy(result))
        EXPECT_LE(count, 1);
}

// A court of capacity 2 open in two slots of Monday and Wednesday holds two classes at once and never three: four
// of five classes get their two lessons there.
TEST_P(RoomModes, courtOfTwo_holdsTwoNeverThree) {
    RoomSchool school(5, 2, "QUADRA");
    const int court = school.room("QUADRA", "QUADRA", 2);
    school.openMondayAndWednesday(court, 2);
    const Result result = school.run(GetParam());
    int most = 0;
    for (const auto& [time, count] : occupancy(result)) {
        EXPECT_LE(count, 2);
        most = std::max(most, count);
    }
    EXPECT_EQ(most, 2) << pendingReasons(result);
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 8) << pendingReasons(result);
}

// Two computer rooms make a pool: two classes at once, one in each.
TEST_P(RoomModes, poolOfTwoRooms_oneClassInEach) {
    RoomSchool school(4, 2, "LABORATÓRIO DE INFORMÁTICA");
    const int first = school.room("INFO 1", "LABORATÓRIO DE INFORMÁTICA", 1);
    const int second = school.room("INFO 2", "LABORATÓRIO DE INFORMÁTICA", 1);
    school.room("LAB 1", "LABORATÓRIO", 1);
    // Both rooms open in two slots of Monday and Wednesday: the four classes' two lessons each fill them, one class
    // per room at a time.
    for (const int room : {first, second})
        school.openMondayAndWednesday(room, 2);
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 8) << pendingReasons(result);
    std::map<int, int> perRoom;
    for (const auto& [time, count] : occupancy(result)) {
        EXPECT_LE(count, 1);
        perRoom[std::get<0>(time)] += count;
    }
    EXPECT_EQ(perRoom[first], 4);
    EXPECT_EQ(perRoom[second], 4);
}

// A room unavailable on Monday and Wednesday morning is never used then: the lessons move to the days it is free.
TEST_P(RoomModes, unavailableSlots_neverUsed) {
    RoomSchool school(2, 2, "LABORATÓRIO");
    const int lab = school.room("LAB 1", "LABORATÓRIO", 1);
    for (const int day : {1, 3}) {
        for (const std::string& slot : kSlots)
            school.roomUnavailable(lab, day, slot);
    }
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 4) << pendingReasons(result);
    for (const LessonRoomRow& lesson : timetableRows(result).salas)
        EXPECT_TRUE(lesson.day != 1 && lesson.day != 3) << lesson.day;
}

// A subject needing a kind no room has stays pending with the reason; the rest is placed.
TEST_P(RoomModes, kindNoRoomHas_pendingWithTheReason) {
    RoomSchool school(1, 2, "AUDITÓRIO", true);
    school.room("LAB 1", "LABORATÓRIO", 1);
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 0);
    EXPECT_EQ(placedLessons(result, "PORTUGUÊS"), 2);
    EXPECT_NE(pendingReasons(result).find("CIÊNCIAS: nenhuma sala do tipo AUDITÓRIO cadastrada"), std::string::npos)
        << pendingReasons(result);
}

// Without rooms the timetable is the one of before: same rows, no room rows.
TEST_P(RoomModes, noRooms_sameTimetable) {
    RoomSchool plain(3, 2, "", true);
    RoomSchool kinded(3, 2, "LABORATÓRIO", true);
    kinded.room("LAB 1", "LABORATÓRIO", 1);
    kinded.school.get().disciplinas[0].tipoSala.clear();
    const Result before = plain.run(GetParam());
    const Result after = kinded.run(GetParam());
    EXPECT_TRUE(timetableRows(after).salas.empty()); // rooms exist, but no lesson asks for one
    EXPECT_EQ(timetableRows(before).cabecalho, timetableRows(after).cabecalho);
    EXPECT_EQ(timetableRows(before).gerarHorarios, timetableRows(after).gerarHorarios);
}

// A class's own room is used by its lessons that need no other kind.
TEST_P(RoomModes, ownRoom_usedByTheLessonsThatNeedNoOther) {
    RoomSchool school(2, 2, "LABORATÓRIO", true);
    school.room("LAB 1", "LABORATÓRIO", 1);
    const int own = school.room("SALA 1", "SALA DE AULA", 1);
    school.school.get().turmas[0].codSala = own;
    const Result result = school.run(GetParam());
    int inOwn = 0;
    for (const LessonRoomRow& lesson : timetableRows(result).salas) {
        if (lesson.codSala == own) {
            EXPECT_EQ(lesson.codTurma, school.classes[0]);
            ++inOwn;
        }
    }
    EXPECT_EQ(inOwn, 2); // PORTUGUÊS of the first class
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 4) << pendingReasons(result);
}

// A series load asks for its own kind instead of its subject's, or for one room; the other loads keep the subject's.
TEST_P(RoomModes, loadOverridesItsSubjectsKindOrNamesOneRoom) {
    RoomSchool school(3, 2, "LABORATÓRIO", true);
    const int lab = school.room("LAB 1", "LABORATÓRIO", 1);
    const int court = school.room("QUADRA", "QUADRA", 1);
    school.room("INFO 1", "LABORATÓRIO DE INFORMÁTICA", 1);
    const int info = school.room("INFO 2", "LABORATÓRIO DE INFORMÁTICA", 1);
    Snapshot& snapshot = school.school.get();
    auto loadOf = [&](int schoolClass) -> SeriesLoad& {
        return snapshot.series[std::size_t(snapshot.turmas[std::size_t(schoolClass - 1)].codSerie - 1)].disciplinas[0];
    };
    loadOf(school.classes[0]).tipoSala = "QUADRA";
    loadOf(school.classes[1]).codSala = info;
    const Result result = school.run(GetParam());
    EXPECT_EQ(placedLessons(result, "CIÊNCIAS"), 6) << pendingReasons(result);
    std::map<int, std::set<int>> roomsOf;
    for (const LessonRoomRow& lesson : timetableRows(result).salas)
        roomsOf[lesson.codTurma].insert(lesson.codSala);
    EXPECT_EQ(roomsOf[school.classes[0]], std::set<int>{court});
    EXPECT_EQ(roomsOf[school.classes[1]], std::set<int>{info});
    EXPECT_EQ(roomsOf[school.classes[2]], std::set<int>{lab});
}

// A hand edit that moves a lab lesson to a time the lab is taken, or unavailable, is refused with the room's reason;
// a move to a time the lab is free goes, and the edited timetable's rooms follow the lesson.
TEST(RoomEdits, moveIntoAFullOrUnavailableRoom_refused) {
    RoomSchool school(2, 1, "LABORATÓRIO");
    const int lab = school.room("LAB 1", "LABORATÓRIO", 1);
    school.roomUnavailable(lab, 5, kSlots[3]); // Friday's last slot
    const Snapshot& snapshot = school.school.get();
    const Result generated = school.run(Mode::Geminada);
    ASSERT_EQ(placedLessons(generated, "CIÊNCIAS"), 2) << pendingReasons(generated);
    std::vector<StoredCell> cells;
    for (const LessonRoomRow& lesson : timetableRows(generated).salas)
        cells.push_back({lesson.codTurma, lesson.day, lesson.horario, 1, 0});
    for (StoredCell& cell : cells) {
        for (const ClassInfo& turma : snapshot.turmas) {
            if (turma.cod == cell.codTurma)
                cell.codProf = snapshot.series[turma.codSerie - 1].disciplinas[0].codProfessor;
        }
    }
    TimetableEditor editor(snapshot, Mode::Geminada, cells, {});
    ASSERT_TRUE(editor.loadProblems().empty());
    const int first = editor.gridOfClass(school.classes[0]);
    const int second = editor.gridOfClass(school.classes[1]);
    const CellRef taken = editor.state().item(editor.itemOfSubject(second, 1)).cells.front();
    const auto lesson = editor.lessonAt(first, editor.state().item(editor.itemOfSubject(first, 1)).cells.front());
    ASSERT_TRUE(lesson);
    const CellVerdict full = editor.moveVerdict(*lesson, taken);
    EXPECT_EQ(full.kind, Verdict::Refused);
    EXPECT_EQ(full.motivo, "nenhuma sala do tipo LABORATÓRIO livre neste horário");
    EXPECT_FALSE(editor.move(*lesson, taken).accepted);
    const CellVerdict closed = editor.moveVerdict(*lesson, {3, 5});
    EXPECT_EQ(closed.kind, Verdict::Refused);
    EXPECT_EQ(closed.motivo, "nenhuma sala do tipo LABORATÓRIO livre neste horário");
    // A free time: the lesson goes, with the lab.
    CellRef freeTime{2, 4};
    for (const CellRef candidate : {CellRef{2, 4}, CellRef{1, 4}, CellRef{0, 4}}) {
        if (!(candidate == taken) && !(candidate == lesson->cells.front())) {
            freeTime = candidate;
            break;
        }
    }
    ASSERT_TRUE(editor.move(*lesson, freeTime).accepted);
    const Result edited = editor.buildResult();
    bool found = false;
    for (const LessonRoomRow& row : timetableRows(edited).salas)
        found = found || (row.codTurma == school.classes[0] && row.day == freeTime.day &&
                          row.horario == kSlots[std::size_t(freeTime.row)] && row.codSala == lab);
    EXPECT_TRUE(found);
    EXPECT_EQ(timetableRows(edited).salas.size(), 2u);
}

// Three classes with one lab lesson each on Tuesday morning and two of PORTUGUÊS on Monday, stored with their rooms:
// T0 at 07:00 in LAB 1, T1 at 07:00 in LAB 3, T2 at 07:50 in LAB 1; LAB 2 is closed on Tuesday at 07:50.
struct StoredRooms {
    RoomSchool school{3, 1, "LABORATÓRIO", true};
    int lab1 = 0, lab2 = 0, lab3 = 0, court = 0;
    std::vector<StoredCell> cells;

    explicit StoredRooms(int t0Room = 0) {
        lab1 = school.room("LAB 1", "LABORATÓRIO", 1);
        lab2 = school.room("LAB 2", "LABORATÓRIO", 1);
        lab3 = school.room("LAB 3", "LABORATÓRIO", 1);
        court = school.room("QUADRA", "QUADRA", 1);
        school.roomUnavailable(lab2, Terca, kSlots[1]);
        const Snapshot& snapshot = school.school.get();
        const std::array<std::pair<int, int>, 3> lab = {{{0, t0Room ? t0Room : lab1}, {0, lab3}, {1, lab1}}};
        for (std::size_t c = 0; c < 3; ++c) {
            const ClassInfo& turma = snapshot.turmas[std::size_t(school.classes[c] - 1)];
            const auto& loads = snapshot.series[std::size_t(turma.codSerie - 1)].disciplinas;
            cells.push_back({turma.cod, Terca, kSlots[std::size_t(lab[c].first)], loads[0].codDisciplina,
                             loads[0].codProfessor, lab[c].second});
            for (const std::size_t slot : {0u, 1u})
                cells.push_back({turma.cod, Segunda, kSlots[slot], loads[1].codDisciplina, loads[1].codProfessor, 0});
        }
    }
};

// The editor keeps the stored rooms (LAB 3 rather than the first free lab); a room of the wrong kind, full or
// unavailable at the lesson's time is refused with the reason, a lesson without a room need gets none, a free lab
// is accepted and kept when the lesson moves to where it is still free.
TEST(RoomEdits, changeRoom_acceptedOrRefusedWithTheReason) {
    StoredRooms stored;
    const Snapshot& snapshot = stored.school.school.get();
    TimetableEditor editor(snapshot, Mode::Geminada, stored.cells, {});
    ASSERT_TRUE(editor.loadProblems().empty()) << editor.loadProblems().front();
    std::vector<int> grids;
    for (const int turma : stored.school.classes)
        grids.push_back(editor.gridOfClass(turma));
    EXPECT_EQ(editor.roomAt(grids[0], {0, Terca}), stored.lab1);
    EXPECT_EQ(editor.roomAt(grids[1], {0, Terca}), stored.lab3);
    EXPECT_EQ(editor.roomAt(grids[2], {1, Terca}), stored.lab1);
    EXPECT_EQ(editor.roomAt(grids[0], {0, Segunda}), 0);

    struct Case {
        int grid;
        CellRef cell;
        int room;
        Verdict verdict;
        std::string motivo;
    };
    const std::vector<Case> cases = {
        {0,
         {0, Terca},
         stored.lab3,
         Verdict::Refused,
         "a sala LAB 3 já está ocupada neste horário (terça 07:00 - 07:50) por T1 (CIE)"},
        {2,
         {1, Terca},
         stored.lab2,
         Verdict::Refused,
         "a sala LAB 2 está indisponível neste horário (terça 07:50 - 08:40)"},
        {0,
         {0, Terca},
         stored.court,
         Verdict::Refused,
         "a sala QUADRA é do tipo QUADRA; a aula precisa de uma sala do tipo LABORATÓRIO"},
        {0,
         {0, Segunda},
         stored.lab2,
         Verdict::Refused,
         "esta aula não usa sala: nem a disciplina, nem a carga, nem a turma pedem uma"},
        {0, {0, Terca}, stored.lab1, Verdict::Same, "a aula já está nesta sala"},
        {0, {0, Terca}, 999, Verdict::Refused, "a sala escolhida não está cadastrada"},
        {0, {0, Terca}, stored.lab2, Verdict::Free, ""},
    };
    for (const Case& c : cases) {
        const auto lesson = editor.lessonAt(grids[std::size_t(c.grid)], c.cell);
        ASSERT_TRUE(lesson);
        const CellVerdict verdict = editor.roomVerdict(*lesson, c.room);
        EXPECT_EQ(verdict.kind, c.verdict) << c.motivo;
        EXPECT_EQ(verdict.motivo, c.motivo);
        EXPECT_EQ(editor.changeRoom(*lesson, c.room).accepted, c.verdict == Verdict::Free) << c.motivo;
    }
    EXPECT_EQ(editor.roomAt(grids[0], {0, Terca}), stored.lab2);

    // T2 to LAB 3 by hand, then to Wednesday: LAB 3 is free there and stays; undo gives LAB 1 back.
    const auto t2 = editor.lessonAt(grids[2], {1, Terca});
    ASSERT_TRUE(editor.changeRoom(*t2, stored.lab3).accepted);
    ASSERT_TRUE(editor.move(*editor.lessonAt(grids[2], {1, Terca}), {0, Quarta}).accepted);
    EXPECT_EQ(editor.roomAt(grids[2], {0, Quarta}), stored.lab3);
    bool found = false;
    for (const LessonRoomRow& row : timetableRows(editor.buildResult()).salas)
        found = found || (row.codTurma == stored.school.classes[2] && row.day == Quarta && row.codSala == stored.lab3);
    EXPECT_TRUE(found);
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(editor.roomAt(grids[2], {1, Terca}), stored.lab1);
}

// A stored room that no longer fits its lesson (a court for a lab lesson) is replaced by one that does, and said.
TEST(RoomEdits, storedRoomThatNoLongerFits_replacedAndSaid) {
    StoredRooms stored(0);
    stored.cells[0].codSala = stored.court;
    TimetableEditor editor(stored.school.school.get(), Mode::Geminada, stored.cells, {});
    ASSERT_EQ(editor.loadProblems().size(), 1u);
    EXPECT_EQ(editor.loadProblems().front(),
              "T0 / CIÊNCIAS: a sala gravada de uma aula não serve mais; outra foi escolhida");
    EXPECT_EQ(editor.roomAt(editor.gridOfClass(stored.school.classes[0]), {0, Terca}), stored.lab1);
}

INSTANTIATE_TEST_SUITE_P(Modes, RoomModes, ::testing::Values(Mode::Geminada, Mode::NaoGeminada, Mode::Distribuida));
