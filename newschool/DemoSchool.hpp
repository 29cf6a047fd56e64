#pragma once

#include "schoolfile/School.hpp"

namespace newschool {

// The sample school of "zavonte-cli demo": three shifts, twelve classes of three courses, 25 teachers, two
// subjects tied to chosen slots and a few teachers with unavailable slots.
class DemoSchool {
public:
    static db::School build(int period, int year);
};

} // namespace newschool
