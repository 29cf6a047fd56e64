#pragma once

#include <vector>

#include "generation/search/Problem.hpp"

namespace generation::search {

// Whether the option could be placed in a timetable where only the blocked resources are taken: every part has a
// placement clear of them, and the parts can take distinct item-days (at most one block a day). A necessary
// condition only; parts may still collide in other resources.
bool optionCanBePlaced(const Problem& problem, const Option& option, const std::vector<char>& blocked);

bool placementIsClear(const Placement& placement, const std::vector<char>& blocked);

} // namespace generation::search
