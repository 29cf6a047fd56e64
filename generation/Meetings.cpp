#include "generation/Meetings.hpp"

#include <algorithm>
#include <numeric>
#include <set>
#include <tuple>

#include "generation/Text.hpp"
#include "generation/TimeLine.hpp"

namespace generation {

namespace {

constexpr std::array<std::string_view, kDayCount> kDayWords = {"Domingo", "Segunda", "Terça", "Quarta",
                                                               "Quinta",  "Sexta",   "Sábado"};

int mondayFirst(int day) {
    return day == Domingo ? kDayCount : day;
}

const TeacherInfo* teacherOf(const Snapshot& snapshot, int cod) {
    for (const TeacherInfo& teacher : snapshot.professores)
        if (teacher.cod == cod)
            return &teacher;
    return nullptr;
}

std::string teacherName(const Snapshot& snapshot, int cod) {
    const TeacherInfo* teacher = teacherOf(snapshot, cod);
    return teacher ? teacher->professor : "#" + std::to_string(cod);
}

std::string className(const Snapshot& snapshot, int cod) {
    for (const ClassInfo& turma : snapshot.turmas)
        if (turma.cod == cod)
            return turma.nome;
    return "#" + std::to_string(cod);
}

bool undesirableFor(const TeacherInfo& teacher, const MeetingSlot& slot) {
    for (const AvailabilityRow& row : teacher.horariosIndesejaveis)
        if (row.check[slot.day] == kMarked && !row.horario[slot.day].empty() &&
            slotsOverlap(row.horario[slot.day], slot.horario))
            return true;
    return false;
}

std::string slotsWord(int count) {
    return count == 1 ? "1 horário" : std::to_string(count) + " horários";
}

} // namespace

std::string meetingSlotText(const MeetingSlot& slot) {
    return std::string(kDayWords[slot.day]) + " " + slot.horario + " (" + slot.turno + ")";
}

std::vector<MeetingSlot> slotsOf(const Meeting& meeting) {
    std::vector<MeetingSlot> slots;
    for (const AvailabilityRow& row : meeting.horarios)
        for (int day = 0; day < kDayCount; ++day)
            if (row.check[day] == kMarked && !row.horario[day].empty())
                slots.push_back({day, row.turno, row.horario[day]});
    const auto key = [](const MeetingSlot& slot) {
        const Interval span = intervalOf(slot.horario).value_or(Interval{});
        return std::make_tuple(mondayFirst(slot.day), span.start, slot.turno, slot.horario);
    };
    std::stable_sort(slots.begin(), slots.end(),
                     [&key](const MeetingSlot& a, const MeetingSlot& b) { return key(a) < key(b); });
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

std::vector<int> participantsOf(const Snapshot& snapshot, const Meeting& meeting) {
    std::set<int> codes;
    switch (meeting.participantes) {
    case MeetingParticipants::Todos:
        for (const TeacherInfo& teacher : snapshot.professores)
            if (!teacher.desativado)
                codes.insert(teacher.cod);
        break;
    case MeetingParticipants::Curso:
        for (const ClassInfo& turma : snapshot.turmas)
            if (turma.codCurso == meeting.codCurso && turma.semPer == snapshot.semPer && turma.ano == snapshot.ano)
                for (const SeriesLoad& load : loadsOf(snapshot, turma))
                    if (load.codProfessor > 0 && !load.nomeProfessor.empty())
                        codes.insert(load.codProfessor);
        break;
    case MeetingParticipants::Escolhidos:
        for (const int cod : meeting.escolhidos)
            if (teacherOf(snapshot, cod))
                codes.insert(cod);
        break;
    }
    return {codes.begin(), codes.end()};
}

bool lockedLessonAt(const Snapshot& snapshot, int teacher, const MeetingSlot& slot, int* lockedClass) {
    for (const LockedLesson& lock : snapshot.fixadas) {
        if (lock.codProf != teacher)
            continue;
        for (const LockedLesson::Cell& cell : lock.cells)
            if (cell.day == slot.day && slotsOverlap(cell.horario, slot.horario)) {
                if (lockedClass)
                    *lockedClass = lock.codTurma;
                return true;
            }
    }
    return false;
}

int meetingSlotCost(const Snapshot& snapshot, const std::vector<int>& teachers, const MeetingSlot& slot,
                    const SchoolAt& schoolAt) {
    int cost = 0;
    for (const int cod : teachers) {
        if (const TeacherInfo* teacher = teacherOf(snapshot, cod); teacher && undesirableFor(*teacher, slot))
            cost += snapshot.pesos.indesejaveis;
        if (schoolAt && schoolAt(cod, slot))
            cost += 1;
    }
    return cost;
}

std::vector<ScheduledMeeting> scheduleMeetings(const Snapshot& snapshot, const SchoolAt& schoolAt) {
    std::vector<ScheduledMeeting> scheduled;
    for (std::size_t m = 0; m < snapshot.reunioes.size(); ++m) {
        const Meeting& meeting = snapshot.reunioes[m];
        ScheduledMeeting taken;
        taken.meeting = static_cast<int>(m);
        taken.teachers = participantsOf(snapshot, meeting);
        const std::vector<MeetingSlot> slots = slotsOf(meeting);
        if (meeting.dados) {
            taken.horarios = *meeting.dados;
        } else if (meeting.necessarios <= 0) {
            taken.horarios = slots;
        } else {
            // Each free candidate with its cost; the cheapest go first, the earlier on a tie.
            std::vector<std::pair<int, std::size_t>> free;
            for (std::size_t s = 0; s < slots.size(); ++s) {
                const bool locked = std::any_of(taken.teachers.begin(), taken.teachers.end(), [&](int teacher) {
                    return lockedLessonAt(snapshot, teacher, slots[s]);
                });
                if (!locked)
                    free.emplace_back(meetingSlotCost(snapshot, taken.teachers, slots[s], schoolAt), s);
            }
            std::stable_sort(free.begin(), free.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::vector<std::size_t> chosen;
            for (std::size_t i = 0; i < free.size() && static_cast<int>(i) < meeting.necessarios; ++i)
                chosen.push_back(free[i].second);
            std::sort(chosen.begin(), chosen.end());
            for (const std::size_t s : chosen)
                taken.horarios.push_back(slots[s]);
        }
        scheduled.push_back(std::move(taken));
    }
    return scheduled;
}

std::vector<std::string> meetingConflicts(const Snapshot& snapshot) {
    std::vector<std::string> lines;
    for (const Meeting& meeting : snapshot.reunioes) {
        const std::vector<int> teachers = participantsOf(snapshot, meeting);
        const std::vector<MeetingSlot> slots = slotsOf(meeting);
        const std::string name = "Reunião " + meeting.nome + ": ";
        if (slots.empty()) {
            lines.push_back(name + "nenhum horário marcado.");
            continue;
        }
        if (meeting.necessarios <= 0) {
            for (const MeetingSlot& slot : slots)
                for (const int teacher : teachers) {
                    int turma = 0;
                    if (lockedLessonAt(snapshot, teacher, slot, &turma))
                        lines.push_back(name + "o professor " + teacherName(snapshot, teacher) +
                                        " tem aula fixada na turma " + className(snapshot, turma) + " em " +
                                        meetingSlotText(slot) + ", horário da reunião.");
                }
            continue;
        }
        int free = 0;
        std::vector<std::string> taken;
        for (const MeetingSlot& slot : slots) {
            std::string who;
            for (const int teacher : teachers) {
                int turma = 0;
                if (lockedLessonAt(snapshot, teacher, slot, &turma)) {
                    who = teacherName(snapshot, teacher) + " (turma " + className(snapshot, turma) + ")";
                    break;
                }
            }
            if (who.empty())
                ++free;
            else
                taken.push_back(meetingSlotText(slot) + ": aula fixada de " + who);
        }
        if (free < meeting.necessarios) {
            std::string line = name + "precisa de " + slotsWord(meeting.necessarios) + ", mas só " +
                               std::to_string(free) + " dos " + slotsWord(static_cast<int>(slots.size())) +
                               " candidatos " + (free == 1 ? "está livre" : "estão livres");
            if (!taken.empty()) {
                line += " (";
                for (std::size_t i = 0; i < taken.size(); ++i)
                    line += (i ? "; " : "") + taken[i];
                line += ")";
            }
            lines.push_back(line + ".");
        }
    }
    return lines;
}

} // namespace generation
