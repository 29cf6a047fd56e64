#include "generation/Generator.hpp"

#include <unordered_map>

#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"
#include "generation/LockedLessons.hpp"
#include "generation/Quality.hpp"
#include "generation/ReportTables.hpp"
#include "generation/SearchPhase.hpp"
#include "generation/TeacherGrids.hpp"
#include "generation/TeacherHours.hpp"
#include "generation/TimetableRows.hpp"

namespace generation {

Generator::Generator(const Snapshot& snapshot, GenerationOptions options)
    : m_snapshot(snapshot)
    , m_options(std::move(options))
    , m_state(snapshot) {}

void Generator::placeLessons() {
    // Locked lessons go first, exactly where the user left them; nothing moves them afterwards.
    m_dropped = placeLockedLessons(m_state, m_snapshot.fixadas, m_options.mode);
    if (m_options.progress)
        m_options.progress("Grade", m_state.lessonsPlaced(), m_state.lessonsTotal());
    // The search's candidates are those of the empty timetable, whatever the passes place.
    SearchPhase search(m_state, m_options);
    if (m_options.mode == Mode::Distribuida) {
        search.placeFirstFit();
        if (m_options.progress)
            m_options.progress("Alocação", m_state.lessonsPlaced(), m_state.lessonsTotal());
    } else {
        FirstPlacementPass(m_state, m_options).run();
        DisplacementPasses(m_state, m_options).run();
    }
    search.run();
    m_reasons = search.reasons();
    // The search chose the rooms; a timetable it did not finish gets them here.
    RoomAssignment rooms(m_state, m_options.mode);
    rooms.run(m_reasons, search.rooms().value_or(std::vector<LessonRoom>{}));
    m_rooms = rooms.lessons();
    m_lessonsBound = search.lessonsBound();
    m_costBound = search.costBound();
    m_stopped = m_options.stopRequested();
}

Result buildTimetableResult(const TimetableState& state, const std::vector<std::string>& reasons) {
    const Snapshot& snapshot = state.source();
    Result result;
    result.gerarHorarios = buildWorkListRows(state, reasons);
    result.semProfessor = buildNoTeacherRows(snapshot);
    result.cabecalho = buildClassGridRows(state);
    result.contabHorasProf = countTeacherHours(result.cabecalho, snapshot.semPer, snapshot.ano);
    result.reunioes = meetingRows(state);
    result.cabecalhoIndiv =
        buildTeacherGrids(result.cabecalho, snapshot.turnos, snapshot.semPer, snapshot.ano, result.reunioes);
    fillTeacherGrids(result.cabecalho, result.cabecalhoIndiv);
    fillTeacherMeetings(result.reunioes, result.cabecalhoIndiv);
    result.cabecalhoRel = buildClassReportTable(result.cabecalho, snapshot.semPer, snapshot.ano);
    result.cabecalhoIndRel = buildTeacherReportTable(result.cabecalhoIndiv, snapshot.semPer, snapshot.ano);
    result.summary.classes = static_cast<int>(state.grids().size());
    result.summary.items = static_cast<int>(state.items().size());
    result.summary.itemsPlaced = state.itemsPlaced();
    result.summary.lessons = state.lessonsTotal();
    result.summary.lessonsPlaced = state.lessonsPlaced();
    result.qualidade = evaluateQuality(state);
    result.summary.cost = result.qualidade.totais.custo;
    result.fixadas = lockedLessonsOf(state);
    return result;
}

std::vector<MeetingRow> meetingRows(const TimetableState& state) {
    const Snapshot& snapshot = state.source();
    std::vector<MeetingRow> rows;
    if (state.meetings().empty())
        return rows;
    // A participant is named as the class grids name the teacher, so that the teacher's timetable finds the row.
    std::unordered_map<int, std::string> names;
    for (const TeacherInfo& teacher : snapshot.professores)
        names[teacher.cod] = teacher.professor;
    for (const WorkItem& item : state.items())
        if (item.codProf > 0 && !item.nomeProfessor.empty())
            names[item.codProf] = item.nomeProfessor;
    for (const ScheduledMeeting& meeting : state.meetings()) {
        const Meeting& registered = snapshot.reunioes[meeting.meeting];
        for (const MeetingSlot& slot : meeting.horarios)
            for (const int teacher : meeting.teachers)
                rows.push_back(
                    {registered.cod, registered.nome, slot.day, slot.turno, slot.horario, teacher, names[teacher]});
    }
    return rows;
}

std::vector<LessonRoomRow> lessonRoomRows(const TimetableState& state, const std::vector<LessonRoom>& rooms) {
    const Snapshot& snapshot = state.source();
    std::vector<LessonRoomRow> rows;
    for (const LessonRoom& lesson : rooms) {
        const ClassGrid& grid = state.grid(state.item(lesson.item).grid);
        const RoomInfo& room = snapshot.salas[lesson.room];
        const ClassInfo& turma = snapshot.turmas[grid.turma];
        rows.push_back({turma.cod, lesson.cell.day, grid.horarios[lesson.cell.row], room.cod, room.nome, turma.nome,
                        turma.serie, turma.turno, state.item(lesson.item).disciplina});
    }
    return rows;
}

void addRoomsToReport(Result& result) {
    // The report cell column holds 200 characters; a long room name is cut rather than the row refused.
    constexpr std::size_t kCellWidth = 200;
    for (const LessonRoomRow& lesson : result.salas) {
        for (std::size_t row = 0; row < result.cabecalho.size() && row < result.cabecalhoRel.size(); ++row) {
            const ClassGridRow& cells = result.cabecalho[row];
            if (cells.horario != lesson.horario || cells.nivelCurso != lesson.turma ||
                cells.seriePeriodo != lesson.serie || cells.turno != lesson.turno)
                continue;
            std::string& printed = result.cabecalhoRel[row].dias[lesson.day];
            if (!printed.empty())
                printed = (printed + " - " + lesson.sala).substr(0, kCellWidth);
        }
    }
}

Result Generator::buildResult() const {
    Result result = buildTimetableResult(m_state, m_reasons);
    result.salas = lessonRoomRows(m_state, m_rooms);
    addRoomsToReport(result);
    result.summary.stopped = m_stopped;
    result.summary.lessonsBound = m_lessonsBound;
    result.summary.costBound = m_costBound;
    result.qualidade.custoMinimo = m_costBound;
    result.fixacoesDescartadas = m_dropped;
    return result;
}

Result Generator::run() {
    placeLessons();
    if (m_options.progress)
        m_options.progress("Professores", m_state.lessonsPlaced(), m_state.lessonsTotal());
    return buildResult();
}

} // namespace generation
