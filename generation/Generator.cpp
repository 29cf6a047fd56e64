#include "generation/Generator.hpp"

#include "generation/DisplacementPasses.hpp"
#include "generation/FirstPlacementPass.hpp"
#include "generation/LockedLessons.hpp"
#include "generation/SearchPhase.hpp"
#include "generation/TimetableResult.hpp"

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

Result Generator::buildResult() const {
    Result result = buildTimetableResult(m_state, m_reasons);
    setLessonRooms(result, m_rooms);
    result.summary.stopped = m_stopped;
    result.summary.lessonsBound = m_lessonsBound;
    // The bound is of the search's cost, where a broken requirement weighs as much as a clash; the timetable's cost
    // weighs it at its criterion's weight. Should the timetable still break one, the bound may be above its cost:
    // it is then left out rather than shown as "custo mínimo possível" with "(ótima)".
    std::optional<int> costBound = m_costBound;
    if (costBound && *costBound > result.summary.cost)
        costBound.reset();
    result.summary.costBound = costBound;
    result.qualidade.custoMinimo = costBound;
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
