#pragma once

#include <string>
#include <vector>

#include "generation/search/Problem.hpp"

namespace generation::search {

// Every way the assignment breaks the problem's rules, one line each; empty when it is a valid timetable:
// indices in range, every part of a placed item's option placed, no resource taken twice, no fixed resource taken.
std::vector<std::string> findViolations(const Problem& problem, const Assignment& assignment);

} // namespace generation::search
