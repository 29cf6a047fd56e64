#include "support/TimetableChecker.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "generation/Shape.hpp"
#include "generation/ShiftSlots.hpp"
#include "generation/Text.hpp"

namespace generation {

using db::ClassGridRow;

namespace {

struct Block {
    std::size_t header = 0;
    std::vector<std::size_t> rows;
    const ClassInfo* turma = nullptr;
};

bool marked(const std::vector<AvailabilityRow>& rows, const std::string& shift, const std::string& horario, int day) {
    for (const AvailabilityRow& row : rows)
        if (row.turno == shift && row.horario[day] == horario && row.check[day] == kMarked)
            return true;
    return false;
}

// "HH:mm - HH:mm" as minutes of the day; {-1, -1} for any other text.
std::pair<int, int> span(const std::string& text) {
    const auto digit = [&](std::size_t at) { return text[at] - '0'; };
    const auto minutes = [&](std::size_t at) {
        return (digit(at) * 10 + digit(at + 1)) * 60 + digit(at + 3) * 10 + digit(at + 4);
    };
    if (text.size() != 13 || text[2] != ':' || text.substr(5, 3) != " - " || text[10] != ':')
        return {-1, -1};
    for (const std::size_t at : {0U, 1U, 3U, 4U, 8U, 9U, 11U, 12U})
        if (text[at] < '0' || text[at] > '9')
            return {-1, -1};
    return {minutes(0), minutes(8)};
}

// Two slot texts share a minute; a text that is no time span only meets the same text.
bool meet(const std::string& a, const std::string& b) {
    const auto [aStart, aEnd] = span(a);
    const auto [bStart, bEnd] = span(b);
    if (aStart < 0 || bStart < 0)
        return a == b;
    return aStart < bEnd && bStart < aEnd;
}

// A mark of the teacher at a slot of any shift that overlaps the slot on the day.
bool markedAnyShift(const std::vector<AvailabilityRow>& rows, const std::string& horario, int day) {
    for (const AvailabilityRow& row : rows)
        if (row.check[day] == kMarked && !row.horario[day].empty() && meet(row.horario[day], horario))
            return true;
    return false;
}

template <typename T> const T* findByCod(const std::vector<T>& list, int cod) {
    for (const T& entry : list)
        if (entry.cod == cod)
            return &entry;
    return nullptr;
}

std::string where(const ClassGridRow& row, int day) {
    return row.nivelCurso + " " + row.horario + " " + std::string(kDayColumns[day]);
}

} // namespace

TimetableChecker::TimetableChecker(const Snapshot& snapshot, Mode mode)
    : m_snapshot(snapshot)
    , m_mode(mode) {}

// The requirements on the teachers' days, each counted here on its own: at most N lessons a day, at most N in a row
// (a slot starting when the one before ends continues a row), at least N on a day with any, at least H hours from
// the end of one day's last lesson to the start of the next day's first.
void TimetableChecker::checkDayRequirements(
    const std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>>& teacherSlots,
    std::vector<std::string>& problems) const {
    const SchoolRules& rules = m_snapshot.regras;
    const auto required = [&](RuleKind kind, int cod) -> int {
        return rules.rule(kind).ativa && rules.rule(kind).exigencia ? rules.valueFor(kind, cod).value_or(-1) : -1;
    };
    const auto minutes = [](const std::string& text, std::size_t at) {
        return std::stoi(text.substr(at, 2)) * 60 + std::stoi(text.substr(at + 3, 2));
    };
    std::map<std::pair<int, int>, std::pair<int, int>> firstLast; // teacher, day -> first start, last end
    for (const auto& [key, slots] : teacherSlots) {
        const auto [cod, day] = key;
        std::vector<std::pair<int, int>> spans;
        for (const auto& slot : slots)
            spans.emplace_back(minutes(slot.first, 0), minutes(slot.first, 8));
        std::sort(spans.begin(), spans.end());
        const std::string who = "teacher " + std::to_string(cod) + " on " + std::string(kDayColumns[day]);
        const int most = required(RuleKind::AulasPorDia, cod);
        if (most >= 0 && static_cast<int>(spans.size()) > most)
            problems.push_back(who + ": " + std::to_string(spans.size()) + " lessons, at most " + std::to_string(most) +
                               " required");
        const int least = required(RuleKind::AulasMinimas, cod);
        if (least >= 0 && !spans.empty() && static_cast<int>(spans.size()) < least)
            problems.push_back(who + ": " + std::to_string(spans.size()) + " lessons, at least " +
                               std::to_string(least) + " required");
        const int row = required(RuleKind::AulasSeguidas, cod);
        int length = 0;
        for (std::size_t i = 0; i < spans.size(); ++i) {
            length = i > 0 && spans[i].first <= spans[i - 1].second ? length + 1 : 1;
            if (row >= 0 && length == row + 1)
                problems.push_back(who + ": more than " + std::to_string(row) + " lessons in a row");
        }
        int last = 0;
        for (const auto& span : spans)
            last = std::max(last, span.second);
        if (!spans.empty())
            firstLast[key] = {spans.front().first, last};
    }
    for (const auto& [key, span] : firstLast) {
        const int hours = required(RuleKind::Descanso, key.first);
        const auto next = firstLast.find({key.first, key.second + 1});
        if (hours >= 0 && next != firstLast.end() && 24 * 60 - span.second + next->second.first < hours * 60)
            problems.push_back("teacher " + std::to_string(key.first) + ": less than " + std::to_string(hours) +
                               " hours of rest after " + std::string(kDayColumns[key.second]));
    }
}

std::vector<std::string> TimetableChecker::check(const db::TimetableRows& tables) const {
    std::vector<std::string> problems;
    const auto& rows = tables.cabecalho;

    std::vector<Block> blocks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].horario == kHeaderHorario)
            blocks.push_back({i, {}, nullptr});
        else if (blocks.empty())
            problems.push_back("slot row before any header: " + rows[i].horario);
        else
            blocks.back().rows.push_back(i);
    }
    std::set<const ClassInfo*> used;
    for (Block& block : blocks) {
        const ClassGridRow& header = rows[block.header];
        for (const ClassInfo& turma : m_snapshot.turmas) {
            if (used.count(&turma) == 0 && turma.semPer == m_snapshot.semPer && turma.ano == m_snapshot.ano &&
                turma.curso == header.curso && turma.nome == header.nivelCurso && turma.serie == header.seriePeriodo &&
                turma.turno == header.turno) {
                block.turma = &turma;
                used.insert(&turma);
                break;
            }
        }
        if (block.turma == nullptr)
            problems.push_back("block of no class of the period: " + header.nivelCurso);
    }

    // Lessons per class and item key (subject, teacher code).
    using ItemKey = std::tuple<const ClassInfo*, int, int>;
    std::map<ItemKey, std::vector<CellRef>> lessons;
    // Per teacher code and day: the slots of its lessons, with where each is.
    std::map<std::pair<int, int>, std::vector<std::pair<std::string, std::string>>> teacherSlots;
    std::vector<Lesson> placed;
    for (const Block& block : blocks) {
        if (block.turma == nullptr)
            continue;
        const ClassInfo& turma = *block.turma;
        const SeriesInfo* series = findByCod(m_snapshot.series, turma.codSerie);
        const std::vector<TimeSlot> slots = slotsOfShift(m_snapshot.turnos, turma.turno);
        if (slots.size() != block.rows.size())
            problems.push_back(turma.nome + ": " + std::to_string(block.rows.size()) + " slot rows for " +
                               std::to_string(slots.size()) + " slots");
        for (std::size_t r = 0; r < block.rows.size(); ++r) {
            const ClassGridRow& row = rows[block.rows[r]];
            if (r < slots.size() && row.horario != slotText(slots[r].horaInicial, slots[r].horaFinal))
                problems.push_back(turma.nome + ": slot row " + row.horario + " out of order");
            for (int day = 0; day < kDayCount; ++day) {
                const bool school = series != nullptr && marked(series->horarios, turma.turno, row.horario, day);
                const std::string& text = row.dias[day];
                if (!school && text != kNaoLetivo)
                    problems.push_back(where(row, day) + ": not a school slot-day but holds \"" + text + "\"");
                if (school && text == kNaoLetivo)
                    problems.push_back(where(row, day) + ": school slot-day marked Não Letivo");
                if (text.empty() || text == kNaoLetivo)
                    continue;
                if (row.prof[day].empty() || !row.codProf[day] || !row.codDisc[day]) {
                    problems.push_back(where(row, day) + ": lesson without teacher or subject code");
                    continue;
                }
                auto& busy = teacherSlots[{*row.codProf[day], day}];
                for (const auto& [horario, place] : busy)
                    if (meet(horario, row.horario))
                        problems.push_back(where(row, day) + ": teacher " + row.prof[day] +
                                           " has two lessons at once (also " + place + ")");
                busy.emplace_back(row.horario, where(row, day));
                const TeacherInfo* teacher = findByCod(m_snapshot.professores, *row.codProf[day]);
                if (teacher != nullptr && markedAnyShift(teacher->horariosInviaveis, row.horario, day))
                    problems.push_back(where(row, day) + ": teacher " + row.prof[day] + " is unavailable");
                lessons[{&turma, *row.codDisc[day], *row.codProf[day]}].push_back({static_cast<int>(r), day});
                const SchoolRules& rules = m_snapshot.regras;
                if (rules.rule(RuleKind::LugarDisciplina).ativa && rules.rule(RuleKind::LugarDisciplina).exigencia)
                    for (const AvoidedSlot& slot : rules.lugares)
                        if (slot.codDisciplina == *row.codDisc[day] && slot.turno == turma.turno &&
                            slot.posicao == static_cast<int>(r) + 1)
                            problems.push_back(where(row, day) + ": subject in a slot the school keeps it off");
                placed.push_back({&turma, day, row.horario, *row.codDisc[day], *row.codProf[day], where(row, day)});
            }
        }
    }

    checkDayRequirements(teacherSlots, problems);

    std::map<ItemKey, int> expected;
    std::map<ItemKey, int> itemsWithKey;
    for (const db::WorkItemRow& item : tables.gerarHorarios) {
        const ClassInfo* turma = nullptr;
        for (const Block& block : blocks)
            if (block.turma != nullptr && block.turma->cod == item.cod)
                turma = block.turma;
        const std::string name = item.nivelCurso + " " + item.disciplina;
        if (turma == nullptr) {
            problems.push_back(name + ": item of no class block");
            continue;
        }
        const ItemKey key{turma, item.codDisciplina, item.codProf};
        ++itemsWithKey[key];
        expected[key] += item.placed ? std::max(item.qtdAula, 0) : 0;
    }
    for (const auto& [key, count] : expected) {
        const auto found = lessons.find(key);
        const std::vector<CellRef> cells = found == lessons.end() ? std::vector<CellRef>{} : found->second;
        const ClassInfo& turma = *std::get<0>(key);
        const std::string name = turma.nome + " subject " + std::to_string(std::get<1>(key));
        if (static_cast<int>(cells.size()) != count) {
            problems.push_back(name + ": " + std::to_string(cells.size()) + " lessons for " + std::to_string(count));
            continue;
        }
        if (cells.empty() || itemsWithKey[key] != 1)
            continue;
        if (!isValidShape(m_mode, cells))
            problems.push_back(name + ": lessons do not form a shape of the mode");
        const SubjectInfo* subject = findByCod(m_snapshot.disciplinas, std::get<1>(key));
        bool tied = false;
        if (subject != nullptr)
            for (const AvailabilityRow& row : subject->horarios)
                for (const std::string& check : row.check)
                    tied = tied || (row.turno == turma.turno && check != "N");
        if (!tied)
            continue;
        std::array<int, kDayCount> top;
        top.fill(-1);
        for (const CellRef cell : cells)
            if (top[cell.day] < 0 || cell.row < top[cell.day])
                top[cell.day] = cell.row;
        const std::vector<TimeSlot> slots = slotsOfShift(m_snapshot.turnos, turma.turno);
        for (int day = 0; day < kDayCount; ++day)
            if (top[day] >= 0 && !marked(subject->horarios, turma.turno,
                                         slotText(slots[top[day]].horaInicial, slots[top[day]].horaFinal), day))
                problems.push_back(name + ": tied subject starts at an unmarked slot on " +
                                   std::string(kDayColumns[day]));
    }
    for (const auto& [key, cells] : lessons)
        if (expected.count(key) == 0)
            problems.push_back(std::get<0>(key)->nome + ": lessons of subject " + std::to_string(std::get<1>(key)) +
                               " that no item asks for");
    checkRooms(tables, placed, problems);
    checkMeetings(tables, placed, problems);
    return problems;
}

void TimetableChecker::checkMeetings(const db::TimetableRows& tables, const std::vector<Lesson>& lessons,
                                     std::vector<std::string>& problems) const {
    for (const Meeting& meeting : m_snapshot.reunioes) {
        // The participants, as the registry names them.
        std::set<int> teachers;
        if (meeting.participantes == MeetingParticipants::Todos)
            for (const TeacherInfo& teacher : m_snapshot.professores)
                if (!teacher.desativado)
                    teachers.insert(teacher.cod);
        if (meeting.participantes == MeetingParticipants::Curso)
            for (const ClassInfo& turma : m_snapshot.turmas)
                if (turma.codCurso == meeting.codCurso && turma.semPer == m_snapshot.semPer &&
                    turma.ano == m_snapshot.ano)
                    for (const SeriesLoad& load : loadsOf(m_snapshot, turma))
                        if (!load.nomeProfessor.empty())
                            teachers.insert(load.codProfessor);
        if (meeting.participantes == MeetingParticipants::Escolhidos)
            teachers.insert(meeting.escolhidos.begin(), meeting.escolhidos.end());
        // The grid's marks, and the slots the result gives the meeting (each once, every participant in each).
        std::set<std::tuple<int, std::string, std::string>> marks;
        for (const AvailabilityRow& row : meeting.horarios)
            for (int day = 0; day < kDayCount; ++day)
                if (row.check[day] == "S" && !row.horario[day].empty())
                    marks.insert({day, row.turno, row.horario[day]});
        std::map<std::tuple<int, std::string, std::string>, std::set<int>> given;
        for (const MeetingRow& row : tables.reunioes)
            if (row.codReuniao == meeting.cod)
                given[{row.day, row.turno, row.horario}].insert(row.codProfessor);
        const std::string name = "meeting " + meeting.nome;
        const std::size_t wanted = meeting.necessarios > 0 ? std::size_t(meeting.necessarios) : marks.size();
        if (given.size() != std::min(wanted, marks.size()))
            problems.push_back(name + ": " + std::to_string(given.size()) + " slots for " + std::to_string(wanted));
        for (const auto& [slot, who] : given) {
            if (marks.count(slot) == 0)
                problems.push_back(name + ": slot " + std::get<2>(slot) + " is not one of its grid");
            if (who != teachers)
                problems.push_back(name + ": slot " + std::get<2>(slot) + " without all its participants");
            for (const Lesson& lesson : lessons)
                if (teachers.count(lesson.codProf) && lesson.day == std::get<0>(slot) &&
                    meet(lesson.horario, std::get<2>(slot)))
                    problems.push_back(lesson.where + ": teacher " + std::to_string(lesson.codProf) +
                                       " teaches during " + name);
        }
    }
}

void TimetableChecker::checkRooms(const db::TimetableRows& tables, const std::vector<Lesson>& lessons,
                                  std::vector<std::string>& problems) const {
    // The rooms each lesson may have; empty: none.
    const auto allowed = [&](const Lesson& lesson) {
        std::set<int> rooms;
        if (m_snapshot.salas.empty())
            return rooms;
        const SeriesLoad* load = nullptr;
        for (const SeriesLoad& candidate : loadsOf(m_snapshot, *lesson.turma))
            if (candidate.codDisciplina == lesson.codDisc &&
                (load == nullptr || candidate.codProfessor == lesson.codProf))
                load = &candidate;
        std::string kind = load != nullptr ? load->tipoSala : std::string();
        if (load != nullptr && load->codSala > 0) {
            rooms.insert(load->codSala);
            return rooms;
        }
        if (kind.empty())
            if (const SubjectInfo* subject = findByCod(m_snapshot.disciplinas, lesson.codDisc))
                kind = subject->tipoSala;
        if (kind.empty()) {
            if (lesson.turma->codSala > 0)
                rooms.insert(lesson.turma->codSala);
            return rooms;
        }
        for (const RoomInfo& room : m_snapshot.salas)
            if (room.tipo == kind)
                rooms.insert(room.cod);
        if (rooms.empty())
            rooms.insert(-1); // a kind no room has: the lesson cannot be placed
        return rooms;
    };
    std::map<std::tuple<int, int, std::string>, std::vector<int>> roomsOfCell;
    for (const db::LessonRoomRow& row : tables.salas)
        roomsOfCell[{row.codTurma, row.day, row.horario}].push_back(row.codSala);
    std::set<std::tuple<int, int, std::string>> seen;
    // Per room and day: the slots it holds a lesson in.
    std::map<std::pair<int, int>, std::vector<std::string>> held;
    for (const Lesson& lesson : lessons) {
        const std::tuple<int, int, std::string> cell{lesson.turma->cod, lesson.day, lesson.horario};
        seen.insert(cell);
        const std::set<int> rooms = allowed(lesson);
        const auto found = roomsOfCell.find(cell);
        const std::vector<int> given = found == roomsOfCell.end() ? std::vector<int>{} : found->second;
        if (rooms.empty()) {
            if (!given.empty())
                problems.push_back(lesson.where + ": a room for a lesson that needs none");
            continue;
        }
        if (given.size() != 1) {
            problems.push_back(lesson.where + ": " + std::to_string(given.size()) +
                               " rooms for a lesson that needs one");
            continue;
        }
        if (rooms.count(given.front()) == 0)
            problems.push_back(lesson.where + ": room " + std::to_string(given.front()) + " does not fit the lesson");
        const RoomInfo* room = findByCod(m_snapshot.salas, given.front());
        if (room == nullptr) {
            problems.push_back(lesson.where + ": room " + std::to_string(given.front()) + " not registered");
            continue;
        }
        if (markedAnyShift(room->indisponiveis, lesson.horario, lesson.day))
            problems.push_back(lesson.where + ": room " + room->nome + " is unavailable");
        held[{room->cod, lesson.day}].push_back(lesson.horario);
    }
    for (const auto& [cell, rooms] : roomsOfCell)
        if (seen.count(cell) == 0)
            problems.push_back("a room row for no lesson: class " + std::to_string(std::get<0>(cell)) + " " +
                               std::get<2>(cell) + " day " + std::to_string(std::get<1>(cell)));
    // At the start of each lesson, the lessons under way in the room; the most at any minute is the most at a start.
    for (const auto& [key, slots] : held) {
        const RoomInfo* room = findByCod(m_snapshot.salas, key.first);
        for (const std::string& slot : slots) {
            const auto [start, end] = span(slot);
            int count = 0;
            for (const std::string& other : slots) {
                const auto [otherStart, otherEnd] = span(other);
                count += start < 0 || otherStart < 0 ? (other == slot ? 1 : 0)
                                                     : (otherStart <= start && start < otherEnd ? 1 : 0);
            }
            if (count > std::max(room->capacidade, 1))
                problems.push_back("room " + room->nome + " holds " + std::to_string(count) + " lessons at " + slot +
                                   " day " + std::to_string(key.second) + " for a capacity of " +
                                   std::to_string(room->capacidade));
        }
    }
}

} // namespace generation
