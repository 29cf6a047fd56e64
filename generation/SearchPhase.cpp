#include "generation/SearchPhase.hpp"

#include <algorithm>

#include "generation/search/Greedy.hpp"
#include "generation/search/OptionFeasibility.hpp"
#include "generation/search/PendingReason.hpp"

namespace generation {

SearchPhase::SearchPhase(TimetableState& state, const GenerationOptions& options)
    : m_state(state)
    , m_options(options)
    , m_model(state, options.mode)
    , m_reasons(state.items().size()) {}

void SearchPhase::placeFirstFit() {
    if (m_options.stopRequested())
        return;
    const auto current = m_model.choicesOf(m_state);
    if (!current)
        return;
    apply(search::placeGreedily(m_model.problem(), *current), *current);
}

void SearchPhase::run() {
    const auto start = m_model.choicesOf(m_state);
    if (!start)
        return; // cannot happen while the passes obey the checks; their timetable is kept as it is
    if (m_options.stopRequested()) {
        m_stopReason = search::StopReason::Stopped;
        setReasons(*start, {});
        return;
    }
    search::Settings settings;
    settings.seconds = m_options.searchSeconds;
    settings.clockLimit = m_options.searchClockLimit;
    settings.seed = m_options.searchSeed;
    settings.stallIterations = m_options.searchStall;
    settings.stop = m_options.stop;
    settings.exact = m_options.exact;
    if (m_options.progress) {
        settings.progress = [this](const search::Progress& progress) {
            if (progress.cost < 0) {
                m_options.progress(progress.phase, progress.placedLessons, progress.totalLessons);
                return;
            }
            const std::string phase = std::string(progress.phase) + " (custo " + std::to_string(progress.cost) + ")";
            m_options.progress(phase, progress.placedLessons, progress.totalLessons);
        };
    }
    const search::Result result = search::Solver(m_model.problem()).run(*start, settings);
    m_stopReason = result.stopReason;
    if (apply(result.assignment, *start)) {
        setReasons(result.assignment, result.reasons);
        m_rooms.emplace();
        for (int p = 0; p < m_model.problemItems(); ++p) {
            if (static_cast<std::size_t>(p) >= result.chosen.size())
                break;
            for (const LessonRoom& lesson : m_model.roomsOf(p, result.assignment.items[p], result.chosen[p]))
                m_rooms->push_back(lesson);
        }
        m_lessonsBound = result.upperBound;
        if (result.costBound >= 0)
            m_costBound = result.costBound;
    } else {
        setReasons(*start, {});
    }
    keepRequirements();
}

void SearchPhase::keepRequirements() {
    const SchoolRules& rules = m_state.source().regras;
    bool any = false;
    for (RuleKind kind : {RuleKind::AulasPorDia, RuleKind::AulasSeguidas, RuleKind::AulasMinimas, RuleKind::Descanso})
        any = any || (rules.rule(kind).ativa && rules.rule(kind).exigencia);
    if (!any)
        return;
    const int items = static_cast<int>(m_state.items().size());
    while (const auto broken = m_state.firstDayRuleBreak()) {
        int victim = -1;
        for (int i = 0; i < items; ++i) {
            const WorkItem& w = m_state.item(i);
            if (!w.placed || w.fixed || w.teacher != broken->teacher || w.cells.empty())
                continue;
            const bool onDay = std::any_of(w.cells.begin(), w.cells.end(), [&](const CellRef& cell) {
                return cell.day == broken->day || (broken->rule == RuleKind::Descanso && cell.day == broken->day + 1);
            });
            if (onDay && (victim < 0 || w.qtdAula < m_state.item(victim).qtdAula))
                victim = i;
        }
        if (victim < 0)
            break; // locked lessons alone break it: refused before the generation
        m_state.remove(victim);
        m_reasons[victim] = TimetableState::dayRuleText(broken->rule, m_state.requiredLimits(broken->teacher));
    }
    for (const int item : m_state.pendingItems()) {
        if (m_state.item(item).fixed)
            continue;
        const bool minimum = m_state.requiredLimits(m_state.item(item).teacher).minPerDay >= 0;
        for (const std::vector<CellRef>& cells : m_state.enumeratePlacements(item, m_options.mode, Scope::Current)) {
            m_state.place(item, cells);
            if (minimum && m_state.firstDayRuleBreak()) {
                m_state.remove(item);
                continue;
            }
            m_reasons[item].clear();
            break;
        }
    }
}

bool SearchPhase::apply(const search::Assignment& target, const search::Assignment& current) {
    std::vector<int> changed;
    for (int p = 0; p < m_model.problemItems(); ++p)
        if (!(target.items[p] == current.items[p]))
            changed.push_back(p);
    std::vector<std::vector<CellRef>> previous;
    for (int p : changed) {
        const int item = m_model.engineItem(p);
        previous.push_back(m_state.item(item).cells);
        if (m_state.item(item).placed)
            m_state.remove(item);
    }
    for (std::size_t k = 0; k < changed.size(); ++k) {
        const int p = changed[k];
        if (!target.items[p].placed())
            continue;
        const int item = m_model.engineItem(p);
        const std::vector<CellRef> cells = m_model.cellsOf(p, target.items[p]);
        if (m_state.canPlace(item, cells, m_options.mode, Scope::Cells)) {
            m_state.place(item, cells);
            continue;
        }
        for (int other : changed)
            if (m_state.item(m_model.engineItem(other)).placed)
                m_state.remove(m_model.engineItem(other));
        for (std::size_t undo = 0; undo < changed.size(); ++undo)
            if (!previous[undo].empty())
                m_state.place(m_model.engineItem(changed[undo]), previous[undo]);
        return false;
    }
    return true;
}

void SearchPhase::setReasons(const search::Assignment& assignment, const std::vector<std::string>& reasons) {
    for (int p = 0; p < m_model.problemItems(); ++p) {
        std::string& reason = m_reasons[m_model.engineItem(p)];
        if (assignment.items[p].placed())
            reason.clear();
        else if (m_model.noRoomOfItsKind(p) || (m_model.needsRoom(p) && onlyRoomMissing(assignment, p)))
            reason = roomReason(m_state, m_model.engineItem(p));
        else if (static_cast<std::size_t>(p) < reasons.size())
            reason = reasons[p];
        else
            reason = search::pendingReason(m_model.problem(), assignment, p);
    }
}

bool SearchPhase::onlyRoomMissing(const search::Assignment& assignment, int problemItem) const {
    const search::Problem& problem = m_model.problem();
    std::vector<char> blocked(problem.resources.size(), 0);
    for (const int r : problem.fixedResources)
        blocked[r] = 1;
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const search::ItemChoice& choice = assignment.items[i];
        if (!choice.placed())
            continue;
        const search::Option& option = problem.items[i].options[choice.option];
        for (std::size_t p = 0; p < option.parts.size(); ++p)
            for (const int r : option.parts[p].placements[choice.placements[p]].resources)
                blocked[r] = 1;
    }
    const std::vector<search::Option>& options = problem.items[problemItem].options;
    return std::any_of(options.begin(), options.end(), [&](const search::Option& option) {
        return search::optionCanBePlaced(problem, option, blocked);
    });
}

} // namespace generation
