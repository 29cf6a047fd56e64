#include "generation/RoomAssignment.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace generation {

RoomAssignment::RoomAssignment(TimetableState& state, Mode mode)
    : m_state(state)
    , m_mode(mode)
    , m_calendar(state.source()) {
    m_busy.resize(state.source().salas.size());
    for (int item = 0; item < int(state.items().size()); ++item)
        m_needs.push_back(roomNeed(state, item));
}

RoomAssignment::Interval RoomAssignment::intervalOf(int item, const CellRef& cell) const {
    const ClassGrid& grid = m_state.grid(m_state.item(item).grid);
    Interval time{cell.day, cell.row, cell.row + 1};
    if (const auto span = generation::intervalOf(grid.horarios[cell.row])) {
        time.start = span->start;
        time.end = span->end;
    }
    return time;
}

bool RoomAssignment::unavailable(int room, int item, const CellRef& cell) const {
    return m_calendar.unavailable(room, cell.day, m_state.grid(m_state.item(item).grid).horarios[cell.row]);
}

int RoomAssignment::occupants(int room, const Interval& time) const {
    return int(std::count_if(m_busy[room].begin(), m_busy[room].end(), [&](const Interval& other) {
        return other.day == time.day && other.start < time.end && time.start < other.end;
    }));
}

bool RoomAssignment::fit(int item, const std::vector<CellRef>& cells, std::vector<int>& rooms,
                         const std::vector<std::vector<int>>& preferred) const {
    const std::vector<int>& options = candidates(item);
    rooms.assign(cells.size(), -1);
    if (options.empty())
        return true;
    const Snapshot& snapshot = m_state.source();
    int previous = -1;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const Interval time = intervalOf(item, cells[c]);
        // The room of the item's previous lesson first, so that a double lesson stays in one room; the preferred
        // rooms before it.
        std::vector<int> order = options;
        if (previous >= 0)
            std::stable_partition(order.begin(), order.end(), [&](int room) { return room == previous; });
        if (c < preferred.size()) {
            const std::vector<int>& first = preferred[c];
            std::stable_partition(order.begin(), order.end(),
                                  [&](int room) { return std::find(first.begin(), first.end(), room) != first.end(); });
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const auto rank = [&](int room) { return std::find(first.begin(), first.end(), room) - first.begin(); };
                return rank(a) < rank(b);
            });
        }
        for (const int room : order) {
            if (room < 0 || unavailable(room, item, cells[c]))
                continue;
            // Two cells of one item at the same time (never in a valid placement) count once each.
            int held = occupants(room, time);
            for (std::size_t earlier = 0; earlier < c; ++earlier) {
                const Interval other = intervalOf(item, cells[earlier]);
                if (rooms[earlier] == room && other.day == time.day && other.start < time.end && time.start < other.end)
                    ++held;
            }
            if (held < snapshot.salas[room].capacidade) {
                rooms[c] = room;
                break;
            }
        }
        if (rooms[c] < 0)
            return false;
        previous = rooms[c];
    }
    return true;
}

void RoomAssignment::take(int item, const std::vector<CellRef>& cells, const std::vector<int>& rooms) {
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (rooms[c] < 0)
            continue;
        Interval time = intervalOf(item, cells[c]);
        time.item = item;
        m_busy[rooms[c]].push_back(time);
        m_lessons.push_back({item, cells[c], rooms[c]});
    }
}

std::vector<std::vector<CellRef>> RoomAssignment::distributedPlacement(int item) const {
    // Day by day, a double where one is left and fits, else a single lesson, each block where the rooms fit.
    std::vector<CellRef> chosen;
    int left = m_state.item(item).qtdAula;
    std::vector<int> rooms;
    for (int day = 0; day < kDayCount && left > 0; ++day) {
        bool taken = false;
        for (int length = std::min(2, left); length >= 1 && !taken; --length) {
            for (const std::vector<CellRef>& block : m_state.enumerateBlocks(item, length, Scope::Current)) {
                if (block.front().day != day)
                    continue;
                std::vector<CellRef> cells = chosen;
                cells.insert(cells.end(), block.begin(), block.end());
                if (fit(item, cells, rooms)) {
                    chosen = std::move(cells);
                    left -= length;
                    taken = true;
                    break;
                }
            }
        }
    }
    if (left > 0 || !m_state.canPlace(item, chosen, Mode::Distribuida))
        return {};
    return {chosen};
}

void RoomAssignment::assignInPlace() {
    check({});
}

std::string RoomAssignment::check(const std::vector<int>& items) {
    if (m_state.source().salas.empty())
        return {};
    const auto changed = [&](int item) { return std::find(items.begin(), items.end(), item) != items.end(); };
    std::vector<int> order;
    for (int item = 0; item < int(m_state.items().size()); ++item) {
        if (m_state.item(item).placed && !candidates(item).empty())
            order.push_back(item);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (changed(a) != changed(b))
            return changed(b);
        return candidates(a).size() < candidates(b).size();
    });
    for (const int item : order) {
        std::vector<int> rooms;
        const std::vector<CellRef> cells = m_state.item(item).cells;
        if (fit(item, cells, rooms))
            take(item, cells, rooms);
        else if (changed(item))
            return roomReason(m_state, item);
    }
    return {};
}

void RoomAssignment::hold(const std::vector<LessonRoom>& lessons) {
    for (const LessonRoom& lesson : lessons) {
        Interval time = intervalOf(lesson.item, lesson.cell);
        time.item = lesson.item;
        m_busy[lesson.room].push_back(time);
        m_lessons.push_back(lesson);
    }
}

std::string RoomAssignment::seat(const std::vector<int>& items, const std::vector<LessonRoom>& before) {
    std::string reason;
    for (const int item : items) {
        const WorkItem& w = m_state.item(item);
        if (!w.placed || candidates(item).empty())
            continue;
        std::vector<int> had;
        for (const LessonRoom& lesson : before) {
            if (lesson.item == item && std::find(had.begin(), had.end(), lesson.room) == had.end())
                had.push_back(lesson.room);
        }
        std::vector<std::vector<int>> preferred;
        for (const CellRef& cell : w.cells) {
            std::vector<int> first;
            for (const LessonRoom& lesson : before) {
                if (lesson.item == item && lesson.cell == cell)
                    first.push_back(lesson.room);
            }
            first.insert(first.end(), had.begin(), had.end());
            preferred.push_back(std::move(first));
        }
        std::vector<int> rooms;
        if (!fit(item, w.cells, rooms, preferred)) {
            if (reason.empty())
                reason = roomReason(m_state, item);
            continue;
        }
        take(item, w.cells, rooms);
    }
    return reason;
}

std::string RoomAssignment::refusal(int item, const std::vector<CellRef>& cells, int room) const {
    const Snapshot& snapshot = m_state.source();
    const RoomInfo& chosen = snapshot.salas[std::size_t(room)];
    const RoomNeed& need = m_needs[std::size_t(item)];
    if (need.rooms.empty())
        return "esta aula não usa sala: nem a disciplina, nem a carga, nem a turma pedem uma";
    if (std::find(need.rooms.begin(), need.rooms.end(), room) == need.rooms.end()) {
        if (!need.kind.empty())
            return "a sala " + chosen.nome + " é do tipo " + chosen.tipo + "; a aula precisa de uma sala do tipo " +
                   need.kind;
        const std::string& asked =
            need.rooms.front() >= 0 ? snapshot.salas[std::size_t(need.rooms.front())].nome : std::string();
        return "a aula usa a sala " + asked + " (a da carga ou a sala própria da turma), não a sala " + chosen.nome;
    }
    const ClassGrid& grid = m_state.grid(m_state.item(item).grid);
    for (const CellRef& cell : cells) {
        static constexpr std::array<std::string_view, kDayCount> kDays = {"domingo", "segunda", "terça", "quarta",
                                                                          "quinta",  "sexta",   "sábado"};
        const std::string at = std::string(kDays[std::size_t(cell.day)]) + " " + grid.horarios[cell.row];
        if (unavailable(room, item, cell))
            return "a sala " + chosen.nome + " está indisponível neste horário (" + at + ")";
        const Interval time = intervalOf(item, cell);
        std::string users;
        int held = 0;
        for (const Interval& other : m_busy[std::size_t(room)]) {
            if (other.item == item || other.day != time.day || !(other.start < time.end && time.start < other.end))
                continue;
            ++held;
            const WorkItem& w = m_state.item(other.item);
            users += (users.empty() ? "" : ", ") + snapshot.turmas[m_state.grid(w.grid).turma].nome + " (" +
                     (w.siglaDisc.empty() ? w.disciplina : w.siglaDisc) + ")";
        }
        if (held >= chosen.capacidade)
            return "a sala " + chosen.nome + " já está ocupada neste horário (" + at + ") por " + users;
    }
    return {};
}

void RoomAssignment::release(int item) {
    for (std::vector<Interval>& busy : m_busy)
        std::erase_if(busy, [&](const Interval& time) { return time.item == item; });
    std::erase_if(m_lessons, [&](const LessonRoom& lesson) { return lesson.item == item; });
}

std::vector<std::vector<CellRef>> RoomAssignment::placementsOf(int item) const {
    return m_mode == Mode::Distribuida ? distributedPlacement(item)
                                       : m_state.enumeratePlacements(item, m_mode, Scope::Current);
}

bool RoomAssignment::moveWithAnother(int item) {
    // Another lesson of the same class makes way: the item takes cells where its rooms are free and the other goes
    // wherever it still fits, with its rooms.
    for (const int other : m_state.grid(m_state.item(item).grid).items) {
        const WorkItem& w = m_state.item(other);
        if (other == item || !w.placed || w.fixed)
            continue;
        const std::vector<CellRef> before = w.cells;
        std::vector<LessonRoom> kept;
        for (const LessonRoom& lesson : m_lessons) {
            if (lesson.item == other)
                kept.push_back(lesson);
        }
        release(other);
        m_state.remove(other);
        for (const std::vector<CellRef>& cells : placementsOf(item)) {
            std::vector<int> rooms;
            if (!m_state.canPlace(item, cells, m_mode) || !fit(item, cells, rooms))
                continue;
            m_state.place(item, cells);
            take(item, cells, rooms);
            for (const std::vector<CellRef>& otherCells : placementsOf(other)) {
                std::vector<int> otherRooms;
                if (m_state.canPlace(other, otherCells, m_mode) && fit(other, otherCells, otherRooms)) {
                    m_state.place(other, otherCells);
                    take(other, otherCells, otherRooms);
                    return true;
                }
            }
            release(item);
            m_state.remove(item);
        }
        m_state.place(other, before);
        for (const LessonRoom& lesson : kept) {
            Interval time = intervalOf(other, lesson.cell);
            time.item = other;
            m_busy[lesson.room].push_back(time);
            m_lessons.push_back(lesson);
        }
    }
    return false;
}

void RoomAssignment::run(std::vector<std::string>& reasons, const std::vector<LessonRoom>& given) {
    if (m_state.source().salas.empty())
        return;
    reasons.resize(m_state.items().size());
    std::vector<char> seated(m_state.items().size(), 0);
    for (const LessonRoom& lesson : given) {
        Interval time = intervalOf(lesson.item, lesson.cell);
        time.item = lesson.item;
        m_busy[lesson.room].push_back(time);
        m_lessons.push_back(lesson);
        seated[lesson.item] = 1;
    }
    std::vector<int> order;
    for (int item = 0; item < int(m_state.items().size()); ++item) {
        if (m_state.item(item).placed && !candidates(item).empty() && !seated[item])
            order.push_back(item);
    }
    // Locked lessons first, then the items with the fewest rooms to choose from.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        if (m_state.item(a).fixed != m_state.item(b).fixed)
            return m_state.item(a).fixed;
        return candidates(a).size() < candidates(b).size();
    });
    std::vector<int> homeless;
    for (const int item : order) {
        std::vector<int> rooms;
        const std::vector<CellRef> cells = m_state.item(item).cells;
        if (fit(item, cells, rooms))
            take(item, cells, rooms);
        else if (!m_state.item(item).fixed)
            homeless.push_back(item);
    }
    for (const int item : homeless) {
        // Moved already, with its rooms, to make way for an earlier one.
        if (std::any_of(m_lessons.begin(), m_lessons.end(),
                        [&](const LessonRoom& lesson) { return lesson.item == item; }))
            continue;
        m_state.remove(item);
        bool moved = false;
        std::vector<std::vector<CellRef>> placements = m_state.enumeratePlacements(item, m_mode, Scope::Current);
        if (m_mode == Mode::Distribuida)
            placements = distributedPlacement(item);
        for (const std::vector<CellRef>& cells : placements) {
            std::vector<int> rooms;
            if (m_state.canPlace(item, cells, m_mode) && fit(item, cells, rooms)) {
                m_state.place(item, cells);
                take(item, cells, rooms);
                moved = true;
                break;
            }
        }
        if (!moved)
            moved = moveWithAnother(item);
        if (!moved)
            reasons[item] = roomReason(m_state, item);
    }
}

} // namespace generation
