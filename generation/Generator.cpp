#include "generation/Generator.hpp"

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

void Generator::PlaceLessons() {
    // Locked lessons go first, exactly where the user left them; nothing moves them afterwards.
    m_dropped = PlaceLockedLessons(m_state, m_snapshot.fixadas, m_options.mode);
    if (m_options.progress)
        m_options.progress("Grade", m_state.LessonsPlaced(), m_state.LessonsTotal());
    // The search's candidates are those of the empty timetable, whatever the passes place.
    SearchPhase search(m_state, m_options);
    if (m_options.mode == Mode::Distribuida) {
        search.PlaceFirstFit();
        if (m_options.progress)
            m_options.progress("Alocação", m_state.LessonsPlaced(), m_state.LessonsTotal());
    } else {
        FirstPlacementPass(m_state, m_options).Run();
        DisplacementPasses(m_state, m_options).Run();
    }
    search.Run();
    m_reasons = search.Reasons();
    m_stopped = m_options.StopRequested();
}

Result BuildTimetableResult(const TimetableState& state, const std::vector<std::string>& reasons) {
    const Snapshot& snapshot = state.Source();
    Result result;
    result.gerarHorarios = BuildWorkListRows(state, reasons);
    result.cabecalho = BuildClassGridRows(state);
    result.contabHorasProf = CountTeacherHours(result.cabecalho, snapshot.semPer, snapshot.ano);
    result.cabecalhoIndiv = BuildTeacherGrids(result.cabecalho, snapshot.turnos, snapshot.semPer, snapshot.ano);
    FillTeacherGrids(result.cabecalho, result.cabecalhoIndiv);
    result.cabecalhoRel = BuildClassReportTable(result.cabecalho, snapshot.semPer, snapshot.ano);
    result.cabecalhoIndRel = BuildTeacherReportTable(result.cabecalhoIndiv, snapshot.semPer, snapshot.ano);
    result.summary.classes = static_cast<int>(state.Grids().size());
    result.summary.items = static_cast<int>(state.Items().size());
    result.summary.itemsPlaced = state.ItemsPlaced();
    result.summary.lessons = state.LessonsTotal();
    result.summary.lessonsPlaced = state.LessonsPlaced();
    result.qualidade = EvaluateQuality(state);
    result.fixadas = LockedLessonsOf(state);
    return result;
}

Result Generator::BuildResult() const {
    Result result = BuildTimetableResult(m_state, m_reasons);
    result.summary.stopped = m_stopped;
    result.fixacoesDescartadas = m_dropped;
    return result;
}

Result Generator::Run() {
    PlaceLessons();
    if (m_options.progress)
        m_options.progress("Professores", m_state.LessonsPlaced(), m_state.LessonsTotal());
    return BuildResult();
}

} // namespace generation
