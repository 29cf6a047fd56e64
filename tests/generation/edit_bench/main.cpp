// Lighting up the cells of a held lesson and making an edit's tables, on the synthetic school of 60 classes.
#include <benchmark/benchmark.h>

#include "generation/Generator.hpp"
#include "generation/TimetableEditor.hpp"

#include "SyntheticSchool.hpp"

namespace {

using namespace generation;

struct School {
    Snapshot snapshot = testing::MakeSyntheticSchool({});
    std::vector<StoredCell> cells;

    School() {
        GenerationOptions options;
        options.searchSeconds = 5;
        Generator generator(snapshot, options);
        const Result result = generator.Run();
        for (const WorkItem& item : generator.State().Items()) {
            const ClassGrid& grid = generator.State().Grid(item.grid);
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
    for (std::size_t g = 0; g < editor.State().Grids().size(); ++g)
        for (int item : editor.State().Grid(int(g)).items)
            if (editor.State().Item(item).placed && !editor.State().Item(item).cells.empty())
                held.push_back(*editor.LessonAt(int(g), editor.State().Item(item).cells.front()));
    return held;
}

void LegalCellsOfAHeldLesson(benchmark::State& state) {
    TimetableEditor editor(school().snapshot, Mode::Germinada, school().cells, {});
    const std::vector<HeldLesson> held = lessons(editor);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.MoveVerdicts(held[next]));
        next = (next + 1) % held.size();
    }
    state.counters["classes"] = double(editor.State().Grids().size());
}
BENCHMARK(LegalCellsOfAHeldLesson)->Unit(benchmark::kMillisecond);

// The engine's part of storing an edit: the move, then every table rebuilt.
void MoveAndBuildTables(benchmark::State& state) {
    TimetableEditor editor(school().snapshot, Mode::Germinada, school().cells, {});
    const std::vector<HeldLesson> held = lessons(editor);
    std::size_t next = 0;
    for (auto _ : state) {
        const HeldLesson& lesson = held[next];
        next = (next + 1) % held.size();
        const auto verdicts = editor.MoveVerdicts(lesson);
        for (std::size_t c = 0; c < verdicts.size(); ++c) {
            if (verdicts[c].kind == Verdict::Free) {
                editor.Move(lesson, {int(c) / kDayCount, int(c) % kDayCount});
                break;
            }
        }
        benchmark::DoNotOptimize(editor.BuildResult());
        editor.Undo();
    }
}
BENCHMARK(MoveAndBuildTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
