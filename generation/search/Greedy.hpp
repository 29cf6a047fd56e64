#pragma once

#include "generation/search/Problem.hpp"

namespace generation::search {

// A first-fit pass: keeps what start places, then takes the pending items in order and gives each the first option
// whose parts, in order, all find a free placement (each part its first one). Mainly a baseline for the search.
Assignment placeGreedily(const Problem& problem, const Assignment& start);

} // namespace generation::search
