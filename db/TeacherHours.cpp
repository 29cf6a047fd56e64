#include <algorithm>
#include <map>

#include "db/TimetableRows.hpp"
#include "generation/ShiftSlots.hpp"

namespace db {

using generation::kMondayFirst;
using generation::kShiftOrder;

std::vector<std::string> teacherList(const std::vector<ClassGridRow>& rows) {
    std::vector<std::string> names;
    for (const ClassGridRow& row : rows)
        for (const std::string& name : row.prof)
            if (!name.empty())
                names.push_back(name);
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<TeacherHoursRow> countTeacherHours(const std::vector<ClassGridRow>& rows, int semPer, int ano) {
    std::vector<TeacherHoursRow> hours;
    const std::vector<std::string> teachers = teacherList(rows);
    for (std::string_view shift : kShiftOrder) {
        std::map<std::string, TeacherHoursRow> counted;
        for (int day : kMondayFirst) {
            for (const ClassGridRow& row : rows) {
                if (row.turno != shift || row.prof[day].empty())
                    continue;
                TeacherHoursRow& entry = counted[row.prof[day]];
                ++entry.totalHoras;
                entry.turno = row.turno;
                entry.curso = row.curso;
            }
        }
        for (const std::string& teacher : teachers) {
            const auto found = counted.find(teacher);
            if (found == counted.end())
                continue;
            TeacherHoursRow entry = found->second;
            entry.professor = teacher;
            entry.semPer = semPer;
            entry.ano = ano;
            hours.push_back(std::move(entry));
        }
    }
    return hours;
}

} // namespace db
