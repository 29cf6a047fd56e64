#pragma once

#include <string>

#include "generation/search/Problem.hpp"

namespace generation::search {

// A short Portuguese reason why the item is pending in the final assignment, for the user: no shape in the series'
// grid, every shape killed by the teacher's unavailable slots or the subject's marked slots, every candidate taken
// by lessons outside the run, or every candidate in conflict with the placed lessons (teacher or class cells).
std::string pendingReason(const Problem& problem, const Assignment& assignment, int item);

} // namespace generation::search
