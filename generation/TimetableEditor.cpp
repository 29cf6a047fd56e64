#include "generation/TimetableEditor.hpp"

#include <algorithm>
#include <map>

#include "generation/Generator.hpp"
#include "generation/LockedLessons.hpp"
#include "generation/Quality.hpp"
#include "generation/RoomAssignment.hpp"
#include "generation/TimetableResult.hpp"

namespace generation {

namespace {

bool dayThenRow(const CellRef& a, const CellRef& b) {
    return a.day != b.day ? a.day < b.day : a.row < b.row;
}

std::vector<CellRef> sorted(std::vector<CellRef> cells) {
    std::sort(cells.begin(), cells.end(), dayThenRow);
    return cells;
}

CellRef anchorOf(const std::vector<CellRef>& cells) {
    return *std::min_element(cells.begin(), cells.end(), dayThenRow);
}

} // namespace

TimetableEditor::TimetableEditor(const Snapshot& snapshot, Mode mode, const std::vector<StoredCell>& cells,
                                 const std::vector<StoredReason>& reasons)
    : m_snapshot(snapshot)
    , m_mode(mode)
    , m_state(snapshot)
    , m_reasons(m_state.items().size()) {
    load(cells, reasons);
}

void TimetableEditor::load(const std::vector<StoredCell>& cells, const std::vector<StoredReason>& reasons) {
    std::map<std::pair<int, int>, std::vector<const StoredCell*>> byItem;
    for (const StoredCell& cell : cells)
        byItem[{cell.codTurma, cell.codDisciplina}].push_back(&cell);
    for (const auto& [key, stored] : byItem) {
        const int item = findItem(m_state, key.first, key.second);
        if (item < 0) {
            m_loadProblems.push_back("aulas de uma disciplina que a turma não tem mais foram deixadas de fora");
            continue;
        }
        const WorkItem& w = m_state.item(item);
        const ClassGrid& grid = m_state.grid(w.grid);
        std::vector<CellRef> placed;
        std::string problem;
        for (const StoredCell* cell : stored) {
            const auto row = std::find_if(grid.horarios.begin(), grid.horarios.end(),
                                          [&](const std::string& horario) { return sameSlot(horario, cell->horario); });
            if (cell->codProf != w.codProf)
                problem = "o professor da disciplina foi trocado";
            else if (row == grid.horarios.end())
                problem = "um horário da aula não existe mais no turno";
            else
                placed.push_back({static_cast<int>(row - grid.horarios.begin()), cell->day});
        }
        if (problem.empty() && static_cast<int>(placed.size()) != w.qtdAula)
            problem = "a quantidade de aulas da disciplina mudou";
        if (problem.empty())
            problem = placementFaultText(m_state, item, placed, m_mode,
                                         m_state.checkPlacement(item, placed, m_mode, Scope::Current));
        if (!problem.empty()) {
            const std::string& turma = m_snapshot.turmas[grid.turma].nome;
            m_loadProblems.push_back(turma + " / " + w.disciplina + ": " + problem + "; a disciplina ficou pendente");
            m_reasons[item] = "a grade gravada não confere com os cadastros: " + problem;
            continue;
        }
        m_state.place(item, placed);
    }
    for (const StoredReason& reason : reasons) {
        const int item = findItem(m_state, reason.codTurma, reason.codDisciplina);
        if (item >= 0 && !m_state.item(item).placed && m_reasons[item].empty())
            m_reasons[item] = reason.motivo;
    }
    for (const LockedLesson& lock : m_snapshot.fixadas) {
        const int item = findItem(m_state, lock.codTurma, lock.codDisciplina);
        std::vector<CellRef> cells;
        const auto onItem = [&](CellRef c) {
            const std::vector<CellRef>& own = m_state.item(item).cells;
            return std::find(own.begin(), own.end(), c) != own.end();
        };
        if (item >= 0 && m_state.item(item).placed && cellsOfLock(m_state, item, lock, cells) && !cells.empty() &&
            std::all_of(cells.begin(), cells.end(), onItem)) {
            m_state.setLockedCells(item, std::move(cells));
            continue;
        }
        m_loadProblems.push_back("uma aula fixada não está mais onde foi fixada e foi liberada");
    }
    seatStoredRooms(cells);
}

int TimetableEditor::roomIndex(int codSala) const {
    for (std::size_t room = 0; room < m_snapshot.salas.size(); ++room) {
        if (m_snapshot.salas[room].cod == codSala)
            return int(room);
    }
    return -1;
}

void TimetableEditor::seatStoredRooms(const std::vector<StoredCell>& cells) {
    if (m_snapshot.salas.empty())
        return;
    RoomAssignment rooms(m_state, m_mode);
    std::vector<LessonRoom> stored;
    std::vector<char> lost(m_state.items().size(), 0); // some lesson of the item lost its stored room
    for (const StoredCell& cell : cells) {
        if (cell.codSala <= 0)
            continue;
        const int item = findItem(m_state, cell.codTurma, cell.codDisciplina);
        if (item < 0 || !m_state.item(item).placed)
            continue;
        const ClassGrid& grid = m_state.grid(m_state.item(item).grid);
        const auto row = std::find_if(grid.horarios.begin(), grid.horarios.end(),
                                      [&](const std::string& horario) { return sameSlot(horario, cell.horario); });
        const int room = roomIndex(cell.codSala);
        if (row == grid.horarios.end() || room < 0) {
            lost[std::size_t(item)] = 1;
            continue;
        }
        const CellRef at{int(row - grid.horarios.begin()), cell.day};
        if (!rooms.refusal(item, {at}, room).empty()) {
            lost[std::size_t(item)] = 1;
            continue;
        }
        rooms.hold({{item, at, room}});
        stored.push_back({item, at, room});
    }
    // The items some lesson of which has no stored room that fits seat all their lessons again, the stored rooms
    // first; the fewest choices first.
    std::vector<int> unseated;
    for (int item = 0; item < int(m_state.items().size()); ++item) {
        if (!m_state.item(item).placed || rooms.candidates(item).empty())
            continue;
        const auto held =
            std::count_if(stored.begin(), stored.end(), [&](const LessonRoom& l) { return l.item == item; });
        if (lost[std::size_t(item)] || held != std::ptrdiff_t(m_state.item(item).cells.size()))
            unseated.push_back(item);
    }
    std::stable_sort(unseated.begin(), unseated.end(),
                     [&](int a, int b) { return rooms.candidates(a).size() < rooms.candidates(b).size(); });
    std::erase_if(stored, [&](const LessonRoom& l) {
        return std::find(unseated.begin(), unseated.end(), l.item) != unseated.end();
    });
    RoomAssignment again(m_state, m_mode);
    again.hold(stored);
    std::vector<LessonRoom> before;
    for (const StoredCell& cell : cells) {
        const int item = findItem(m_state, cell.codTurma, cell.codDisciplina);
        const int room = roomIndex(cell.codSala);
        if (item >= 0 && room >= 0 && m_state.item(item).placed) {
            for (const CellRef& at : m_state.item(item).cells) {
                if (at.day == cell.day &&
                    sameSlot(m_state.grid(m_state.item(item).grid).horarios[at.row], cell.horario))
                    before.push_back({item, at, room});
            }
        }
    }
    again.seat(unseated, before);
    m_rooms = again.lessons();
    for (const int item : unseated) {
        const WorkItem& w = m_state.item(item);
        const auto seated =
            std::count_if(m_rooms.begin(), m_rooms.end(), [&](const LessonRoom& l) { return l.item == item; });
        if (lost[std::size_t(item)] || seated == 0) {
            const std::string& turma = m_snapshot.turmas[m_state.grid(w.grid).turma].nome;
            m_loadProblems.push_back(
                turma + " / " + w.disciplina +
                (seated == 0 ? ": nenhuma sala serve às aulas onde estão (" + roomReason(m_state, item) + ")"
                             : ": a sala gravada de uma aula não serve mais; outra foi escolhida"));
        }
    }
}

std::string TimetableEditor::seatRooms(const std::vector<int>& moved, const std::vector<int>& involved,
                                       std::vector<LessonRoom>& rooms) {
    rooms.clear();
    if (m_snapshot.salas.empty())
        return {};
    std::vector<LessonRoom> kept = m_rooms;
    std::erase_if(kept, [&](const LessonRoom& l) {
        return std::find(involved.begin(), involved.end(), l.item) != involved.end();
    });
    RoomAssignment assignment(m_state, m_mode);
    assignment.hold(kept);
    const std::string reason = assignment.seat(moved, m_rooms);
    rooms = assignment.lessons();
    return reason;
}

int TimetableEditor::gridOfClass(int codTurma) const {
    for (std::size_t g = 0; g < m_state.grids().size(); ++g)
        if (m_snapshot.turmas[m_state.grid(static_cast<int>(g)).turma].cod == codTurma)
            return static_cast<int>(g);
    return -1;
}

int TimetableEditor::itemOfSubject(int grid, int codDisciplina) const {
    for (int item : m_state.grid(grid).items)
        if (m_state.item(item).codDisciplina == codDisciplina)
            return item;
    return -1;
}

std::optional<HeldLesson> TimetableEditor::lessonAt(int grid, CellRef cell) const {
    const ClassGrid& g = m_state.grid(grid);
    if (cell.row < 0 || cell.row >= g.rows() || cell.day < 0 || cell.day >= kDayCount)
        return std::nullopt;
    const int item = g.cell(cell.row, cell.day);
    if (item < 0)
        return std::nullopt;
    HeldLesson lesson;
    lesson.item = item;
    for (const CellRef c : m_state.item(item).cells)
        if (m_mode != Mode::Distribuida || c.day == cell.day)
            lesson.cells.push_back(c);
    lesson.cells = sorted(lesson.cells);
    lesson.anchor = anchorOf(lesson.cells);
    return lesson;
}

std::string TimetableEditor::sigla(int item) const {
    const WorkItem& w = m_state.item(item);
    return w.siglaDisc.empty() ? w.disciplina : w.siglaDisc;
}

std::vector<CellRef> TimetableEditor::translate(const HeldLesson& lesson, CellRef target, bool& inside) const {
    const ClassGrid& grid = m_state.grid(m_state.item(lesson.item).grid);
    std::vector<CellRef> moved;
    inside = true;
    for (const CellRef cell : lesson.cells) {
        const CellRef to{cell.row + target.row - lesson.anchor.row, cell.day + target.day - lesson.anchor.day};
        inside = inside && to.row >= 0 && to.row < grid.rows() && to.day >= 0 && to.day < kDayCount;
        moved.push_back(to);
    }
    return moved;
}

std::vector<CellRef> TimetableEditor::replaced(const HeldLesson& lesson, const std::vector<CellRef>& unit) const {
    std::vector<CellRef> cells;
    for (const CellRef cell : m_state.item(lesson.item).cells)
        if (std::find(lesson.cells.begin(), lesson.cells.end(), cell) == lesson.cells.end())
            cells.push_back(cell);
    cells.insert(cells.end(), unit.begin(), unit.end());
    return cells;
}

std::string TimetableEditor::apply(const std::vector<Change>& changes, const std::vector<int>& displaced, bool dryRun) {
    std::vector<int> involved = displaced;
    for (const Change& change : changes)
        involved.push_back(change.item);
    // The days the edit touches of the teachers with a least of lessons a day (a requirement or a wish), with their
    // lessons before it: an edit may not leave the teacher's days further short of the least than they were.
    struct Touched {
        int teacher;
        int day;
        int least;
        bool required;
        int before;
    };
    std::vector<Touched> touched;
    const SchoolRules& rules = m_snapshot.regras;
    const auto touch = [&](int item, const std::vector<CellRef>& cells) {
        const WorkItem& w = m_state.item(item);
        const int required = w.teacher >= 0 ? m_state.requiredLimits(w.teacher).minPerDay : -1;
        const int wished = rules.rule(RuleKind::AulasMinimas).exigencia
                               ? -1
                               : rules.valueFor(RuleKind::AulasMinimas, w.codProf).value_or(-1);
        if (w.teacher < 0 || (required < 0 && wished < 0))
            return;
        for (const CellRef cell : cells)
            if (std::none_of(touched.begin(), touched.end(),
                             [&](const Touched& t) { return t.teacher == w.teacher && t.day == cell.day; }))
                touched.push_back({w.teacher, cell.day, std::max(required, wished), required >= 0,
                                   m_state.dayLessons(w.teacher, cell.day)});
    };
    for (int item : involved)
        touch(item, m_state.item(item).cells);
    for (const Change& change : changes)
        touch(change.item, change.cells);
    m_wishWorsened.clear();
    std::vector<std::vector<CellRef>> before;
    for (int item : involved) {
        before.push_back(m_state.item(item).cells);
        if (m_state.item(item).placed)
            m_state.remove(item);
    }
    std::string fault;
    for (const Change& change : changes) {
        std::vector<CellRef> unique = sorted(change.cells);
        const PlacementFault found = std::adjacent_find(unique.begin(), unique.end()) != unique.end()
                                         ? PlacementFault::Shape
                                         : m_state.checkPlacement(change.item, change.cells, m_mode, Scope::Current);
        if (found != PlacementFault::None) {
            fault = placementFaultText(m_state, change.item, change.cells, m_mode, found);
            break;
        }
        m_state.place(change.item, change.cells);
    }
    // Per teacher, the lessons its touched days are short of the least, before and after.
    std::map<int, std::pair<int, int>> shortBy;
    for (const Touched& t : touched) {
        std::pair<int, int>& counts = shortBy[t.teacher];
        counts.first += cost::lessonsShortOfDay(t.least, t.before);
        counts.second += cost::lessonsShortOfDay(t.least, m_state.dayLessons(t.teacher, t.day));
    }
    for (const Touched& t : touched) {
        const auto [before, after] = shortBy[t.teacher];
        if (!fault.empty() || after <= before)
            continue;
        cost::DayLimits limits;
        limits.minPerDay = t.least;
        const std::string text = TimetableState::dayRuleText(RuleKind::AulasMinimas, limits);
        if (t.required)
            fault = text;
        else if (m_wishWorsened.empty())
            m_wishWorsened = "piora um desejo: " + text;
    }
    // The rooms: every moved lesson that needs one still finds one where it lands, the others keep theirs.
    std::vector<LessonRoom> rooms;
    if (fault.empty()) {
        std::vector<int> moved;
        for (const Change& change : changes)
            moved.push_back(change.item);
        fault = seatRooms(moved, involved, rooms);
    }
    if (fault.empty() && !dryRun) {
        m_rooms = std::move(rooms);
        return fault;
    }
    for (int item : involved)
        if (m_state.item(item).placed)
            m_state.remove(item);
    for (std::size_t k = 0; k < involved.size(); ++k)
        if (!before[k].empty() && !m_state.item(involved[k]).placed)
            m_state.place(involved[k], before[k]);
    return fault;
}

CellVerdict TimetableEditor::moveVerdict(const HeldLesson& lesson, CellRef target) {
    CellVerdict verdict;
    if (isLocked(lesson)) {
        verdict.motivo = "aula fixada: libere-a antes de movê-la";
        return verdict;
    }
    bool inside = false;
    const std::vector<CellRef> unit = translate(lesson, target, inside);
    if (!inside) {
        verdict.motivo = "a aula não cabe na grade a partir deste horário";
        return verdict;
    }
    if (sorted(unit) == lesson.cells) {
        verdict.kind = Verdict::Same;
        return verdict;
    }
    const ClassGrid& grid = m_state.grid(m_state.item(lesson.item).grid);
    std::vector<int> occupants;
    for (const CellRef cell : unit) {
        const int there = grid.cell(cell.row, cell.day);
        if (there >= 0 && there != lesson.item &&
            std::find(occupants.begin(), occupants.end(), there) == occupants.end())
            occupants.push_back(there);
    }
    const std::vector<CellRef> cells = replaced(lesson, unit);
    if (occupants.empty()) {
        verdict.motivo = apply({{lesson.item, cells}}, {}, true);
        verdict.kind = verdict.motivo.empty() ? Verdict::Free : Verdict::Refused;
        if (verdict.kind == Verdict::Free)
            verdict.motivo = m_wishWorsened;
        return verdict;
    }
    for (const CellRef cell : unit) {
        const int there = grid.cell(cell.row, cell.day);
        if (there >= 0 && there != lesson.item && isLocked(*lessonAt(m_state.item(lesson.item).grid, cell))) {
            verdict.motivo = "ocupada por aula fixada de " + sigla(there);
            return verdict;
        }
    }
    if (occupants.size() == 1) {
        const CellRef hit = *std::find_if(unit.begin(), unit.end(),
                                          [&](CellRef c) { return grid.cell(c.row, c.day) == occupants.front(); });
        const HeldLesson other = *lessonAt(m_state.item(lesson.item).grid, hit);
        bool fits = false;
        const std::vector<CellRef> otherUnit = translate(other, lesson.anchor, fits);
        if (fits && apply({{lesson.item, cells}, {other.item, replaced(other, otherUnit)}}, {}, true).empty()) {
            verdict.kind = Verdict::Swap;
            verdict.motivo = "troca com " + sigla(other.item) + (m_wishWorsened.empty() ? "" : "; " + m_wishWorsened);
            verdict.others = occupants;
            return verdict;
        }
    }
    for (int other : occupants) {
        if (!m_state.item(other).lockedCells.empty()) {
            verdict.motivo = "ocupada por aula de " + sigla(other) + ", que tem outra aula fixada";
            return verdict;
        }
    }
    verdict.motivo = apply({{lesson.item, cells}}, occupants, true);
    if (!verdict.motivo.empty())
        return verdict;
    verdict.kind = Verdict::Displace;
    std::string names;
    for (int other : occupants)
        names += (names.empty() ? "" : ", ") + sigla(other);
    verdict.motivo = "sem troca possível: " + names + " irá para as pendentes";
    verdict.others = occupants;
    return verdict;
}

std::vector<CellVerdict> TimetableEditor::moveVerdicts(const HeldLesson& lesson) {
    const ClassGrid& grid = m_state.grid(m_state.item(lesson.item).grid);
    std::vector<CellVerdict> verdicts(grid.cells.size());
    for (int row = 0; row < grid.rows(); ++row)
        for (int day = 0; day < kDayCount; ++day)
            verdicts[row * kDayCount + day] = moveVerdict(lesson, {row, day});
    return verdicts;
}

// The shapes of the mode that start at the anchor (the top cell of its day); in DISTRIBUÍDA the anchor's block,
// a double first, with the other lessons on the first free days that take them. A double is what the cost counts
// as one: unless the school lets a double cross the break, two lessons with the break between them are none, so
// the anchor's single comes before such a block and a day's real double before one across the break.
std::vector<std::vector<CellRef>> TimetableEditor::placeCandidates(int item, CellRef anchor) const {
    const WorkItem& w = m_state.item(item);
    const int rows = m_state.grid(w.grid).rows();
    std::vector<std::vector<CellRef>> candidates;
    if (m_mode != Mode::Distribuida) {
        for (ShapeOption option : shapeOptions(m_mode)) {
            for (int start = 0; start < rows; ++start) {
                const std::vector<CellRef> cells = shapeCells(option, start, w.qtdAula, rows);
                if (cells.empty() || std::find(cells.begin(), cells.end(), anchor) == cells.end())
                    continue;
                const bool top = std::none_of(cells.begin(), cells.end(),
                                              [&](CellRef c) { return c.day == anchor.day && c.row < anchor.row; });
                if (top)
                    candidates.push_back(cells);
            }
        }
        return candidates;
    }
    const std::vector<char> breaks =
        breaksBefore(m_state.grid(w.grid).horarios, m_snapshot.pesos.duplaAtravessaIntervalo);
    const auto acrossBreak = [&breaks](const std::vector<CellRef>& block) {
        for (std::size_t k = 1; k < block.size(); ++k)
            if (block[k].row < static_cast<int>(breaks.size()) && breaks[block[k].row] != 0)
                return true;
        return false;
    };
    std::vector<int> firsts;
    for (int first = std::min(w.qtdAula, kLongestSpreadBlock); first >= 1; --first)
        firsts.push_back(first);
    if (firsts.size() > 1 && anchor.row + 1 < rows && acrossBreak({anchor, {anchor.row + 1, anchor.day}}))
        std::reverse(firsts.begin(), firsts.end());
    for (const int first : firsts) {
        std::vector<CellRef> cells;
        for (int k = 0; k < first; ++k)
            cells.push_back({anchor.row + k, anchor.day});
        if (anchor.row + first > rows || m_state.checkCells(item, cells, Scope::Current) != PlacementFault::None) {
            candidates.push_back(cells); // refused: its fault names the reason
            continue;
        }
        int left = w.qtdAula - first;
        for (int day : kMondayFirst) {
            if (day == anchor.day || left == 0)
                continue;
            for (int length = std::min(left, kLongestSpreadBlock); length >= 1; --length) {
                bool found = false;
                std::vector<std::vector<CellRef>> blocks = m_state.enumerateBlocks(item, length, Scope::Current);
                std::stable_partition(blocks.begin(), blocks.end(),
                                      [&](const std::vector<CellRef>& block) { return !acrossBreak(block); });
                for (const std::vector<CellRef>& block : blocks) {
                    if (block.front().day != day)
                        continue;
                    bool clash = false;
                    for (const CellRef c : block)
                        for (const CellRef o : cells)
                            clash = clash || m_state.timeLine().overlap(m_state.grid(w.grid).slotIds[c.row],
                                                                        m_state.grid(w.grid).slotIds[o.row]);
                    if (clash)
                        continue;
                    cells.insert(cells.end(), block.begin(), block.end());
                    left -= length;
                    found = true;
                    break;
                }
                if (found)
                    break;
            }
        }
        candidates.push_back(cells);
    }
    return candidates;
}

CellVerdict TimetableEditor::placeVerdict(int item, CellRef anchor) {
    CellVerdict verdict;
    const WorkItem& w = m_state.item(item);
    if (w.placed) {
        verdict.motivo = "a disciplina já está na grade";
        return verdict;
    }
    const ClassGrid& grid = m_state.grid(w.grid);
    if (grid.cell(anchor.row, anchor.day) == kNonSchoolCell) {
        verdict.motivo = placementFaultText(m_state, item, {anchor}, m_mode, PlacementFault::NotSchoolCell);
        return verdict;
    }
    if (grid.cell(anchor.row, anchor.day) >= 0) {
        verdict.motivo = "célula ocupada por " + sigla(grid.cell(anchor.row, anchor.day));
        return verdict;
    }
    const auto candidates = placeCandidates(item, anchor);
    if (candidates.empty()) {
        verdict.motivo = "a aula não cabe na grade a partir deste horário";
        return verdict;
    }
    for (const std::vector<CellRef>& cells : candidates) {
        const PlacementFault fault = m_state.checkPlacement(item, cells, m_mode, Scope::Current);
        if (fault == PlacementFault::None) {
            const std::string rooms = apply({{item, cells}}, {}, true);
            if (rooms.empty()) {
                verdict.kind = Verdict::Free;
                verdict.motivo = m_wishWorsened;
                return verdict;
            }
            if (verdict.motivo.empty())
                verdict.motivo = rooms;
            continue;
        }
        if (verdict.motivo.empty())
            verdict.motivo = placementFaultText(m_state, item, cells, m_mode, fault);
    }
    return verdict;
}

std::vector<CellVerdict> TimetableEditor::placeVerdicts(int item) {
    const ClassGrid& grid = m_state.grid(m_state.item(item).grid);
    std::vector<CellVerdict> verdicts(grid.cells.size());
    for (int row = 0; row < grid.rows(); ++row)
        for (int day = 0; day < kDayCount; ++day)
            verdicts[row * kDayCount + day] = placeVerdict(item, {row, day});
    return verdicts;
}

EditOutcome TimetableEditor::move(const HeldLesson& lesson, CellRef target, bool displace) {
    const CellVerdict verdict = moveVerdict(lesson, target);
    bool inside = false;
    const std::vector<CellRef> cells = replaced(lesson, translate(lesson, target, inside));
    Memento before = save();
    switch (verdict.kind) {
    case Verdict::Refused:
        return {false, verdict.motivo};
    case Verdict::Same:
        return {false, "a aula já está neste horário"};
    case Verdict::Free:
        apply({{lesson.item, cells}}, {}, false);
        break;
    case Verdict::Swap: {
        const ClassGrid& grid = m_state.grid(m_state.item(lesson.item).grid);
        const std::vector<CellRef> unit = translate(lesson, target, inside);
        const CellRef hit = *std::find_if(unit.begin(), unit.end(),
                                          [&](CellRef c) { return grid.cell(c.row, c.day) == verdict.others.front(); });
        const HeldLesson other = *lessonAt(m_state.item(lesson.item).grid, hit);
        apply({{lesson.item, cells}, {other.item, replaced(other, translate(other, lesson.anchor, inside))}}, {},
              false);
        break;
    }
    case Verdict::Displace:
        if (!displace)
            return {false, verdict.motivo};
        apply({{lesson.item, cells}}, verdict.others, false);
        for (int other : verdict.others)
            m_reasons[other] = kRemovedReason;
        break;
    }
    commit(std::move(before));
    return {true, {}};
}

EditOutcome TimetableEditor::swap(const HeldLesson& first, const HeldLesson& second) {
    if (m_state.item(first.item).grid != m_state.item(second.item).grid)
        return {false, "as aulas são de turmas diferentes"};
    if (isLocked(first) || isLocked(second))
        return {false, "aula fixada: libere-a antes de trocá-la"};
    if (first.item == second.item)
        return {false, "as duas aulas são da mesma disciplina"};
    bool firstInside = false;
    bool secondInside = false;
    const std::vector<CellRef> firstUnit = translate(first, second.anchor, firstInside);
    const std::vector<CellRef> secondUnit = translate(second, first.anchor, secondInside);
    if (!firstInside || !secondInside)
        return {false, "a aula não cabe na grade a partir deste horário"};
    Memento before = save();
    const std::string fault =
        apply({{first.item, replaced(first, firstUnit)}, {second.item, replaced(second, secondUnit)}}, {}, false);
    if (!fault.empty())
        return {false, fault};
    commit(std::move(before));
    return {true, {}};
}

EditOutcome TimetableEditor::place(int item, CellRef anchor) {
    const CellVerdict verdict = placeVerdict(item, anchor);
    if (verdict.kind != Verdict::Free)
        return {false, verdict.motivo};
    for (const std::vector<CellRef>& cells : placeCandidates(item, anchor)) {
        if (m_state.checkPlacement(item, cells, m_mode, Scope::Current) != PlacementFault::None ||
            !apply({{item, cells}}, {}, true).empty())
            continue;
        Memento before = save();
        apply({{item, cells}}, {}, false);
        m_reasons[item].clear();
        commit(std::move(before));
        return {true, {}};
    }
    return {false, verdict.motivo};
}

EditOutcome TimetableEditor::remove(int item) {
    if (!m_state.item(item).placed || m_state.item(item).cells.empty())
        return {false, "a disciplina não está na grade"};
    if (!m_state.item(item).lockedCells.empty())
        return {false, "aula fixada: libere-a antes de retirá-la"};
    Memento before = save();
    m_state.remove(item);
    std::erase_if(m_rooms, [&](const LessonRoom& l) { return l.item == item; });
    m_reasons[item] = kRemovedReason;
    commit(std::move(before));
    return {true, {}};
}

EditOutcome TimetableEditor::lock(int item, bool locked) {
    const WorkItem& w = m_state.item(item);
    if (locked && (!w.placed || w.cells.empty()))
        return {false, "só uma aula que está na grade pode ser fixada"};
    if (locked ? w.fixed : w.lockedCells.empty())
        return {false, locked ? "a aula já está fixada" : "a aula não está fixada"};
    Memento before = save();
    m_state.setFixed(item, locked);
    commit(std::move(before));
    return {true, {}};
}

bool TimetableEditor::isLocked(const HeldLesson& lesson) const {
    return std::any_of(lesson.cells.begin(), lesson.cells.end(),
                       [&](CellRef c) { return m_state.isLockedCell(lesson.item, c); });
}

EditOutcome TimetableEditor::lock(const HeldLesson& lesson, bool locked) {
    const WorkItem& w = m_state.item(lesson.item);
    if (locked && (!w.placed || w.cells.empty()))
        return {false, "só uma aula que está na grade pode ser fixada"};
    const bool all = std::all_of(lesson.cells.begin(), lesson.cells.end(),
                                 [&](CellRef c) { return m_state.isLockedCell(lesson.item, c); });
    if (locked ? all : !isLocked(lesson))
        return {false, locked ? "a aula já está fixada" : "a aula não está fixada"};
    std::vector<CellRef> cells;
    for (const CellRef cell : w.lockedCells)
        if (std::find(lesson.cells.begin(), lesson.cells.end(), cell) == lesson.cells.end())
            cells.push_back(cell);
    if (locked)
        cells.insert(cells.end(), lesson.cells.begin(), lesson.cells.end());
    Memento before = save();
    m_state.setLockedCells(lesson.item, sorted(std::move(cells)));
    commit(std::move(before));
    return {true, {}};
}

EditOutcome TimetableEditor::lockClass(int grid, bool locked) {
    Memento before = save();
    bool changed = false;
    for (int item : m_state.grid(grid).items) {
        const WorkItem& w = m_state.item(item);
        if (w.placed && !w.cells.empty() && (locked ? !w.fixed : !w.lockedCells.empty())) {
            m_state.setFixed(item, locked);
            changed = true;
        }
    }
    if (!changed)
        return {false, locked ? "nenhuma aula da turma a fixar" : "nenhuma aula fixada na turma"};
    commit(std::move(before));
    return {true, {}};
}

TimetableEditor::Memento TimetableEditor::save() const {
    Memento memento;
    memento.reasons = m_reasons;
    memento.rooms = m_rooms;
    for (const WorkItem& item : m_state.items()) {
        memento.cells.push_back(item.cells);
        memento.locked.push_back(item.lockedCells);
    }
    return memento;
}

void TimetableEditor::restore(const Memento& memento) {
    for (std::size_t i = 0; i < memento.cells.size(); ++i) {
        const int item = static_cast<int>(i);
        if (m_state.item(item).placed && m_state.item(item).cells != memento.cells[i])
            m_state.remove(item);
    }
    for (std::size_t i = 0; i < memento.cells.size(); ++i) {
        const int item = static_cast<int>(i);
        if (!memento.cells[i].empty() && m_state.item(item).cells.empty())
            m_state.place(item, memento.cells[i]);
        m_state.setLockedCells(item, memento.locked[i]);
    }
    m_reasons = memento.reasons;
    m_rooms = memento.rooms;
}

void TimetableEditor::commit(Memento before) {
    m_undo.push_back(std::move(before));
    m_redo.clear();
}

bool TimetableEditor::undo() {
    if (m_undo.empty())
        return false;
    m_redo.push_back(save());
    restore(m_undo.back());
    m_undo.pop_back();
    return true;
}

bool TimetableEditor::redo() {
    if (m_redo.empty())
        return false;
    m_undo.push_back(save());
    restore(m_redo.back());
    m_redo.pop_back();
    return true;
}

void TimetableEditor::dropLastEdit() {
    if (m_undo.empty())
        return;
    restore(m_undo.back());
    m_undo.pop_back();
}

Result TimetableEditor::buildResult() const {
    std::vector<std::string> reasons = m_reasons;
    for (std::size_t i = 0; i < reasons.size(); ++i)
        if (m_state.item(static_cast<int>(i)).placed)
            reasons[i].clear();
    Result result = buildTimetableResult(m_state, reasons);
    setLessonRooms(result, m_rooms);
    return result;
}

int TimetableEditor::roomAt(int grid, CellRef cell) const {
    const ClassGrid& g = m_state.grid(grid);
    if (cell.row < 0 || cell.row >= g.rows() || cell.day < 0 || cell.day >= kDayCount)
        return 0;
    const int item = g.cell(cell.row, cell.day);
    for (const LessonRoom& lesson : m_rooms) {
        if (lesson.item == item && lesson.cell == cell)
            return m_snapshot.salas[std::size_t(lesson.room)].cod;
    }
    return 0;
}

std::vector<int> TimetableEditor::roomChoices(const HeldLesson& lesson) const {
    std::vector<int> codes;
    for (const int room : roomNeed(m_state, lesson.item).rooms) {
        if (room >= 0)
            codes.push_back(m_snapshot.salas[std::size_t(room)].cod);
    }
    return codes;
}

CellVerdict TimetableEditor::roomVerdict(const HeldLesson& lesson, int codSala) {
    CellVerdict verdict;
    const int room = roomIndex(codSala);
    if (room < 0) {
        verdict.motivo = "a sala escolhida não está cadastrada";
        return verdict;
    }
    if (!m_state.item(lesson.item).placed || lesson.cells.empty()) {
        verdict.motivo = "a disciplina não está na grade";
        return verdict;
    }
    const int grid = m_state.item(lesson.item).grid;
    if (std::all_of(lesson.cells.begin(), lesson.cells.end(), [&](CellRef c) { return roomAt(grid, c) == codSala; })) {
        verdict.kind = Verdict::Same;
        verdict.motivo = "a aula já está nesta sala";
        return verdict;
    }
    RoomAssignment assignment(m_state, m_mode);
    assignment.hold(m_rooms);
    verdict.motivo = assignment.refusal(lesson.item, lesson.cells, room);
    verdict.kind = verdict.motivo.empty() ? Verdict::Free : Verdict::Refused;
    return verdict;
}

EditOutcome TimetableEditor::changeRoom(const HeldLesson& lesson, int codSala) {
    const CellVerdict verdict = roomVerdict(lesson, codSala);
    if (verdict.kind != Verdict::Free)
        return {false, verdict.motivo};
    Memento before = save();
    std::erase_if(m_rooms, [&](const LessonRoom& l) {
        return l.item == lesson.item &&
               std::find(lesson.cells.begin(), lesson.cells.end(), l.cell) != lesson.cells.end();
    });
    const int room = roomIndex(codSala);
    for (const CellRef cell : lesson.cells)
        m_rooms.push_back({lesson.item, cell, room});
    commit(std::move(before));
    return {true, {}};
}

} // namespace generation
