#include "generation/TimetableState.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <tuple>

#include "generation/ShiftSlots.hpp"
#include "generation/Text.hpp"

namespace generation {

namespace {

std::string classKey(const ClassInfo& turma) {
    return turma.turno + '\x1f' + turma.curso + '\x1f' + turma.serie;
}

const SeriesInfo* findSeries(const Snapshot& snapshot, int cod) {
    for (const SeriesInfo& series : snapshot.series)
        if (series.cod == cod)
            return &series;
    return nullptr;
}

bool hasTaughtSubject(const std::vector<SeriesLoad>& loads) {
    return std::any_of(loads.begin(), loads.end(), [](const SeriesLoad& load) { return !load.nomeProfessor.empty(); });
}

// Marks of the rows of one shift, laid on the grid's slot rows by slot text.
std::vector<std::uint8_t> marksOnGrid(const std::vector<AvailabilityRow>& rows, const std::string& shift,
                                      const std::vector<std::string>& horarios) {
    std::vector<std::uint8_t> marks(horarios.size() * kDayCount, 0);
    for (const AvailabilityRow& availability : rows) {
        if (availability.turno != shift)
            continue;
        for (int day = 0; day < kDayCount; ++day) {
            if (availability.check[day] != kMarked || availability.horario[day].empty())
                continue;
            for (std::size_t row = 0; row < horarios.size(); ++row)
                if (horarios[row] == availability.horario[day])
                    marks[row * kDayCount + day] = 1;
        }
    }
    return marks;
}

// Marks of a teacher's rows of every shift laid on the grid's slot rows: a row is marked when its slot overlaps a
// marked slot of the day (the teacher's time is one time line, whatever shift a mark was entered in).
std::vector<std::uint8_t> teacherMarksOnGrid(const std::vector<AvailabilityRow>& rows,
                                             const std::vector<std::string>& horarios) {
    std::vector<std::uint8_t> marks(horarios.size() * kDayCount, 0);
    for (const AvailabilityRow& availability : rows) {
        for (int day = 0; day < kDayCount; ++day) {
            if (availability.check[day] != kMarked || availability.horario[day].empty())
                continue;
            for (std::size_t row = 0; row < horarios.size(); ++row)
                if (slotsOverlap(horarios[row], availability.horario[day]))
                    marks[row * kDayCount + day] = 1;
        }
    }
    return marks;
}

// Teachers are told apart by code; a load without one (older data) falls back to the name it carries.
std::string teacherKey(const SeriesLoad& load) {
    return load.codProfessor > 0 ? "#" + std::to_string(load.codProfessor) : "=" + load.nomeProfessor;
}

} // namespace

bool takesPart(const Snapshot& snapshot, const ClassInfo& turma) {
    return turma.semPer == snapshot.semPer && turma.ano == snapshot.ano && hasTaughtSubject(loadsOf(snapshot, turma));
}

TimetableState::TimetableState(const Snapshot& snapshot)
    : m_snapshot(snapshot) {
    for (std::string_view name : kShiftOrder)
        m_shiftSlots[std::string(name)] = slotsOfShift(snapshot.turnos, name);
    buildGrids();
    buildItems();
    buildMeetings();
    std::vector<std::string> slotTexts(m_slotIds.size());
    for (const auto& [text, id] : m_slotIds)
        slotTexts[id] = text;
    m_timeLine = TimeLine(slotTexts);
    m_busy.assign(m_teacherIds.size() * kDayCount * static_cast<std::size_t>(m_timeLine.atoms()), 0);
    m_teacherSpans.resize(m_teacherIds.size() * kDayCount);
    // The requirements on each teacher's day: the school's rules that are requirements, at the teacher's values.
    m_required.resize(m_teacherIds.size());
    const SchoolRules& rules = snapshot.regras;
    const auto required = [&rules](RuleKind kind, int cod) {
        return rules.rule(kind).exigencia ? rules.valueFor(kind, cod).value_or(-1) : -1;
    };
    for (const WorkItem& item : m_items) {
        cost::DayLimits& limits = m_required[item.teacher];
        limits.maxPerDay = required(RuleKind::AulasPorDia, item.codProf);
        limits.maxInARow = required(RuleKind::AulasSeguidas, item.codProf);
        limits.minPerDay = required(RuleKind::AulasMinimas, item.codProf);
        const int hours = required(RuleKind::Descanso, item.codProf);
        limits.restMinutes = hours >= 0 ? hours * 60 : -1;
    }
}

const cost::DayLimits& TimetableState::requiredLimits(int teacher) const {
    static const cost::DayLimits none;
    return teacher >= 0 && teacher < static_cast<int>(m_required.size()) ? m_required[teacher] : none;
}

std::vector<Interval> TimetableState::daySpans(int teacher, int day, const WorkItem* item,
                                               const std::vector<CellRef>& cells) const {
    std::vector<Interval> spans = m_teacherSpans[static_cast<std::size_t>(teacher) * kDayCount + day];
    if (item != nullptr)
        for (const CellRef cell : cells)
            if (cell.day == day)
                spans.push_back(m_grids[item->grid].spans[cell.row]);
    std::sort(spans.begin(), spans.end(),
              [](Interval a, Interval b) { return a.start != b.start ? a.start < b.start : a.end < b.end; });
    spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    return spans;
}

std::optional<RuleKind> TimetableState::dayBreak(int teacher, int day, const std::vector<Interval>& spans,
                                                 const std::vector<Interval>* before,
                                                 const std::vector<Interval>* after, bool minimum) const {
    const cost::DayLimits& limits = m_required[teacher];
    const cost::DayCounts counts = cost::countDay(limits, spans);
    if (counts.overDay > 0)
        return RuleKind::AulasPorDia;
    if (counts.overRow > 0)
        return RuleKind::AulasSeguidas;
    if (minimum && counts.shortDay > 0)
        return RuleKind::AulasMinimas;
    if (limits.restMinutes < 0 || spans.empty())
        return std::nullopt;
    const auto lastEnd = [](const std::vector<Interval>& list) {
        int end = 0;
        for (const Interval span : list)
            end = std::max(end, span.end);
        return end;
    };
    if (before != nullptr && !before->empty() &&
        cost::restHoursShort(limits.restMinutes, lastEnd(*before), spans.front().start) > 0)
        return RuleKind::Descanso;
    if (after != nullptr && !after->empty() &&
        cost::restHoursShort(limits.restMinutes, lastEnd(spans), after->front().start) > 0)
        return RuleKind::Descanso;
    (void)day;
    return std::nullopt;
}

std::optional<DayRuleBreak> TimetableState::firstDayRuleBreak() const {
    for (std::size_t t = 0; t < m_required.size(); ++t) {
        if (!m_required[t].any())
            continue;
        const int teacher = static_cast<int>(t);
        std::array<std::vector<Interval>, kDayCount> days;
        for (int day = 0; day < kDayCount; ++day)
            days[day] = daySpans(teacher, day, nullptr, {});
        for (int day = 0; day < kDayCount; ++day) {
            const auto broken =
                dayBreak(teacher, day, days[day], nullptr, day + 1 < kDayCount ? &days[day + 1] : nullptr, true);
            if (broken)
                return DayRuleBreak{teacher, day, *broken};
        }
    }
    return std::nullopt;
}

std::string TimetableState::dayRuleText(RuleKind rule, const cost::DayLimits& limits) {
    switch (rule) {
    case RuleKind::AulasPorDia:
        return "o professor teria mais de " + std::to_string(limits.maxPerDay) + " aulas num dia";
    case RuleKind::AulasSeguidas:
        return "o professor teria mais de " + std::to_string(limits.maxInARow) + " aulas seguidas";
    case RuleKind::AulasMinimas:
        return "o professor teria um dia com menos de " + std::to_string(limits.minPerDay) + " aulas";
    case RuleKind::Descanso:
        return "o professor teria menos de " + std::to_string(limits.restMinutes / 60) +
               " h de descanso entre dois dias";
    case RuleKind::LugarDisciplina:
        break;
    }
    return "horário em que a disciplina não pode ter aula";
}

std::string TimetableState::dayRuleText(int item, const std::vector<CellRef>& cells) const {
    const WorkItem& w = m_items[item];
    if (w.teacher < 0 || !m_required[w.teacher].any())
        return {};
    for (const CellRef cell : cells) {
        const int day = cell.day;
        const std::vector<Interval> spans = daySpans(w.teacher, day, &w, cells);
        const std::vector<Interval> before =
            day > 0 ? daySpans(w.teacher, day - 1, &w, cells) : std::vector<Interval>{};
        const std::vector<Interval> after =
            day + 1 < kDayCount ? daySpans(w.teacher, day + 1, &w, cells) : std::vector<Interval>{};
        if (const auto broken = dayBreak(w.teacher, day, spans, &before, &after, false))
            return dayRuleText(*broken, m_required[w.teacher]);
    }
    return {};
}

const std::vector<TimeSlot>& TimetableState::shiftSlots(std::string_view shift) const {
    static const std::vector<TimeSlot> none;
    const auto found = m_shiftSlots.find(std::string(shift));
    return found == m_shiftSlots.end() ? none : found->second;
}

int TimetableState::intern(std::unordered_map<std::string, int>& ids, const std::string& text) {
    const auto [it, inserted] = ids.try_emplace(text, static_cast<int>(ids.size()));
    return it->second;
}

void TimetableState::buildGrids() {
    std::vector<int> order;
    for (std::size_t i = 0; i < m_snapshot.turmas.size(); ++i)
        if (takesPart(m_snapshot, m_snapshot.turmas[i]))
            order.push_back(static_cast<int>(i));
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        const ClassInfo& x = m_snapshot.turmas[a];
        const ClassInfo& y = m_snapshot.turmas[b];
        return std::tie(x.curso, x.serie, x.nome, x.turno) < std::tie(y.curso, y.serie, y.nome, y.turno);
    });

    std::unordered_map<std::string, std::vector<int>> subjectsByKey;
    for (int index : order) {
        const ClassInfo& turma = m_snapshot.turmas[index];
        auto& subjects = subjectsByKey[classKey(turma)];
        for (const SeriesLoad& load : loadsOf(m_snapshot, turma))
            if (!load.nomeProfessor.empty())
                subjects.push_back(load.codDisciplina);
    }

    for (int index : order) {
        const ClassInfo& turma = m_snapshot.turmas[index];
        ClassGrid grid;
        grid.turma = index;
        for (const TimeSlot& slot : shiftSlots(turma.turno)) {
            grid.horarios.push_back(slotText(slot.horaInicial, slot.horaFinal));
            grid.slotIds.push_back(intern(m_slotIds, grid.horarios.back()));
            grid.spans.push_back(intervalOf(grid.horarios.back()).value_or(Interval{}));
        }
        // Lessons go only where the series has lessons: an unmarked slot-day is "Não Letivo".
        const std::vector<std::uint8_t> school =
            marksOnGrid(findSeries(m_snapshot, turma.codSerie)->horarios, turma.turno, grid.horarios);
        grid.cells.resize(school.size());
        for (std::size_t i = 0; i < school.size(); ++i)
            grid.cells[i] = school[i] ? kFreeCell : kNonSchoolCell;
        grid.subjectsOfClass = subjectsByKey[classKey(turma)];
        std::sort(grid.subjectsOfClass.begin(), grid.subjectsOfClass.end());
        m_grids.push_back(std::move(grid));
    }
}

void TimetableState::buildItems() {
    std::unordered_map<int, const SubjectInfo*> subjects;
    for (const SubjectInfo& subject : m_snapshot.disciplinas)
        subjects.emplace(subject.cod, &subject);
    std::unordered_map<int, const TeacherInfo*> teachers;
    for (const TeacherInfo& teacher : m_snapshot.professores)
        teachers.emplace(teacher.cod, &teacher);

    for (std::size_t g = 0; g < m_grids.size(); ++g) {
        ClassGrid& grid = m_grids[g];
        const ClassInfo& turma = m_snapshot.turmas[grid.turma];
        const std::vector<SeriesLoad>& loads = loadsOf(m_snapshot, turma);
        for (std::size_t l = 0; l < loads.size(); ++l) {
            const SeriesLoad& load = loads[l];
            if (load.nomeProfessor.empty())
                continue;
            WorkItem item;
            item.grid = static_cast<int>(g);
            item.load = static_cast<int>(l);
            item.codProf = load.codProfessor;
            item.codDisciplina = load.codDisciplina;
            item.qtdAula = load.qtdAula;
            item.nomeProfessor = load.nomeProfessor;
            item.disciplina = load.disciplina;
            item.siglaDisc = load.siglaDisc;
            item.teacher = intern(m_teacherIds, teacherKey(load));
            item.unavailable.assign(grid.cells.size(), 0);
            item.marked.assign(grid.cells.size(), 0);
            item.undesirable.assign(grid.cells.size(), 0);
            item.doublesWanted = std::max(load.aulasDuplas, 0);
            if (const auto teacher = teachers.find(load.codProfessor); teacher != teachers.end()) {
                item.unavailable = teacherMarksOnGrid(teacher->second->horariosInviaveis, grid.horarios);
                item.undesirable = marksOnGrid(teacher->second->horariosIndesejaveis, turma.turno, grid.horarios);
            }
            if (const auto subject = subjects.find(load.codDisciplina); subject != subjects.end()) {
                for (const AvailabilityRow& row : subject->second->horarios) {
                    for (const std::string& check : row.check) {
                        item.prioridade = item.prioridade || check == kMarked;
                        item.tied = item.tied || (row.turno == turma.turno && check != "N");
                    }
                }
                item.marked = marksOnGrid(subject->second->horarios, turma.turno, grid.horarios);
            }
            item.avoided.assign(grid.cells.size(), 0);
            if (m_snapshot.regras.rule(RuleKind::LugarDisciplina).ativa)
                for (const AvoidedSlot& slot : m_snapshot.regras.lugares)
                    if (slot.codDisciplina == load.codDisciplina && slot.turno == turma.turno && slot.posicao >= 1 &&
                        slot.posicao <= grid.rows())
                        for (int day = 0; day < kDayCount; ++day)
                            item.avoided[(slot.posicao - 1) * kDayCount + day] = 1;
            // Nothing to place: the item counts as placed from the start.
            item.placed = item.qtdAula <= 0;
            grid.items.push_back(static_cast<int>(m_items.size()));
            m_items.push_back(std::move(item));
        }
        std::stable_sort(grid.items.begin(), grid.items.end(),
                         [this](int a, int b) { return m_items[a].prioridade && !m_items[b].prioridade; });
    }
}

void TimetableState::buildMeetings() {
    if (m_snapshot.reunioes.empty())
        return;
    // A teacher's class has school in a slot when one of its grid's school cells overlaps it on that day.
    const SchoolAt schoolAt = [this](int teacher, const MeetingSlot& slot) {
        for (const WorkItem& item : m_items) {
            if (item.codProf != teacher)
                continue;
            const ClassGrid& grid = m_grids[item.grid];
            for (int row = 0; row < grid.rows(); ++row)
                if (grid.cell(row, slot.day) != kNonSchoolCell && slotsOverlap(grid.horarios[row], slot.horario))
                    return true;
        }
        return false;
    };
    m_meetings = scheduleMeetings(m_snapshot, schoolAt);
    for (WorkItem& item : m_items) {
        const ClassGrid& grid = m_grids[item.grid];
        item.meeting.assign(grid.cells.size(), -1);
        for (std::size_t m = 0; m < m_meetings.size(); ++m) {
            const ScheduledMeeting& meeting = m_meetings[m];
            if (!std::binary_search(meeting.teachers.begin(), meeting.teachers.end(), item.codProf))
                continue;
            for (const MeetingSlot& slot : meeting.horarios)
                for (int row = 0; row < grid.rows(); ++row)
                    if (slotsOverlap(grid.horarios[row], slot.horario)) {
                        const std::size_t cell = static_cast<std::size_t>(row) * kDayCount + slot.day;
                        item.meeting[cell] = static_cast<int>(m);
                        item.unavailable[cell] = 1;
                    }
        }
    }
}

std::string TimetableState::meetingAt(int item, const std::vector<CellRef>& cells) const {
    if (item < 0 || item >= static_cast<int>(m_items.size()) || m_items[item].meeting.empty())
        return {};
    const WorkItem& w = m_items[item];
    for (const CellRef cell : cells) {
        const std::size_t index = static_cast<std::size_t>(cell.row) * kDayCount + cell.day;
        if (cell.row >= 0 && cell.day >= 0 && cell.day < kDayCount && index < w.meeting.size() && w.meeting[index] >= 0)
            return m_snapshot.reunioes[m_meetings[w.meeting[index]].meeting].nome;
    }
    return {};
}

std::size_t TimetableState::busyIndex(int teacher, int day, int atom) const {
    return (static_cast<std::size_t>(teacher) * kDayCount + day) * static_cast<std::size_t>(m_timeLine.atoms()) +
           static_cast<std::size_t>(atom);
}

void TimetableState::markBusy(const WorkItem& item, CellRef cell, int change) {
    for (const int atom : m_timeLine.atomsOf(m_grids[item.grid].slotIds[cell.row]))
        m_busy[busyIndex(item.teacher, cell.day, atom)] =
            static_cast<std::uint16_t>(m_busy[busyIndex(item.teacher, cell.day, atom)] + change);
}

bool TimetableState::buscarHorarioInvProf(int item, int row, int day) const {
    return m_items[item].unavailable[row * kDayCount + day] != 0;
}

bool TimetableState::validarDisciplinaPeriodo(int item, int grid) const {
    const auto& subjects = m_grids[grid].subjectsOfClass;
    return std::binary_search(subjects.begin(), subjects.end(), m_items[item].codDisciplina);
}

bool TimetableState::buscarHorarioInvDisc(int item, int row, int day) const {
    const WorkItem& w = m_items[item];
    return w.tied && w.marked[row * kDayCount + day] == 0;
}

bool TimetableState::subjectBlockedOnDay(int item, int day) const {
    const WorkItem& w = m_items[item];
    if (!w.tied)
        return false;
    const ClassGrid& grid = m_grids[w.grid];
    for (int row = 0; row < grid.rows(); ++row)
        if (w.marked[row * kDayCount + day] != 0 && grid.cell(row, day) == kFreeCell)
            return false;
    return true;
}

bool TimetableState::validarHorarioProfTodosPeriodos(int teacher, int day, int slotId) const {
    if (teacher < 0 || slotId < 0)
        return false;
    for (const int atom : m_timeLine.atomsOf(slotId))
        if (m_busy[busyIndex(teacher, day, atom)] != 0)
            return true;
    return false;
}

bool TimetableState::teacherBusy(int item, int row, int day) const {
    const WorkItem& w = m_items[item];
    return validarHorarioProfTodosPeriodos(w.teacher, day, m_grids[w.grid].slotIds[row]);
}

PlacementFault TimetableState::checkPlacement(int item, const std::vector<CellRef>& cells, Mode mode,
                                              Scope scope) const {
    const WorkItem& w = m_items[item];
    if (w.qtdAula <= 0 || static_cast<int>(cells.size()) != w.qtdAula)
        return PlacementFault::LessonCount;
    if (!validarDisciplinaPeriodo(item, w.grid))
        return PlacementFault::NotOfClass;
    if (!isValidShape(mode, cells))
        return PlacementFault::Shape;
    return checkCells(item, cells, scope);
}

PlacementFault TimetableState::checkCells(int item, const std::vector<CellRef>& cells, Scope scope) const {
    const WorkItem& w = m_items[item];
    const ClassGrid& grid = m_grids[w.grid];
    for (const CellRef cell : cells) {
        if (cell.row < 0 || cell.row >= grid.rows() || cell.day < 0 || cell.day >= kDayCount ||
            grid.cell(cell.row, cell.day) == kNonSchoolCell)
            return PlacementFault::NotSchoolCell;
    }
    if (scope != Scope::Empty)
        for (const CellRef cell : cells)
            if (grid.cell(cell.row, cell.day) != kFreeCell)
                return PlacementFault::Occupied;
    for (const CellRef cell : cells)
        if (buscarHorarioInvProf(item, cell.row, cell.day))
            return PlacementFault::TeacherUnavailable;
    if (scope != Scope::Empty)
        for (const CellRef cell : cells)
            if (teacherBusy(item, cell.row, cell.day))
                return PlacementFault::TeacherBusy;
    std::array<int, kDayCount> topRow;
    topRow.fill(-1);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CellRef cell = cells[i];
        for (std::size_t j = 0; j < i; ++j)
            if (cells[j].day == cell.day && m_timeLine.overlap(grid.slotIds[cells[j].row], grid.slotIds[cell.row]))
                return PlacementFault::OverlappingSlots;
        if (topRow[cell.day] < 0 || cell.row < topRow[cell.day])
            topRow[cell.day] = cell.row;
    }
    // A tied subject starts its lessons of each day at a marked slot.
    for (int day = 0; day < kDayCount; ++day)
        if (topRow[day] >= 0 && buscarHorarioInvDisc(item, topRow[day], day))
            return PlacementFault::SubjectSlot;
    if (m_snapshot.regras.rule(RuleKind::LugarDisciplina).exigencia)
        for (const CellRef cell : cells)
            if (w.avoided[cell.row * kDayCount + cell.day] != 0)
                return PlacementFault::AvoidedSlot;
    if (scope == Scope::Current && !dayRuleText(item, cells).empty())
        return PlacementFault::DayRule;
    return PlacementFault::None;
}

std::vector<std::vector<CellRef>> TimetableState::enumeratePlacements(int item, Mode mode, Scope scope) const {
    std::vector<std::vector<CellRef>> placements;
    if (mode == Mode::Distribuida)
        return placements;
    const WorkItem& w = m_items[item];
    const int rows = m_grids[w.grid].rows();
    for (ShapeOption option : shapeOptions(mode)) {
        for (int start = 0; start < rows; ++start) {
            std::vector<CellRef> cells = shapeCells(option, start, w.qtdAula, rows);
            if (!cells.empty() && canPlace(item, cells, mode, scope))
                placements.push_back(std::move(cells));
        }
    }
    return placements;
}

std::vector<std::vector<CellRef>> TimetableState::enumerateBlocks(int item, int length, Scope scope) const {
    std::vector<std::vector<CellRef>> blocks;
    const WorkItem& w = m_items[item];
    const int rows = m_grids[w.grid].rows();
    if (!validarDisciplinaPeriodo(item, w.grid))
        return blocks;
    for (ShapeOption option : shapeOptions(Mode::Distribuida)) {
        for (int start = 0; start < rows; ++start) {
            std::vector<CellRef> cells = shapeCells(option, start, length, rows);
            if (!cells.empty() && checkCells(item, cells, scope) == PlacementFault::None)
                blocks.push_back(std::move(cells));
        }
    }
    return blocks;
}

void TimetableState::place(int item, const std::vector<CellRef>& cells) {
    WorkItem& w = m_items[item];
    assert(!w.placed);
    ClassGrid& grid = m_grids[w.grid];
    for (const CellRef cell : cells) {
        grid.cells[cell.row * kDayCount + cell.day] = item;
        markBusy(w, cell, 1);
        if (w.teacher >= 0)
            m_teacherSpans[static_cast<std::size_t>(w.teacher) * kDayCount + cell.day].push_back(grid.spans[cell.row]);
    }
    w.cells = cells;
    w.placed = true;
}

void TimetableState::setLockedCells(int item, std::vector<CellRef> cells, bool fixedForRun) {
    WorkItem& w = m_items[item];
    const bool all = !cells.empty() && std::all_of(w.cells.begin(), w.cells.end(), [&](CellRef c) {
        return std::find(cells.begin(), cells.end(), c) != cells.end();
    });
    w.fixed = all || (fixedForRun && !cells.empty());
    w.lockedCells = std::move(cells);
}

bool TimetableState::isLockedCell(int item, CellRef cell) const {
    const std::vector<CellRef>& locked = m_items[item].lockedCells;
    return std::find(locked.begin(), locked.end(), cell) != locked.end();
}

void TimetableState::remove(int item) {
    WorkItem& w = m_items[item];
    ClassGrid& grid = m_grids[w.grid];
    for (const CellRef cell : w.cells) {
        grid.cells[cell.row * kDayCount + cell.day] = kFreeCell;
        markBusy(w, cell, -1);
        if (w.teacher >= 0) {
            std::vector<Interval>& spans = m_teacherSpans[static_cast<std::size_t>(w.teacher) * kDayCount + cell.day];
            spans.erase(std::find(spans.begin(), spans.end(), grid.spans[cell.row]));
        }
    }
    w.cells.clear();
    w.placed = w.qtdAula <= 0;
}

std::vector<int> TimetableState::pendingItems() const {
    std::vector<int> pending;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].placed)
            pending.push_back(static_cast<int>(i));
    std::stable_sort(pending.begin(), pending.end(),
                     [this](int a, int b) { return m_items[a].prioridade && !m_items[b].prioridade; });
    return pending;
}

int TimetableState::lessonsTotal() const {
    int total = 0;
    for (const WorkItem& item : m_items)
        total += std::max(item.qtdAula, 0);
    return total;
}

int TimetableState::lessonsPlaced() const {
    int placed = 0;
    for (const WorkItem& item : m_items)
        placed += static_cast<int>(item.cells.size());
    return placed;
}

int TimetableState::itemsPlaced() const {
    return static_cast<int>(std::count_if(m_items.begin(), m_items.end(), [](const WorkItem& i) { return i.placed; }));
}

} // namespace generation
