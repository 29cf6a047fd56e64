#include "generation/RuleConflicts.hpp"

#include <map>
#include <set>

#include "generation/LockedLessons.hpp"
#include "generation/Meetings.hpp"
#include "generation/TimetableState.hpp"

namespace generation {

namespace {

std::string teacherName(const Snapshot& snapshot, int cod, const std::string& fallback) {
    for (const TeacherInfo& teacher : snapshot.professores)
        if (teacher.cod == cod)
            return teacher.professor;
    return fallback;
}

} // namespace

std::vector<std::string> ruleConflicts(const Snapshot& snapshot, Mode mode) {
    std::vector<std::string> lines = meetingConflicts(snapshot);
    const SchoolRules& rules = snapshot.regras;
    if (!rules.any())
        return lines;
    TimetableState state(snapshot);
    // Per teacher code: its name, its week's lessons and the days its classes have school.
    struct Week {
        std::string name;
        int lessons = 0;
        std::set<int> days;
    };
    std::map<int, Week> weeks;
    for (const WorkItem& item : state.items()) {
        Week& week = weeks[item.codProf];
        week.name = teacherName(snapshot, item.codProf, item.nomeProfessor);
        week.lessons += std::max(item.qtdAula, 0);
        const ClassGrid& grid = state.grid(item.grid);
        for (int row = 0; row < grid.rows(); ++row)
            for (int day = 0; day < kDayCount; ++day)
                if (grid.cell(row, day) != kNonSchoolCell)
                    week.days.insert(day);
    }
    for (const auto& [cod, week] : weeks) {
        const auto most = rules.valueFor(RuleKind::AulasPorDia, cod);
        const auto least = rules.valueFor(RuleKind::AulasMinimas, cod);
        if (most && least && *least > *most)
            lines.push_back("Professor " + week.name + ": o mínimo de " + std::to_string(*least) +
                            " aulas por dia em que vem à escola é maior que o máximo de " + std::to_string(*most) +
                            " aulas por dia.");
        const int days = static_cast<int>(week.days.size());
        if (most && rules.rule(RuleKind::AulasPorDia).exigencia && week.lessons > *most * days)
            lines.push_back("Professor " + week.name + ": " + std::to_string(week.lessons) +
                            " aulas na semana não cabem em " + std::to_string(days) + " dias letivos de no máximo " +
                            std::to_string(*most) + " aulas.");
    }
    // The locked lessons, placed as a generation places them first, must keep the requirements.
    const std::string avoided = placementFaultText(state, 0, {}, mode, PlacementFault::AvoidedSlot);
    for (const DroppedLock& lock : placeLockedLessons(state, snapshot.fixadas, mode)) {
        if (lock.motivo.rfind("o professor teria", 0) == 0 || lock.motivo == avoided)
            lines.push_back("Aula fixada de " + lock.turma + " / " + lock.disciplina + ": " + lock.motivo + ".");
    }
    return lines;
}

} // namespace generation
