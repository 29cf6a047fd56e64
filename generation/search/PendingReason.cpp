#include "generation/search/PendingReason.hpp"

#include "generation/search/OptionFeasibility.hpp"

namespace generation::search {

namespace {

std::string lessonsText(int lessons) {
    return lessons == 1 ? "1 aula" : std::to_string(lessons) + " aulas";
}

std::string noShapeText(ShapeMode mode, int lessons) {
    const std::string block = lessons == 1 ? "1 aula" : std::to_string(lessons) + " aulas consecutivas";
    switch (mode) {
    case ShapeMode::Geminada:
        return "nenhum bloco de " + block + " na série";
    case ShapeMode::NaoGeminada:
        return "nenhum par de dias nem bloco de " + block + " na série";
    case ShapeMode::Distribuida:
        break;
    }
    return "dias letivos insuficientes na série para " + lessonsText(lessons);
}

bool anyOptionFits(const Problem& problem, const Item& item, const std::vector<char>& blocked) {
    for (const Option& option : item.options) {
        if (optionCanBePlaced(problem, option, blocked)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string pendingReason(const Problem& problem, const Assignment& assignment, int itemIndex) {
    const Item& item = problem.items[itemIndex];
    const std::string n = lessonsText(item.lessons);
    std::vector<char> blocked(problem.resources.size(), 0);
    if (!anyOptionFits(problem, item, blocked)) {
        const CandidateCounts& counts = item.counts;
        const bool teacher = counts.teacherUnavailable > 0;
        const bool tied = counts.tiedSubject > 0;
        const bool allKilled =
            counts.shapes > 0 && counts.teacherUnavailable + counts.tiedSubject + counts.avoidedSlot >= counts.shapes;
        if (allKilled && counts.avoidedSlot > 0) {
            return "nenhum bloco possível fora dos horários em que a escola não quer a disciplina";
        }
        if (allKilled && teacher && !tied) {
            return "professor indisponível em todos os blocos possíveis";
        }
        if (allKilled && tied && !teacher) {
            return "nenhum bloco possível nos horários marcados da disciplina";
        }
        if (allKilled) {
            return "professor indisponível ou horário não marcado da disciplina em todos os blocos possíveis";
        }
        // Some blocks are left, on too few days for all the lessons.
        if (teacher && !tied) {
            return "professor disponível em poucos dias para " + n;
        }
        if (tied) {
            return "horários marcados da disciplina em poucos dias para " + n;
        }
        return noShapeText(problem.mode, item.lessons);
    }

    bool fixedTeacher = false;
    for (int r : problem.fixedResources) {
        blocked[r] = 1;
    }
    if (!anyOptionFits(problem, item, blocked)) {
        for (const Option& option : item.options) {
            for (const Part& part : option.parts) {
                for (const Placement& placement : part.placements) {
                    for (int r : placement.resources) {
                        fixedTeacher =
                            fixedTeacher || (blocked[r] && problem.resources[r] == ResourceKind::TeacherTime);
                    }
                }
            }
        }
        return fixedTeacher ? "professor já ocupado em todos os blocos possíveis"
                            : "sem células livres na série para " + n;
    }

    // Room was there before the run's own lessons: name what the placed lessons take from it.
    std::vector<char> taken(problem.resources.size(), 0);
    for (std::size_t i = 0; i < assignment.items.size(); ++i) {
        const ItemChoice& choice = assignment.items[i];
        if (!choice.placed()) {
            continue;
        }
        const Option& option = problem.items[i].options[choice.option];
        for (std::size_t p = 0; p < option.parts.size(); ++p) {
            for (int r : option.parts[p].placements[choice.placements[p]].resources) {
                taken[r] = 1;
            }
        }
    }
    // The teacher is the obstacle only where the class cells are free; a full class is a matter of space.
    bool teacherConflict = false;
    for (const Option& option : item.options) {
        for (const Part& part : option.parts) {
            for (const Placement& placement : part.placements) {
                if (!placementIsClear(placement, blocked)) {
                    continue;
                }
                bool cellsFree = true;
                bool teacherTaken = false;
                for (int r : placement.resources) {
                    const bool teacher = problem.resources[r] == ResourceKind::TeacherTime;
                    cellsFree = cellsFree && (teacher || !taken[r]);
                    teacherTaken = teacherTaken || (teacher && taken[r]);
                }
                teacherConflict = teacherConflict || (cellsFree && teacherTaken);
            }
        }
    }
    return teacherConflict ? "sem espaço sem conflito de professor" : "sem espaço livre na série para " + n;
}

} // namespace generation::search
