// Lighting up the cells of a held lesson and making an edit's tables, on the synthetic school of 60 classes.
#include <benchmark/benchmark.h>

#include "generation/Generator.hpp"
#include "generation/TimetableEditor.hpp"

#include "SyntheticSchool.hpp"

namespace {

using namespace generation;

struct School {
    Snapshot snapshot = testing::makeSyntheticSchool({});
    std::vector<StoredCell> cells;

    School() {
        GenerationOptions options;
        options.searchSeconds = 5;
        Generator generator(snapshot, options);
        const Result result = generator.run();
        for (const WorkItem& item : generator.state().items()) {
            const ClassGrid& grid = generator.state().grid(item.grid);
            for (const CellRef cell : item.cells)
                cells.push_back({snapshot.turmas[grid.turma].cod, cell.day, grid.horarios[cell.row], item.codDisciplina,
                                 item.codProf});
        }
    }
};

const School& school() {
    static const School instance;
    return instance;
}

// Every placed lesson of the school in turn, so that no single easy one flatters the figure.
std::vector<HeldLesson> lessons(const TimetableEditor& editor) {
    std::vector<HeldLesson> held;
    for (std::size_t g = 0; g < editor.state().grids().size(); ++g)
        for (int item : editor.state().grid(int(g)).items)
            if (editor.state().item(item).placed && !editor.state().item(item).cells.empty())
                held.push_back(*editor.lessonAt(int(g), editor.state().item(item).cells.front()));
    return held;
}

void legalCellsOfAHeldLesson(benchmark::State& state) {
    TimetableEditor editor(school().snapshot, Mode::Geminada, school().cells, {});
    const std::vector<HeldLesson> held = lessons(editor);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.moveVerdicts(held[next]));
        next = (next + 1) % held.size();
    }
    state.counters["classes"] = double(editor.state().grids().size());
}
BENCHMARK(legalCellsOfAHeldLesson)->Unit(benchmark::kMillisecond);

// The engine's part of storing an edit: the move, then every table rebuilt.
void moveAndBuildTables(benchmark::State& state) {
    TimetableEditor editor(school().snapshot, Mode::Geminada, school().cells, {});
    const std::vector<HeldLesson> held = lessons(editor);
    std::size_t next = 0;
    for (auto _ : state) {
        const HeldLesson& lesson = held[next];
        next = (next + 1) % held.size();
        const auto verdicts = editor.moveVerdicts(lesson);
        for (std::size_t c = 0; c < verdicts.size(); ++c) {
            if (verdicts[c].kind == Verdict::Free) {
                editor.move(lesson, {int(c) / kDayCount, int(c) % kDayCount});
                break;
            }
        }
        benchmark::DoNotOptimize(editor.buildResult());
        editor.undo();
    }
}
BENCHMARK(moveAndBuildTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
