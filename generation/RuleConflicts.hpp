#pragma once

#include <string>
#include <vector>

#include "generation/Mode.hpp"
#include "generation/Snapshot.hpp"

namespace generation {

// The school's rules that contradict each other or the registries before a generation starts, one Portuguese line
// each, naming what conflicts: a teacher's day minimum above the maximum, a teacher whose week's lessons do not fit
// the lessons a day allow on the days the teacher's classes have school, a locked lesson that breaks a requirement
// on its teacher's day, and the planning meetings' (meetingConflicts). Empty when there is none; then a generation may
// start.
std::vector<std::string> ruleConflicts(const Snapshot& snapshot, Mode mode);

} // namespace generation
