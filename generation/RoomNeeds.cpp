#include "generation/RoomNeeds.hpp"

#include <algorithm>

#include "generation/Text.hpp"

namespace generation {

namespace {

std::vector<int> roomsCoded(const Snapshot& snapshot, int cod) {
    std::vector<int> rooms;
    for (std::size_t room = 0; room < snapshot.salas.size(); ++room) {
        if (snapshot.salas[room].cod == cod)
            rooms.push_back(int(room));
    }
    return rooms;
}

} // namespace

RoomNeed roomNeed(const TimetableState& state, int itemIndex) {
    const Snapshot& snapshot = state.source();
    if (snapshot.salas.empty())
        return {};
    const WorkItem& item = state.item(itemIndex);
    const ClassInfo& turma = snapshot.turmas[state.grid(item.grid).turma];
    const std::vector<SeriesLoad>& loads = loadsOf(snapshot, turma);
    const SeriesLoad* load = item.load < int(loads.size()) ? &loads[std::size_t(item.load)] : nullptr;
    if (load && load->codSala > 0)
        return {roomsCoded(snapshot, load->codSala), {}};
    std::string kind = load ? load->tipoSala : std::string();
    if (kind.empty()) {
        for (const SubjectInfo& subject : snapshot.disciplinas) {
            if (subject.cod == item.codDisciplina)
                kind = subject.tipoSala;
        }
    }
    if (kind.empty())
        return {turma.codSala > 0 ? roomsCoded(snapshot, turma.codSala) : std::vector<int>{}, {}};
    std::vector<int> rooms;
    for (std::size_t room = 0; room < snapshot.salas.size(); ++room) {
        if (snapshot.salas[room].tipo == kind)
            rooms.push_back(int(room));
    }
    // A shared court before a single lab.
    std::stable_sort(rooms.begin(), rooms.end(), [&](int a, int b) {
        const bool ownA = snapshot.salas[a].cod == turma.codSala;
        const bool ownB = snapshot.salas[b].cod == turma.codSala;
        if (ownA != ownB)
            return ownA;
        return snapshot.salas[a].capacidade > snapshot.salas[b].capacidade;
    });
    if (rooms.empty())
        rooms.push_back(-1);
    return {rooms, kind};
}

std::string roomReason(const TimetableState& state, int item) {
    const RoomNeed needed = roomNeed(state, item);
    if (!needed.kind.empty()) {
        if (needed.rooms.front() < 0)
            return "nenhuma sala do tipo " + needed.kind + " cadastrada";
        return "nenhuma sala do tipo " + needed.kind + " livre neste horário";
    }
    if (needed.rooms.empty())
        return "a sala pedida não está cadastrada";
    return "a sala " + state.source().salas[needed.rooms.front()].nome + " não está livre neste horário";
}

RoomCalendar::RoomCalendar(const Snapshot& snapshot)
    : m_marks(snapshot.salas.size()) {
    for (std::size_t room = 0; room < snapshot.salas.size(); ++room) {
        for (const AvailabilityRow& row : snapshot.salas[room].indisponiveis) {
            for (int day = 0; day < kDayCount; ++day) {
                if (row.check[day] == kMarked && !row.horario[day].empty())
                    m_marks[room].push_back({day, row.horario[day]});
            }
        }
    }
}

bool RoomCalendar::unavailable(int room, int day, const std::string& slot) const {
    return std::any_of(m_marks[room].begin(), m_marks[room].end(),
                       [&](const Mark& mark) { return mark.day == day && slotsOverlap(mark.slot, slot); });
}

} // namespace generation
