#include "generation/Quality.hpp"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>

#include "generation/ShiftSlots.hpp"
#include "generation/Text.hpp"
#include "generation/TimeLine.hpp"
#include "generation/TimetableState.hpp"
#include "generation/cost/Terms.hpp"

namespace generation {

namespace {

const SeriesLoad* loadOf(const Snapshot& snapshot, const QualityLesson& lesson) {
    if (lesson.turma < 0 || lesson.turma >= static_cast<int>(snapshot.turmas.size()))
        return nullptr;
    const ClassInfo& turma = snapshot.turmas[lesson.turma];
    if (!takesPart(snapshot, turma))
        return nullptr;
    const std::vector<SeriesLoad>& loads = loadsOf(snapshot, turma);
    if (lesson.load < 0 || lesson.load >= static_cast<int>(loads.size()))
        return nullptr;
    const SeriesLoad& load = loads[static_cast<std::size_t>(lesson.load)];
    return load.nomeProfessor.empty() ? nullptr : &load;
}

// The slot texts of every shift, by start time.
std::map<std::string, std::vector<std::string>, std::less<>> slotTexts(const Snapshot& snapshot) {
    std::map<std::string, std::vector<std::string>, std::less<>> texts;
    for (std::string_view name : kShiftOrder) {
        std::vector<std::string>& shift = texts[std::string(name)];
        for (const TimeSlot& slot : slotsOfShift(snapshot.turnos, name))
            shift.push_back(slotText(slot.horaInicial, slot.horaFinal));
    }
    return texts;
}

struct TeacherWeek {
    std::set<int> days;
    std::map<std::pair<std::string, int>, std::set<int>> slotsByShiftDay;
    std::map<int, std::vector<Interval>> spansOfDay;
};

// The limits of the school's registered rules on the teacher's day, requirements and wishes alike.
cost::DayLimits dayLimitsOf(const SchoolRules& rules, int codProfessor) {
    cost::DayLimits limits;
    limits.maxPerDay = rules.valueFor(RuleKind::AulasPorDia, codProfessor).value_or(-1);
    limits.maxInARow = rules.valueFor(RuleKind::AulasSeguidas, codProfessor).value_or(-1);
    limits.minPerDay = rules.valueFor(RuleKind::AulasMinimas, codProfessor).value_or(-1);
    const int hours = rules.valueFor(RuleKind::Descanso, codProfessor).value_or(-1);
    limits.restMinutes = hours >= 0 ? hours * 60 : -1;
    return limits;
}

// The day rules' counts of a teacher's week.
void countDayRules(const cost::DayLimits& limits, TeacherWeek& week, TeacherQuality& row) {
    std::map<int, cost::DayCounts> days;
    for (auto& [day, spans] : week.spansOfDay) {
        std::sort(spans.begin(), spans.end(),
                  [](Interval a, Interval b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
        spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
        const cost::DayCounts counts = cost::countDay(limits, spans);
        row.alemDoDia += counts.overDay;
        row.alemDaSequencia += counts.overRow;
        row.diaCurto += counts.shortDay;
        days[day] = counts;
    }
    for (const auto& [day, counts] : days) {
        const auto next = days.find(day + 1);
        if (next != days.end())
            row.descansoCurto += cost::restHoursShort(limits.restMinutes, counts.lastEnd, next->second.firstStart);
    }
}

} // namespace

int doublesOfRuns(std::vector<int> slots, const std::vector<char>& breakBefore) {
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    const auto afterBreak = [&breakBefore](int slot) {
        return slot >= 0 && slot < static_cast<int>(breakBefore.size()) && breakBefore[slot] != 0;
    };
    int doubles = 0;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= slots.size(); ++i) {
        if (i == slots.size() || slots[i] != slots[i - 1] + 1 || afterBreak(slots[i])) {
            doubles += static_cast<int>(i - start) / 2;
            start = i;
        }
    }
    return doubles;
}

std::vector<char> breaksBefore(const std::vector<std::string>& slotTexts, bool doubleAcrossBreak) {
    std::vector<char> breaks(slotTexts.size(), 0);
    if (doubleAcrossBreak)
        return breaks;
    // "07:00 - 07:50": the start is the first five characters, the end the last five.
    for (std::size_t s = 1; s < slotTexts.size(); ++s) {
        const std::string& before = slotTexts[s - 1];
        const std::string& slot = slotTexts[s];
        if (before.size() >= 5 && slot.size() >= 5)
            breaks[s] = before.substr(before.size() - 5) != slot.substr(0, 5) ? 1 : 0;
    }
    return breaks;
}

QualityReport evaluateQuality(const Snapshot& snapshot, const std::vector<QualityLesson>& lessons) {
    QualityReport report;
    report.pesos = snapshot.pesos;
    const auto shiftTexts = slotTexts(snapshot);

    // The teachers of the run, in the registry's order, and the doubles their loads want.
    std::unordered_map<int, int> rowOfTeacher;
    std::set<int> teachersOfRun;
    for (const ClassInfo& turma : snapshot.turmas) {
        if (!takesPart(snapshot, turma))
            continue;
        for (const SeriesLoad& load : loadsOf(snapshot, turma))
            if (!load.nomeProfessor.empty())
                teachersOfRun.insert(load.codProfessor);
    }
    for (const TeacherInfo& teacher : snapshot.professores) {
        if (teachersOfRun.count(teacher.cod) == 0 || rowOfTeacher.count(teacher.cod) != 0)
            continue;
        rowOfTeacher[teacher.cod] = static_cast<int>(report.professores.size());
        TeacherQuality row;
        row.codProfessor = teacher.cod;
        row.professor = teacher.professor;
        row.diasMin = teacher.diasMin;
        row.diasMax = teacher.diasMax;
        report.professores.push_back(row);
    }
    const auto teacherRow = [&](const SeriesLoad& load) -> TeacherQuality& {
        const auto [it, added] =
            rowOfTeacher.try_emplace(load.codProfessor, static_cast<int>(report.professores.size()));
        if (added) { // a load naming a teacher the registry does not hold: no wishes
            TeacherQuality row;
            row.codProfessor = load.codProfessor;
            row.professor = load.nomeProfessor;
            report.professores.push_back(row);
        }
        return report.professores[it->second];
    };
    for (std::size_t t = 0; t < snapshot.turmas.size(); ++t) {
        const ClassInfo& turma = snapshot.turmas[t];
        if (!takesPart(snapshot, turma))
            continue;
        for (const SeriesLoad& load : loadsOf(snapshot, turma))
            if (!load.nomeProfessor.empty())
                teacherRow(load).duplasDesejadas += std::max(load.aulasDuplas, 0);
    }

    // Undesirable slot-days of each teacher: shift, day, slot text.
    std::unordered_map<int, std::set<std::tuple<std::string, int, std::string>>> undesirable;
    for (const TeacherInfo& teacher : snapshot.professores)
        for (const AvailabilityRow& row : teacher.horariosIndesejaveis)
            for (int day = 0; day < kDayCount; ++day)
                if (row.check[day] == kMarked && !row.horario[day].empty())
                    undesirable[teacher.cod].emplace(row.turno, day, row.horario[day]);

    // The slots the school keeps each subject off: subject, shift, slot position (from 0).
    std::set<std::tuple<int, std::string, int>> avoided;
    if (snapshot.regras.rule(RuleKind::LugarDisciplina).ativa)
        for (const AvoidedSlot& slot : snapshot.regras.lugares)
            avoided.emplace(slot.codDisciplina, slot.turno, slot.posicao - 1);
    const bool dayRules =
        snapshot.regras.rule(RuleKind::AulasPorDia).ativa || snapshot.regras.rule(RuleKind::AulasSeguidas).ativa ||
        snapshot.regras.rule(RuleKind::AulasMinimas).ativa || snapshot.regras.rule(RuleKind::Descanso).ativa;

    std::map<int, TeacherWeek> weeks;                                    // by teacher row
    std::map<std::pair<int, int>, std::map<int, std::vector<int>>> runs; // (class, load) -> day -> slots
    std::set<std::tuple<int, int, int, int>> seen;
    for (const QualityLesson& lesson : lessons) {
        const SeriesLoad* load = loadOf(snapshot, lesson);
        if (load == nullptr || lesson.day < 0 || lesson.day >= kDayCount || lesson.slot < 0)
            continue;
        if (!seen.emplace(lesson.turma, lesson.load, lesson.day, lesson.slot).second)
            continue;
        const std::string& shift = snapshot.turmas[lesson.turma].turno;
        TeacherQuality& row = teacherRow(*load);
        const int rowIndex = rowOfTeacher[load->codProfessor];
        ++row.aulas;
        TeacherWeek& week = weeks[rowIndex];
        week.days.insert(lesson.day);
        week.slotsByShiftDay[{shift, lesson.day}].insert(lesson.slot);
        runs[{lesson.turma, lesson.load}][lesson.day].push_back(lesson.slot);
        const auto texts = shiftTexts.find(shift);
        if (texts != shiftTexts.end() && lesson.slot < static_cast<int>(texts->second.size())) {
            const auto marks = undesirable.find(load->codProfessor);
            if (marks != undesirable.end() && marks->second.count({shift, lesson.day, texts->second[lesson.slot]}))
                ++row.indesejaveis;
            if (dayRules)
                week.spansOfDay[lesson.day].push_back(intervalOf(texts->second[lesson.slot]).value_or(Interval{}));
        }
        if (avoided.count({load->codDisciplina, shift, lesson.slot}) != 0)
            ++row.foraDoLugar;
    }

    for (auto& [rowIndex, week] : weeks) {
        TeacherQuality& row = report.professores[rowIndex];
        row.dias = static_cast<int>(week.days.size());
        for (const auto& [key, slots] : week.slotsByShiftDay)
            row.janelas += cost::gapsOfSpan(*slots.begin(), *slots.rbegin(), static_cast<int>(slots.size()));
        if (dayRules)
            countDayRules(dayLimitsOf(snapshot.regras, row.codProfessor), week, row);
    }
    std::map<std::string, std::vector<char>> breaksOfShift;
    for (const auto& [shift, texts] : shiftTexts)
        breaksOfShift[shift] = breaksBefore(texts, snapshot.pesos.duplaAtravessaIntervalo);
    std::map<std::pair<int, int>, int> placedDoubles;
    for (const auto& [key, days] : runs) {
        const std::vector<char>& breaks = breaksOfShift[snapshot.turmas[key.first].turno];
        for (const auto& [day, slots] : days)
            placedDoubles[key] += doublesOfRuns(slots, breaks);
    }
    for (std::size_t t = 0; t < snapshot.turmas.size(); ++t) {
        const ClassInfo& turma = snapshot.turmas[t];
        if (!takesPart(snapshot, turma))
            continue;
        const std::vector<SeriesLoad>& loads = loadsOf(snapshot, turma);
        for (std::size_t l = 0; l < loads.size(); ++l) {
            const SeriesLoad& load = loads[l];
            if (load.nomeProfessor.empty() || load.aulasDuplas <= 0)
                continue;
            const auto placed = placedDoubles.find({static_cast<int>(t), static_cast<int>(l)});
            const int doubles = placed == placedDoubles.end() ? 0 : placed->second;
            teacherRow(load).duplasFaltando += cost::doublesOff(load.aulasDuplas, doubles);
        }
    }

    const CostWeights& w = snapshot.pesos;
    for (TeacherQuality& row : report.professores) {
        row.diasFora = cost::daysOff(row.diasMin.value_or(-1), row.diasMax.value_or(-1), row.dias);
        row.custo = static_cast<int>(
            cost::weighted({row.janelas, row.diasFora, row.duplasFaltando, row.indesejaveis, row.alemDoDia,
                            row.alemDaSequencia, row.diaCurto, row.descansoCurto, row.foraDoLugar},
                           {w.janelas, w.dias, w.duplas, w.indesejaveis, w.aulasPorDia, w.aulasSeguidas, w.diaCurto,
                            w.descanso, w.lugarDisciplina}));
        QualityTotals& total = report.totais;
        total.aulas += row.aulas;
        total.diasFora += row.diasFora;
        total.janelas += row.janelas;
        total.duplasDesejadas += row.duplasDesejadas;
        total.duplasFaltando += row.duplasFaltando;
        total.indesejaveis += row.indesejaveis;
        total.alemDoDia += row.alemDoDia;
        total.alemDaSequencia += row.alemDaSequencia;
        total.diaCurto += row.diaCurto;
        total.descansoCurto += row.descansoCurto;
        total.foraDoLugar += row.foraDoLugar;
        total.custo += row.custo;
    }
    return report;
}

QualityReport evaluateQuality(const TimetableState& state) {
    std::vector<QualityLesson> lessons;
    for (const WorkItem& item : state.items()) {
        const int turma = state.grid(item.grid).turma;
        for (const CellRef cell : item.cells)
            lessons.push_back({turma, item.load, cell.day, cell.row});
    }
    return evaluateQuality(state.source(), lessons);
}

QualityReport evaluateQuality(const Snapshot& snapshot, const StoredLessons& timetable) {
    constexpr std::size_t kNivelCursoChars = 30;
    const auto shiftTexts = slotTexts(snapshot);
    std::map<std::tuple<std::string, std::string, std::string, std::string>, int> classOf;
    for (std::size_t t = 0; t < snapshot.turmas.size(); ++t) {
        const ClassInfo& turma = snapshot.turmas[t];
        if (!takesPart(snapshot, turma))
            continue;
        classOf.emplace(std::make_tuple(turma.curso, turma.serie, turma.nome, turma.turno), static_cast<int>(t));
        classOf.emplace(std::make_tuple(turma.curso, turma.serie, cutUtf8(turma.nome, kNivelCursoChars), turma.turno),
                        static_cast<int>(t));
    }
    std::vector<QualityLesson> lessons;
    if (timetable.semPer != snapshot.semPer || timetable.ano != snapshot.ano)
        return evaluateQuality(snapshot, lessons);
    for (const StoredLesson& lesson : timetable.lessons) {
        const StoredClass& stored = timetable.classOf(lesson);
        const std::string& horario = stored.horarios[std::size_t(lesson.row)];
        const auto found = classOf.find({stored.curso, stored.serie, stored.nome, stored.turno});
        const auto texts = shiftTexts.find(stored.turno);
        if (found == classOf.end() || texts == shiftTexts.end())
            continue;
        const auto slot = std::find(texts->second.begin(), texts->second.end(), horario);
        if (slot == texts->second.end())
            continue;
        if (lesson.professor.empty() && !lesson.codProf)
            continue;
        const ClassInfo& turma = snapshot.turmas[found->second];
        const std::vector<SeriesLoad>& loads = loadsOf(snapshot, turma);
        int match = -1;
        for (std::size_t l = 0; l < loads.size() && match < 0; ++l) {
            const SeriesLoad& load = loads[l];
            if (load.nomeProfessor.empty())
                continue;
            const bool subject = lesson.codDisciplina ? *lesson.codDisciplina == load.codDisciplina
                                                      : lesson.disciplina == load.disciplina;
            const bool teacher =
                lesson.codProf ? *lesson.codProf == load.codProfessor : lesson.professor == load.nomeProfessor;
            if (subject && teacher)
                match = static_cast<int>(l);
        }
        if (match >= 0)
            lessons.push_back({found->second, match, lesson.day, static_cast<int>(slot - texts->second.begin())});
    }
    return evaluateQuality(snapshot, lessons);
}

} // namespace generation
