// Places the lessons of the real schools and of planted ones with a first-fit pass and then the search, and
// prints the placed lessons and the time per school and mode, then the peak memory.
// Usage: search_bench [FOLDER with brazil1.json and brazil5.json]
// Environment, for experiments: SEED (search seed), STALL (iterations without progress), PSEED (planted school's
// seed, default 2026), PLANTED (set: planted schools only).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/resource.h>

#include "generation/search/Greedy.hpp"
#include "generation/search/Solver.hpp"

#include "School.hpp"
#include "search_support/Checker.hpp"
#include "search_support/GridProblem.hpp"

using namespace generation::search;

namespace {

const char* modeName(ShapeMode mode) {
    switch (mode) {
    case ShapeMode::Geminada:
        return "GEMINADA";
    case ShapeMode::NaoGeminada:
        return "NAO GEMINADA";
    case ShapeMode::Distribuida:
        break;
    }
    return "DISTRIBUIDA";
}

const char* stopName(StopReason reason) {
    switch (reason) {
    case StopReason::AllPlaced:
        return "all placed";
    case StopReason::NothingFits:
        return "bound reached";
    case StopReason::IterationLimit:
        return "iteration budget";
    case StopReason::TimeLimit:
        return "time limit";
    case StopReason::Stopped:
        break;
    }
    return "stopped";
}

void measure(const School& school, ShapeMode mode, int target, bool showReasons) {
    const auto started = std::chrono::steady_clock::now();
    GridProblem grid(school.classes, school.items, mode);
    const Problem& problem = grid.problem();
    const Assignment greedy = placeGreedily(problem, emptyAssignment(problem));
    const auto searched = std::chrono::steady_clock::now();
    Settings settings;
    settings.seconds = 10.0;
    if (const char* seed = std::getenv("SEED")) {
        settings.seed = std::strtoull(seed, nullptr, 10);
    }
    if (const char* stall = std::getenv("STALL")) {
        settings.stallIterations = std::strtoull(stall, nullptr, 10);
    }
    const Result result = Solver(problem).run(greedy, settings);
    const auto finished = std::chrono::steady_clock::now();
    const auto violations = findViolations(problem, result.assignment);
    std::printf("%-16s %-14s lessons %4d  first pass %4d  search %4d  target %4d  bound %4d  cost %3d  %7.3f s  "
                "(%s, %llu iterations)%s\n",
                school.name.c_str(), modeName(mode), result.totalLessons, placedLessons(problem, greedy),
                result.placedLessons, target, result.upperBound, result.cost,
                std::chrono::duration<double>(finished - started).count(), stopName(result.stopReason),
                static_cast<unsigned long long>(result.iterations), violations.empty() ? "" : "  INVALID");
    (void)searched;
    if (showReasons) {
        std::map<std::string, int> reasons;
        for (const std::string& reason : result.reasons) {
            if (!reason.empty()) {
                ++reasons[reason];
            }
        }
        for (const auto& [reason, count] : reasons) {
            std::printf("    %3d pendentes: %s\n", count, reason.c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : "/work/shared/data/xhstt-brazil";
    const School brazil1 = loadImportFile(folder + "/brazil1.json");
    const School brazil5 = loadImportFile(folder + "/brazil5.json");
    const std::map<std::string, std::map<ShapeMode, int>> targets{
        {brazil1.name, {{ShapeMode::Geminada, 66}, {ShapeMode::NaoGeminada, 63}, {ShapeMode::Distribuida, 75}}},
        {brazil5.name, {{ShapeMode::Geminada, 272}, {ShapeMode::NaoGeminada, 285}, {ShapeMode::Distribuida, 325}}}};
    const bool plantedOnly = std::getenv("PLANTED") != nullptr;
    for (const School* school : {&brazil1, &brazil5}) {
        if (plantedOnly) {
            break;
        }
        for (ShapeMode mode : {ShapeMode::Geminada, ShapeMode::NaoGeminada, ShapeMode::Distribuida}) {
            measure(*school, mode, targets.at(school->name).at(mode), true);
        }
    }
    for (ShapeMode mode : {ShapeMode::Geminada, ShapeMode::NaoGeminada, ShapeMode::Distribuida}) {
        const School planted = plantSchool(60, 80, mode, std::getenv("PSEED") ? std::atoi(std::getenv("PSEED")) : 2026);
        int lessons = 0;
        for (const auto& item : planted.items) {
            lessons += item.lessons;
        }
        measure(planted, mode, lessons, true);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return 0;
}
