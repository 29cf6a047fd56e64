#include "generation/SearchModel.hpp"

#include <algorithm>
#include <array>
#include <map>

#include "generation/Quality.hpp"
#include "generation/ShiftSlots.hpp"
#include "generation/Text.hpp"

namespace generation {

namespace {

std::vector<CellRef> sorted(std::vector<CellRef> cells) {
    std::sort(cells.begin(), cells.end(),
              [](const CellRef& a, const CellRef& b) { return a.day != b.day ? a.day < b.day : a.row < b.row; });
    return cells;
}

search::ShapeMode shapeModeOf(Mode mode) {
    switch (mode) {
    case Mode::Geminada:
        return search::ShapeMode::Geminada;
    case Mode::NaoGeminada:
        return search::ShapeMode::NaoGeminada;
    case Mode::Distribuida:
        break;
    }
    return search::ShapeMode::Distribuida;
}

// The blocks of a DISTRIBUÍDA placement: the cells of each day, top row first, in day order.
std::vector<std::vector<CellRef>> blocksOf(const std::vector<CellRef>& cells) {
    std::vector<std::vector<CellRef>> blocks;
    for (const CellRef cell : sorted(cells)) {
        if (blocks.empty() || blocks.back().front().day != cell.day)
            blocks.emplace_back();
        blocks.back().push_back(cell);
    }
    return blocks;
}

} // namespace

SearchModel::SearchModel(const TimetableState& state, Mode mode)
    : m_state(state)
    , m_mode(mode) {
    m_problem.mode = shapeModeOf(mode);
    int next = 0;
    for (const ClassGrid& grid : state.grids()) {
        m_breaks.push_back(breaksBefore(grid.horarios, state.source().pesos.duplaAtravessaIntervalo));
        m_firstCell.push_back(next);
        next += grid.rows() * kDayCount;
    }
    m_atoms = state.timeLine().atoms();
    int teachers = 0;
    for (const ClassGrid& grid : state.grids()) {
        for (int item : grid.items) {
            teachers = std::max(teachers, state.item(item).teacher + 1);
            if (state.item(item).qtdAula > 0)
                m_engineItems.push_back(item);
        }
    }
    m_problem.resources.assign(static_cast<std::size_t>(next), search::ResourceKind::ClassCell);
    m_firstTeacherTime = next;
    m_problem.resources.resize(m_problem.resources.size() +
                                   static_cast<std::size_t>(teachers) * kDayCount * static_cast<std::size_t>(m_atoms),
                               search::ResourceKind::TeacherTime);
    m_firstItemDay = static_cast<int>(m_problem.resources.size());
    if (mode == Mode::Distribuida)
        m_problem.resources.resize(m_problem.resources.size() + m_engineItems.size() * kDayCount,
                                   search::ResourceKind::ItemDay);
    m_problem.items.resize(m_engineItems.size());
    addRooms();
    addQuality();
    for (int p = 0; p < problemItems(); ++p) {
        m_problem.items[p].lessons = state.item(m_engineItems[p]).qtdAula;
        m_problem.items[p].fixed = state.item(m_engineItems[p]).fixed && state.item(m_engineItems[p]).placed;
        if (mode == Mode::Distribuida)
            addSpreadBlocks(p);
        else
            addWholeShapes(p);
    }
}

search::Placement SearchModel::placementOf(int problemItem, std::vector<CellRef> cells) {
    const WorkItem& item = m_state.item(m_engineItems[problemItem]);
    const ClassGrid& grid = m_state.grid(item.grid);
    search::Placement placement;
    for (const CellRef cell : cells)
        placement.resources.push_back(cellResource(item.grid, cell));
    for (const CellRef cell : cells)
        for (const int atom : m_state.timeLine().atomsOf(grid.slotIds[cell.row]))
            placement.resources.push_back(m_firstTeacherTime + (item.teacher * kDayCount + cell.day) * m_atoms + atom);
    if (m_mode == Mode::Distribuida)
        placement.resources.push_back(m_firstItemDay + problemItem * kDayCount + cells.front().day);
    // The quality: lessons by day, shift and slot, the doubles of each day's run, the undesirable slots.
    std::array<std::vector<int>, kDayCount> rowsOfDay;
    for (const CellRef cell : cells) {
        placement.times.push_back({cell.day, m_track[item.grid], cell.row});
        rowsOfDay[cell.day].push_back(cell.row);
        placement.undesirable += item.undesirable[cell.row * kDayCount + cell.day] != 0 ? 1 : 0;
        placement.avoided += item.avoided[cell.row * kDayCount + cell.day] != 0 ? 1 : 0;
    }
    for (std::vector<int>& rows : rowsOfDay)
        placement.doubles += doublesOfRuns(std::move(rows), m_breaks[item.grid]);
    placement.tag = static_cast<int>(m_cells.size());
    if (needsRoom(problemItem))
        m_choices.push_back(roomChoices(problemItem, cells));
    else
        m_choices.emplace_back();
    m_cells.push_back(std::move(cells));
    return placement;
}

void SearchModel::addRooms() {
    const Snapshot& snapshot = m_state.source();
    std::vector<RoomNeed> needs;
    bool any = false;
    for (int p = 0; p < problemItems(); ++p) {
        needs.push_back(roomNeed(m_state, m_engineItems[p]));
        any = any || !needs.back().rooms.empty();
    }
    if (!any)
        return;
    m_needs = std::move(needs);
    m_calendar.emplace(snapshot);
    int places = 0;
    for (const RoomInfo& room : snapshot.salas) {
        m_firstPlace.push_back(places);
        places += std::max(room.capacidade, 1);
    }
    m_firstPlace.push_back(places);
    m_firstPlaceTime = static_cast<int>(m_problem.resources.size());
    m_problem.resources.resize(m_problem.resources.size() +
                                   static_cast<std::size_t>(places) * kDayCount * static_cast<std::size_t>(m_atoms),
                               search::ResourceKind::Other);
}

// One choice per day of the cells: a place of a room that fits and is free of marks at each of the day's lessons.
std::vector<search::Choice> SearchModel::roomChoices(int problemItem, const std::vector<CellRef>& cells) {
    // Few enough ways for the search's lowering (search::kMaxWaysPerPlacement): the last places of the days with
    // the most are left out beyond it.
    constexpr std::size_t kMostWays = 512;
    const WorkItem& item = m_state.item(m_engineItems[problemItem]);
    const ClassGrid& grid = m_state.grid(item.grid);
    const RoomCalendar& calendar = *m_calendar;
    std::vector<search::Choice> choices;
    std::vector<RoomGroup> groups;
    for (int day = 0; day < kDayCount; ++day) {
        RoomGroup group;
        for (const CellRef cell : cells)
            if (cell.day == day)
                group.cells.push_back(cell);
        if (group.cells.empty())
            continue;
        search::Choice choice;
        for (const int room : m_needs[problemItem].rooms) {
            if (room < 0 || std::any_of(group.cells.begin(), group.cells.end(), [&](const CellRef cell) {
                    return calendar.unavailable(room, day, grid.horarios[cell.row]);
                }))
                continue;
            for (int place = m_firstPlace[room]; place < m_firstPlace[room + 1]; ++place) {
                std::vector<int> resources;
                for (const CellRef cell : group.cells)
                    for (const int atom : m_state.timeLine().atomsOf(grid.slotIds[cell.row]))
                        resources.push_back(m_firstPlaceTime + (place * kDayCount + day) * m_atoms + atom);
                choice.alternatives.push_back(std::move(resources));
                group.rooms.push_back(room);
            }
        }
        if (m_problem.items[problemItem].fixed) {
            choice.alternatives.emplace_back();
            group.rooms.push_back(-1);
        }
        choices.push_back(std::move(choice));
        groups.push_back(std::move(group));
    }
    const auto ways = [&] {
        std::size_t product = 1;
        for (const search::Choice& choice : choices)
            product *= std::max<std::size_t>(choice.alternatives.size(), 1);
        return product;
    };
    while (ways() > kMostWays) {
        const auto widest = std::max_element(choices.begin(), choices.end(), [](const auto& a, const auto& b) {
            return a.alternatives.size() < b.alternatives.size();
        });
        const std::size_t at = static_cast<std::size_t>(widest - choices.begin());
        // A locked item's "none" stays the last alternative.
        const std::size_t drop =
            m_problem.items[problemItem].fixed ? widest->alternatives.size() - 2 : widest->alternatives.size() - 1;
        widest->alternatives.erase(widest->alternatives.begin() + static_cast<std::ptrdiff_t>(drop));
        groups[at].rooms.erase(groups[at].rooms.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    m_groups.resize(m_cells.size() + 1);
    m_groups[m_cells.size()] = std::move(groups);
    return choices;
}

void SearchModel::setChoices(search::Part& part) const {
    if (m_needs.empty())
        return;
    for (search::Placement& placement : part.placements)
        placement.choices = m_choices[placement.tag];
}

std::vector<LessonRoom> SearchModel::roomsOf(int problemItem, const search::ItemChoice& choice,
                                             const std::vector<std::vector<int>>& picks) const {
    std::vector<LessonRoom> rooms;
    if (!choice.placed() || !needsRoom(problemItem))
        return rooms;
    const search::Option& option = m_problem.items[problemItem].options[choice.option];
    for (std::size_t p = 0; p < option.parts.size() && p < picks.size(); ++p) {
        const int tag = option.parts[p].placements[choice.placements[p]].tag;
        if (static_cast<std::size_t>(tag) >= m_groups.size())
            continue;
        const std::vector<RoomGroup>& groups = m_groups[tag];
        for (std::size_t g = 0; g < groups.size() && g < picks[p].size(); ++g) {
            const int room = groups[g].rooms[picks[p][g]];
            if (room < 0)
                continue;
            for (const CellRef cell : groups[g].cells)
                rooms.push_back({m_engineItems[problemItem], cell, room});
        }
    }
    return rooms;
}

// Teachers by code, their wishes for the week, the weights, and each grid's shift as the quality's track.
void SearchModel::addQuality() {
    const Snapshot& snapshot = m_state.source();
    const CostWeights& weights = snapshot.pesos;
    m_problem.weights = {weights.janelas, weights.dias, weights.duplas, weights.indesejaveis};
    const SchoolRules& rules = snapshot.regras;
    const auto weightOf = [&](RuleKind kind, int weight, cost::Criterion criterion) {
        if (!rules.rule(kind).ativa)
            return 0;
        if (rules.rule(kind).exigencia)
            m_problem.required |= search::requiredBit(criterion);
        return weight;
    };
    search::QualityWeights& w = m_problem.weights;
    w.overDay = weightOf(RuleKind::AulasPorDia, weights.aulasPorDia, cost::Criterion::PerDay);
    w.overRow = weightOf(RuleKind::AulasSeguidas, weights.aulasSeguidas, cost::Criterion::InARow);
    w.shortDay = weightOf(RuleKind::AulasMinimas, weights.diaCurto, cost::Criterion::ShortDay);
    w.rest = weightOf(RuleKind::Descanso, weights.descanso, cost::Criterion::Rest);
    // A subject's place as a requirement leaves no placement in its slots: nothing to weigh.
    w.subjectSlot = rules.rule(RuleKind::LugarDisciplina).exigencia
                        ? 0
                        : weightOf(RuleKind::LugarDisciplina, weights.lugarDisciplina, cost::Criterion::SubjectSlot);
    // The requirements weigh as much as a clash: the quality step takes them out before it lowers the wishes.
    const int required = search::requiredWeight(w.heaviestWish(m_problem.required));
    for (auto [criterion, weight] :
         {std::pair{cost::Criterion::PerDay, &w.overDay}, std::pair{cost::Criterion::InARow, &w.overRow},
          std::pair{cost::Criterion::ShortDay, &w.shortDay}, std::pair{cost::Criterion::Rest, &w.rest}})
        if ((m_problem.required & search::requiredBit(criterion)) != 0)
            *weight = required;
    for (const ClassGrid& grid : m_state.grids()) {
        const std::string& shift = snapshot.turmas[grid.turma].turno;
        const auto track = std::find(kShiftOrder.begin(), kShiftOrder.end(), shift);
        m_track.push_back(static_cast<int>(track - kShiftOrder.begin()));
    }
    std::map<int, int> teacherOfCode;
    for (int p = 0; p < problemItems(); ++p) {
        const WorkItem& item = m_state.item(m_engineItems[p]);
        const auto [found, added] =
            teacherOfCode.try_emplace(item.codProf, static_cast<int>(m_problem.teachers.size()));
        if (added) {
            search::TeacherWish wish;
            for (const TeacherInfo& teacher : snapshot.professores) {
                if (teacher.cod == item.codProf) {
                    wish.minDays = teacher.diasMin.value_or(-1);
                    wish.maxDays = teacher.diasMax.value_or(-1);
                    break;
                }
            }
            m_problem.teachers.push_back(wish);
        }
        search::Item& target = m_problem.items[p];
        target.teacher = found->second;
        target.doublesWanted = item.doublesWanted;
    }
    // The rules on the teachers' days, and the spans of the tracks' slots by which they are told.
    const bool dayRules = rules.rule(RuleKind::AulasPorDia).ativa || rules.rule(RuleKind::AulasSeguidas).ativa ||
                          rules.rule(RuleKind::AulasMinimas).ativa || rules.rule(RuleKind::Descanso).ativa;
    if (!dayRules)
        return;
    m_problem.dayLimits.resize(m_problem.teachers.size());
    for (const auto& [cod, teacher] : teacherOfCode) {
        cost::DayLimits& limits = m_problem.dayLimits[teacher];
        limits.maxPerDay = rules.valueFor(RuleKind::AulasPorDia, cod).value_or(-1);
        limits.maxInARow = rules.valueFor(RuleKind::AulasSeguidas, cod).value_or(-1);
        limits.minPerDay = rules.valueFor(RuleKind::AulasMinimas, cod).value_or(-1);
        const int hours = rules.valueFor(RuleKind::Descanso, cod).value_or(-1);
        limits.restMinutes = hours >= 0 ? hours * 60 : -1;
    }
    for (std::string_view shift : kShiftOrder) {
        std::vector<Interval>& spans = m_problem.slotSpans.emplace_back();
        for (const TimeSlot& slot : m_state.shiftSlots(shift))
            spans.push_back(intervalOf(slotText(slot.horaInicial, slot.horaFinal)).value_or(Interval{}));
    }
}

// Shapes are counted as the pending reasons need them: inside school cells, then dropped by the teacher's
// unavailable slots, then (available) by the subject's marked slots.
void SearchModel::count(search::CandidateCounts& counts, PlacementFault fault) const {
    switch (fault) {
    case PlacementFault::None:
    case PlacementFault::OverlappingSlots:
        ++counts.shapes;
        break;
    case PlacementFault::TeacherUnavailable:
        ++counts.shapes;
        ++counts.teacherUnavailable;
        break;
    case PlacementFault::SubjectSlot:
        ++counts.shapes;
        ++counts.tiedSubject;
        break;
    case PlacementFault::AvoidedSlot:
        ++counts.shapes;
        ++counts.avoidedSlot;
        break;
    default:
        break;
    }
}

void SearchModel::addWholeShapes(int problemItem) {
    const int engineItem = m_engineItems[problemItem];
    const WorkItem& item = m_state.item(engineItem);
    const int rows = m_state.grid(item.grid).rows();
    search::Item& target = m_problem.items[problemItem];
    search::Part part{item.qtdAula, {}};
    for (ShapeOption option : shapeOptions(m_mode)) {
        for (int start = 0; start < rows; ++start) {
            std::vector<CellRef> cells = shapeCells(option, start, item.qtdAula, rows);
            if (cells.empty())
                continue;
            const PlacementFault fault = m_state.checkPlacement(engineItem, cells, m_mode, Scope::Empty);
            count(target.counts, fault);
            if (fault == PlacementFault::None)
                part.placements.push_back(placementOf(problemItem, std::move(cells)));
        }
    }
    setChoices(part);
    target.options.push_back(search::Option{{std::move(part)}, 0});
}

// One option per split into doubles and singles, most doubles first; every single beyond the one an odd count
// needs costs 1, so that the search prefers doubles once everything that fits is in.
void SearchModel::addSpreadBlocks(int problemItem) {
    const int engineItem = m_engineItems[problemItem];
    const WorkItem& item = m_state.item(engineItem);
    const ClassGrid& grid = m_state.grid(item.grid);
    search::Item& target = m_problem.items[problemItem];
    std::array<std::vector<search::Placement>, kLongestSpreadBlock + 1> blocks;
    for (int length = kLongestSpreadBlock; length >= 1; --length) {
        for (ShapeOption option : shapeOptions(m_mode)) {
            for (int start = 0; start < grid.rows(); ++start) {
                std::vector<CellRef> cells = shapeCells(option, start, length, grid.rows());
                if (cells.empty())
                    continue;
                const PlacementFault fault = m_state.checkCells(engineItem, cells, Scope::Empty);
                count(target.counts, fault);
                if (fault == PlacementFault::None)
                    blocks[length].push_back(placementOf(problemItem, std::move(cells)));
            }
        }
    }
    int schoolDays = 0;
    for (int day = 0; day < kDayCount; ++day) {
        bool school = false;
        for (int row = 0; row < grid.rows(); ++row)
            school = school || grid.cell(row, day) != kNonSchoolCell;
        schoolDays += school ? 1 : 0;
    }
    const int lessons = item.qtdAula;
    for (int doubles = lessons / 2; doubles >= 0; --doubles) {
        const int singles = lessons - 2 * doubles;
        if (doubles + singles > schoolDays)
            continue;
        search::Option option;
        option.cost = singles - lessons % 2;
        for (int k = 0; k < doubles; ++k)
            option.parts.push_back(search::Part{2, blocks[2]});
        for (int k = 0; k < singles; ++k)
            option.parts.push_back(search::Part{1, blocks[1]});
        for (search::Part& part : option.parts)
            setChoices(part);
        target.options.push_back(std::move(option));
    }
}

std::optional<int> SearchModel::findPlacement(const search::Part& part, const std::vector<CellRef>& cells) const {
    const std::vector<CellRef> wanted = sorted(cells);
    for (std::size_t q = 0; q < part.placements.size(); ++q)
        if (sorted(m_cells[part.placements[q].tag]) == wanted)
            return static_cast<int>(q);
    return std::nullopt;
}

std::optional<search::Assignment> SearchModel::choicesOf(const TimetableState& state) const {
    search::Assignment assignment = search::emptyAssignment(m_problem);
    for (int p = 0; p < problemItems(); ++p) {
        const WorkItem& item = state.item(m_engineItems[p]);
        if (!item.placed)
            continue;
        const std::vector<search::Option>& options = m_problem.items[p].options;
        search::ItemChoice& choice = assignment.items[p];
        if (m_mode != Mode::Distribuida) {
            const auto found =
                options.empty() ? std::nullopt : findPlacement(options.front().parts.front(), item.cells);
            if (!found)
                return std::nullopt;
            choice.option = 0;
            choice.placements = {*found};
            continue;
        }
        const std::vector<std::vector<CellRef>> blocks = blocksOf(item.cells);
        const int doubles = static_cast<int>(
            std::count_if(blocks.begin(), blocks.end(), [](const auto& block) { return block.size() == 2; }));
        for (std::size_t o = 0; o < options.size() && !choice.placed(); ++o) {
            const std::vector<search::Part>& parts = options[o].parts;
            if (parts.size() != blocks.size() || std::count_if(parts.begin(), parts.end(), [](const auto& part) {
                                                     return part.lessons == 2;
                                                 }) != doubles)
                continue;
            // Doubles take the option's first parts, singles the rest, each in day order.
            std::vector<int> placements;
            std::size_t nextDouble = 0;
            std::size_t nextSingle = static_cast<std::size_t>(doubles);
            placements.resize(parts.size(), -1);
            for (const std::vector<CellRef>& block : blocks) {
                const std::size_t at = block.size() == 2 ? nextDouble++ : nextSingle++;
                const auto found = findPlacement(parts[at], block);
                if (!found)
                    return std::nullopt;
                placements[at] = *found;
            }
            choice.option = static_cast<int>(o);
            choice.placements = std::move(placements);
        }
        if (!choice.placed())
            return std::nullopt;
    }
    return assignment;
}

std::vector<CellRef> SearchModel::cellsOf(int problemItem, const search::ItemChoice& choice) const {
    std::vector<CellRef> cells;
    if (!choice.placed())
        return cells;
    const search::Option& option = m_problem.items[problemItem].options[choice.option];
    for (std::size_t p = 0; p < option.parts.size(); ++p) {
        const std::vector<CellRef>& block = m_cells[option.parts[p].placements[choice.placements[p]].tag];
        cells.insert(cells.end(), block.begin(), block.end());
    }
    return cells;
}

} // namespace generation
