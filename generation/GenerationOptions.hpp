#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "generation/Mode.hpp"

namespace generation {

namespace search {
class ExactSolver;
}

// Called between steps of a run: the phase's name, lessons placed so far, lessons of the work list.
using ProgressCallback = std::function<void(std::string_view phase, int lessonsPlaced, int lessonsTotal)>;

struct GenerationOptions {
    Mode mode = Mode::Geminada;
    ProgressCallback progress;
    // Time limit of the search phase; the run stops earlier when the search has nothing left to gain.
    double searchSeconds = 10.0;
    // Search iterations without a better timetable before it gives up; 0: a budget by the school's size. The run
    // is bounded by iterations, so that the same data always gives the same timetable.
    std::uint64_t searchStall = 0;
    // false: the clock never cuts the search short, only its work bounds it (runs that must repeat exactly on a
    // busy machine).
    bool searchClockLimit = true;
    // The search's random seed: another one gives another timetable of the same data (for measuring).
    std::uint64_t searchSeed = 0x5eed;
    // Set by another thread to end the placement early; what is placed by then (the best timetable found) is kept.
    std::atomic<bool>* stop = nullptr;
    // An exact solver beside the search (the program gives CBC's); none: the search alone, with no bounds.
    const search::ExactSolver* exact = nullptr;

    bool stopRequested() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

} // namespace generation
