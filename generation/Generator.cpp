#include "generation/Generator.hpp"

#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"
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

Result Generator::BuildResult() const {
    Result result;
    result.gerarHorarios = BuildWorkListRows(m_state, m_reasons);
    result.cabecalho = BuildClassGridRows(m_state);
    result.contabHorasProf = CountTeacherHours(result.cabecalho, m_snapshot.semPer, m_snapshot.ano);
    result.cabecalhoIndiv = BuildTeacherGrids(result.cabecalho, m_snapshot.turnos, m_snapshot.semPer, m_snapshot.ano);
    FillTeacherGrids(result.cabecalho, result.cabecalhoIndiv);
    result.cabecalhoRel = BuildClassReportTable(result.cabecalho, m_snapshot.semPer, m_snapshot.ano);
    result.cabecalhoIndRel = BuildTeacherReportTable(result.cabecalhoIndiv, m_snapshot.semPer, m_snapshot.ano);
    result.summary.classes = static_cast<int>(m_state.Grids().size());
    result.summary.items = static_cast<int>(m_state.Items().size());
    result.summary.itemsPlaced = m_state.ItemsPlaced();
    result.summary.lessons = m_state.LessonsTotal();
    result.summary.lessonsPlaced = m_state.LessonsPlaced();
    result.summary.stopped = m_stopped;
    result.qualidade = EvaluateQuality(m_state);
    return result;
}

Result Generator::Run() {
    PlaceLessons();
    if (m_options.progress)
        m_options.progress("Professores", m_state.LessonsPlaced(), m_state.LessonsTotal());
    return BuildResult();
}

} // namespace generation
