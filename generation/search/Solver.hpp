#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "generation/search/ExactSolver.hpp"
#include "generation/search/Problem.hpp"

namespace generation::search {

struct Progress {
    std::string_view phase;
    int placedLessons = 0;
    int totalLessons = 0;
    int cost = -1; // the quality cost of the best timetable, once the search lowers it; -1 before
};

// The run is bounded by iterations, so the same problem and start always give the same timetable. The time limit
// and the stop flag only cut a run short (a slow machine, the user's "Parar"); the best timetable found so far is
// kept either way. The placement step ends within a few seconds on the benchmark schools; the quality step's budget
// grows with `seconds` (see QualitySearch).
struct Settings {
    double seconds = 10.0;
    bool clockLimit = true; // false: `seconds` sets the budget only, the clock never stops the run
    std::uint64_t maxIterations = 20'000'000;
    // Work without a better timetable before giving up; 0: 100,000 plus 1,200 per block. Once every lesson that
    // can be placed is in, 50,000 plus 50 per block (a tenth of a set budget) is spent on fewer single lessons.
    std::uint64_t stallIterations = 0;
    // Iterations of the quality search once the most lessons are placed; 0: by the size of the problem.
    std::uint64_t qualityIterations = 0;
    // Ends the quality search after this many moves, its schedule unchanged (0: none).
    std::uint64_t qualityCap = 0;
    // With the exact solver: rounds of annealing and fix-and-optimize; 0: as many as `seconds` buys.
    int qualityRounds = 0;
    // The quality search's budget in one cooling (instead of coolings of their own lengths), and whether the first
    // cooling starts warm as the later ones do (a round after the first reworks the best timetable rather than start
    // afresh).
    bool qualityOneCooling = false;
    bool qualityWarm = false;
    std::uint64_t seed = 0x5eed;
    // Exact answers from outside the engine (an integer programming solver), or none: the most lessons that can be
    // placed (the placement stops there, and starts from the solver's timetable when it holds more) and a lower
    // bound of the cost (solved beside the quality step, within a few seconds), and with them fix-and-optimize.
    const ExactSolver* exact = nullptr;
    // No timetable places more lessons than this; -1: the lessons of the items that have some place.
    int placementBound = -1;
    const std::atomic<bool>* stop = nullptr;
    std::function<void(const Progress&)> progress; // called from the solving thread, a few times a second at most

    bool stopRequested() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

// Passes progress on at most every 100 ms, unless forced.
class ProgressThrottle {
public:
    explicit ProgressThrottle(const Settings& settings)
        : m_settings(settings) {}

    void operator()(const Progress& progress, bool force) {
        if (!m_settings.progress) {
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!force && now - m_last < std::chrono::milliseconds(100)) {
            return;
        }
        m_last = now;
        m_settings.progress(progress);
    }
    std::chrono::steady_clock::time_point last() const { return m_last; }

private:
    const Settings& m_settings;
    std::chrono::steady_clock::time_point m_last{};
};

enum class StopReason : std::uint8_t {
    AllPlaced,      // nothing pending
    NothingFits,    // every item left pending is proved impossible
    IterationLimit, // no better timetable within the budget
    TimeLimit,
    Stopped,
};

struct Result {
    Assignment assignment; // never places fewer lessons than the start
    int placedLessons = 0;
    int totalLessons = 0;
    int upperBound = 0; // no timetable places more: proved by the exact solver, or the items that have some place
    int costBound = -1; // no timetable with as many lessons costs less (the exact solver's); -1: not computed
    int cost = 0;
    QualityCost quality; // of the assignment
    StopReason stopReason = StopReason::AllPlaced;
    std::uint64_t iterations = 0;
    std::vector<std::string> reasons; // per item: why it is pending, empty when placed
    // Per item, per part of its option: the alternative taken for each of the placement's choices (Capacity.hpp);
    // empty for a pending item, and for every item of a problem without choices.
    std::vector<std::vector<std::vector<int>>> chosen;
};

// Two steps. First it places pending items by moving placed ones: a tabu search over partial timetables in which
// inserting a pending item (all its blocks) ejects the items it conflicts with, which then look for a new place
// themselves (an ejection chain); items that stay pending weigh more and more, so that they push their way in.
// Resources are never shared at any step, and items are in or out as a whole. The requirements on the teachers'
// days (lessons a day, in a row, the rest between days) are kept too: a placement that would break one takes out the
// teacher's lightest item that makes room, or is not made, and what a start breaks is taken out first. In GEMINADA and
// NÃO GEMINADA four such searches run in threads of their own, from different seeds, and the best is kept. Then, when
// the problem has quality weights, QualitySearch lowers the quality cost keeping every lesson placed. Locked (fixed)
// items keep the start's choice throughout. The start must be conflict-free (std::invalid_argument otherwise); its
// items that are only partly placed count as pending.
//
// Use: build a Problem (SearchModel does it from the run's class grids), take the passes' timetable as the start,
// run, write result.assignment back (SearchModel::cellsOf) and show result.reasons for the pending items. run() may
// be called from a worker thread; progress is reported from that thread (the other searches only count).
class Solver {
public:
    explicit Solver(const Problem& problem);

    Result run(const Assignment& start, const Settings& settings) const;

private:
    const Problem& m_problem;
};

} // namespace generation::search
