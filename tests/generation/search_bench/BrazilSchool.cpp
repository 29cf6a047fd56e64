#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <tuple>

#include "School.hpp"

using generation::search::GridClass;
using generation::search::GridItem;
using generation::search::weekDays;

namespace {

int dayIndex(const std::string& name) {
    static const std::map<std::string, int> days{{"SEGUNDA", 0}, {"TERCA", 1},  {"QUARTA", 2}, {"QUINTA", 3},
                                                 {"SEXTA", 4},   {"SABADO", 5}, {"DOMINGO", 6}};
    return days.at(name);
}

} // namespace

School loadImportFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    const nlohmann::json json = nlohmann::json::parse(in);
    School school;
    school.name = path.substr(path.find_last_of('/') + 1);

    std::map<std::string, int> slotTexts;
    std::map<std::string, std::vector<std::string>> shiftSlots;
    for (const auto& shift : json.at("shifts")) {
        for (const auto& slot : shift.at("slots")) {
            slotTexts.emplace(slot.get<std::string>(), static_cast<int>(slotTexts.size()));
            shiftSlots[shift.at("name").get<std::string>()].push_back(slot.get<std::string>());
        }
    }
    std::map<std::string, int> teachers;
    std::set<std::tuple<int, std::string, int, std::string>> unavailable; // teacher, shift, day, slot
    for (const auto& teacher : json.at("teachers")) {
        const int id = static_cast<int>(teachers.size());
        teachers.emplace(teacher.at("name").get<std::string>(), id);
        for (const auto& u : teacher.value("unavailable", nlohmann::json::array())) {
            unavailable.emplace(id, u.at("shift").get<std::string>(), dayIndex(u.at("day").get<std::string>()),
                                u.at("slot").get<std::string>());
        }
    }
    std::map<std::string, std::set<std::tuple<std::string, int, std::string>>> tied; // subject -> shift, day, slot
    for (const auto& subject : json.at("subjects")) {
        for (const auto& t : subject.value("tied", nlohmann::json::array())) {
            tied[subject.at("name").get<std::string>()].emplace(t.at("shift").get<std::string>(),
                                                                dayIndex(t.at("day").get<std::string>()),
                                                                t.at("slot").get<std::string>());
        }
    }
    std::map<std::string, nlohmann::json> series;
    for (const auto& s : json.at("series")) {
        series.emplace(s.at("name").get<std::string>(), s);
    }
    for (const auto& c : json.at("classes")) {
        const nlohmann::json& s = series.at(c.at("series").get<std::string>());
        const std::string shift = s.at("shift").get<std::string>();
        const std::vector<std::string>& slots = shiftSlots.at(shift);
        GridClass gridClass;
        gridClass.rows = static_cast<int>(slots.size());
        for (const std::string& slot : slots) {
            gridClass.slotTexts.push_back(slotTexts.at(slot));
        }
        gridClass.school.assign(slots.size() * weekDays, 0);
        for (const auto& cell : s.at("slots")) {
            const auto row = std::find(slots.begin(), slots.end(), cell.at("slot").get<std::string>()) - slots.begin();
            gridClass.school[row * weekDays + dayIndex(cell.at("day").get<std::string>())] = 1;
        }
        const int classIndex = static_cast<int>(school.classes.size());
        for (const auto& load : s.at("loads")) {
            GridItem item;
            item.gridClass = classIndex;
            item.lessons = load.at("lessons").get<int>();
            item.teacher = load.contains("teacher") ? teachers.at(load.at("teacher").get<std::string>()) : -1;
            item.teacherUnavailable.assign(gridClass.school.size(), 0);
            const auto subjectTied = tied.find(load.at("subject").get<std::string>());
            if (subjectTied != tied.end()) {
                item.tiedStarts.assign(gridClass.school.size(), 0);
            }
            for (int row = 0; row < gridClass.rows; ++row) {
                for (int day = 0; day < weekDays; ++day) {
                    if (unavailable.count({item.teacher, shift, day, slots[row]}) > 0) {
                        item.teacherUnavailable[row * weekDays + day] = 1;
                    }
                    if (subjectTied != tied.end() && subjectTied->second.count({shift, day, slots[row]}) > 0) {
                        item.tiedStarts[row * weekDays + day] = 1;
                    }
                }
            }
            school.items.push_back(std::move(item));
        }
        school.classes.push_back(std::move(gridClass));
    }
    return school;
}
