#pragma once

#include <atomic>
#include <functional>
#include <string_view>

#include "generation/Mode.hpp"

namespace generation {

// Called between steps of a run: the phase's name, lessons placed so far, lessons of the work list.
using ProgressCallback = std::function<void(std::string_view phase, int lessonsPlaced, int lessonsTotal)>;

struct GenerationOptions {
    Mode mode = Mode::Germinada;
    ProgressCallback progress;
    // Set by another thread to end the placement early; what is placed by then is kept.
    std::atomic<bool>* stop = nullptr;

    bool StopRequested() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }
};

} // namespace generation
