#include "db/SolutionStore.hpp"

#include <map>

#include "db/GenerationService.hpp"
#include "db/SnapshotLoader.hpp"
#include "generation/Generator.hpp"
#include "generation/LockedLessons.hpp"
#include "generation/TimetableResult.hpp"

namespace db {
namespace {

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The work item of the block's class, subject and teacher; -1 when there is none.
int itemOf(const generation::TimetableState& state, const XhsttBlock& block) {
    for (const generation::ClassGrid& grid : state.grids()) {
        if (fromUtf8(state.source().turmas[grid.turma].nome) != block.turma)
            continue;
        for (int item : grid.items) {
            const generation::WorkItem& work = state.item(item);
            if (fromUtf8(work.disciplina) == block.subject && fromUtf8(work.nomeProfessor) == block.teacher)
                return item;
        }
    }
    return -1;
}

} // namespace

SolutionStore::Outcome SolutionStore::store(const XhsttSolution& solution, int period, int year) {
    Outcome outcome;
    const generation::Snapshot snapshot = SnapshotLoader(m_database.connection()).load(period, year);
    generation::TimetableState state(snapshot);
    std::map<int, std::vector<generation::CellRef>> cellsOf;
    std::map<int, QString> eventOf;
    for (const XhsttBlock& block : solution.blocks) {
        const int item = itemOf(state, block);
        if (item < 0) {
            outcome.problems << QStringLiteral("evento \"%1\": a turma %2 não tem a disciplina %3 com o professor %4")
                                    .arg(block.event, block.turma, block.subject, block.teacher);
            continue;
        }
        eventOf[item] = block.event;
        for (int row = block.slot; row < block.slot + block.duration; ++row)
            cellsOf[item].push_back({row, block.day});
    }
    for (auto& [item, cells] : cellsOf) {
        const generation::PlacementFault fault =
            state.checkPlacement(item, cells, solution.mode, generation::Scope::Current);
        if (fault != generation::PlacementFault::None) {
            outcome.problems << QStringLiteral("evento \"%1\": %2")
                                    .arg(eventOf[item], fromUtf8(generation::placementFaultText(state, item, cells,
                                                                                                solution.mode, fault)));
            continue;
        }
        state.place(item, cells);
        // A locked lesson stays locked, where the solution has it.
        state.setFixed(item, solution.lockedEvents.contains(eventOf[item]));
    }
    if (!outcome.problems.isEmpty())
        return outcome;
    std::vector<std::string> reasons(state.items().size());
    for (size_t item = 0; item < reasons.size(); ++item) {
        if (!state.item(int(item)).placed)
            reasons[item] = "não colocada na solução importada";
    }
    generation::Result result = generation::buildTimetableResult(state, reasons);
    GenerationService(m_database).store(result, period, year, solution.mode);
    outcome.result = std::move(result);
    return outcome;
}

} // namespace db
