#include "schoolfile/SchoolFileWriter.hpp"

#include <nlohmann/json.hpp>
#include <tuple>

namespace db {
namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const QString& text) {
    return text.toStdString();
}

Json cells(const School& school, const QList<SlotDay>& slotDays, bool withShift) {
    Json result = Json::array();
    for (const SlotDay& slotDay : slotDays) {
        Json cell = Json::object();
        if (withShift)
            cell["shift"] = utf8(shiftName(slotDay.shift));
        cell["day"] = utf8(dayColumn(slotDay.day));
        cell["slot"] = utf8(school.shifts[size_t(slotDay.shift)].timeSlots[slotDay.slot].text());
        result.push_back(cell);
    }
    return result;
}

Json shifts(const School& school) {
    Json result = Json::array();
    for (int index = 0; index < kShiftCount; ++index) {
        const SchoolShift& shift = school.shifts[size_t(index)];
        if (!shift.listed)
            continue;
        Json days = Json::array();
        for (int day = 0; day < kDayCount; ++day) {
            if (shift.days[size_t(day)])
                days.push_back(utf8(dayColumn(day)));
        }
        Json slotTexts = Json::array();
        for (const TimeSlot& slot : shift.timeSlots)
            slotTexts.push_back(utf8(slot.text()));
        result.push_back({{"name", utf8(shiftName(index))}, {"days", days}, {"slots", slotTexts}});
    }
    return result;
}

Json teachers(const School& school) {
    Json result = Json::array();
    for (const SchoolTeacher& teacher : school.teachers) {
        Json lessons = Json::object();
        for (int shift = 0; shift < kShiftCount; ++shift) {
            if (teacher.worksIn(shift))
                lessons[utf8(shiftName(shift))] = teacher.lessons[size_t(shift)];
        }
        Json subjects = Json::array();
        for (int subject : teacher.subjects)
            subjects.push_back(utf8(school.subjects[subject].name));
        Json entry = {{"name", utf8(teacher.name)}, {"lessons", lessons}, {"subjects", subjects}};
        if (!teacher.unavailable.isEmpty())
            entry["unavailable"] = cells(school, teacher.unavailable, true);
        if (teacher.minDays || teacher.maxDays) {
            Json days = Json::object();
            if (teacher.minDays)
                days["min"] = *teacher.minDays;
            if (teacher.maxDays)
                days["max"] = *teacher.maxDays;
            entry["days"] = days;
        }
        if (!teacher.undesirable.isEmpty())
            entry["undesirable"] = cells(school, teacher.undesirable, true);
        if (!teacher.ownRules.empty()) {
            Json own = Json::object();
            for (const auto& [kind, value] : teacher.ownRules)
                own[ruleFileKey(kind)] = value;
            entry["rules"] = own;
        }
        result.push_back(entry);
    }
    return result;
}

Json series(const School& school) {
    Json result = Json::array();
    for (const SchoolSeries& entry : school.series) {
        Json item = {{"name", utf8(entry.name)},
                     {"course", utf8(school.courses[entry.course].name)},
                     {"shift", utf8(shiftName(entry.shift))}};
        // Without "slots" every slot-day of the shift is marked.
        if (entry.marked.size() != school.shifts[size_t(entry.shift)].capacity())
            item["slots"] = cells(school, entry.marked, false);
        Json loads = Json::array();
        for (const SchoolLoad& load : entry.loads) {
            Json loadItem = {{"subject", utf8(school.subjects[load.subject].name)}, {"lessons", load.lessons}};
            if (load.teacher >= 0)
                loadItem["teacher"] = utf8(school.teachers[load.teacher].name);
            if (load.doubles > 0)
                loadItem["doubles"] = load.doubles;
            if (!load.roomKind.isEmpty())
                loadItem["room_kind"] = utf8(load.roomKind);
            if (load.room >= 0)
                loadItem["room"] = utf8(school.rooms[load.room].name);
            loads.push_back(loadItem);
        }
        item["loads"] = loads;
        result.push_back(item);
    }
    return result;
}

} // namespace

QByteArray SchoolFileWriter::write(const School& school) {
    Json root = Json::object();
    root["period"] = school.period;
    root["year"] = school.year;
    root["shifts"] = shifts(school);
    // Files of schools without rooms stay as they were before rooms existed.
    if (!school.rooms.isEmpty()) {
        root["rooms"] = Json::array();
        for (const SchoolRoom& room : school.rooms) {
            Json entry = {{"name", utf8(room.name)}, {"kind", utf8(room.kind)}, {"capacity", room.capacity}};
            if (!room.unavailable.isEmpty())
                entry["unavailable"] = cells(school, room.unavailable, true);
            root["rooms"].push_back(entry);
        }
    }
    root["courses"] = Json::array();
    for (const SchoolCourse& course : school.courses) {
        Json entry = {{"name", utf8(course.name)}};
        if (!course.abbreviation.isEmpty())
            entry["abbreviation"] = utf8(course.abbreviation);
        root["courses"].push_back(entry);
    }
    root["subjects"] = Json::array();
    for (const SchoolSubject& subject : school.subjects) {
        Json entry = {{"name", utf8(subject.name)}, {"abbreviation", utf8(subject.abbreviation)}};
        if (!subject.tied.isEmpty())
            entry["tied"] = cells(school, subject.tied, true);
        if (!subject.roomKind.isEmpty())
            entry["room_kind"] = utf8(subject.roomKind);
        if (!subject.keptOff.isEmpty()) {
            entry["kept_off"] = Json::array();
            for (const KeptOffSlot& slot : subject.keptOff)
                entry["kept_off"].push_back({{"shift", utf8(shiftName(slot.shift))}, {"position", slot.position}});
        }
        root["subjects"].push_back(entry);
    }
    root["teachers"] = teachers(school);
    root["series"] = series(school);
    root["classes"] = Json::array();
    for (const SchoolClass& schoolClass : school.classes) {
        const SchoolSeries& entry = school.series[schoolClass.series];
        Json item = {{"name", utf8(schoolClass.name)},
                     {"course", utf8(school.courses[entry.course].name)},
                     {"series", utf8(entry.name)}};
        // The class's own teachers where they differ from those the series' loads name.
        Json teachers = Json::array();
        for (int l = 0; l < entry.loads.size(); ++l) {
            const int teacher = schoolClass.teacherOf(entry, l);
            if (teacher == entry.loads[l].teacher)
                continue;
            Json own = {{"subject", utf8(school.subjects[entry.loads[l].subject].name)}};
            if (teacher >= 0)
                own["teacher"] = utf8(school.teachers[teacher].name);
            teachers.push_back(own);
        }
        if (!teachers.empty())
            item["teachers"] = teachers;
        if (schoolClass.room >= 0)
            item["room"] = utf8(school.rooms[schoolClass.room].name);
        root["classes"].push_back(item);
    }
    // Files of schools without meetings stay as they were before meetings existed.
    if (!school.meetings.isEmpty()) {
        root["meetings"] = Json::array();
        for (const SchoolMeeting& meeting : school.meetings) {
            Json entry = {{"name", utf8(meeting.name)}};
            if (meeting.course >= 0)
                entry["course"] = utf8(school.courses[meeting.course].name);
            if (!meeting.teachers.isEmpty()) {
                entry["teachers"] = Json::array();
                for (const int teacher : meeting.teachers)
                    entry["teachers"].push_back(utf8(school.teachers[teacher].name));
            }
            entry["slots"] = cells(school, meeting.marked, true);
            if (meeting.needed > 0)
                entry["needed"] = meeting.needed;
            root["meetings"].push_back(entry);
        }
    }
    // Files of schools that keep the default weights stay as they were before weights existed, and those that keep
    // the rules' default weights as they were before the rules.
    const SchoolWeights& weights = school.weights;
    if (weights != SchoolWeights{}) {
        root["weights"] = {{"gaps", weights.gaps},
                           {"days", weights.days},
                           {"doubles", weights.doubles},
                           {"undesirable", weights.undesirable},
                           {"doubleAcrossBreak", weights.doubleAcrossBreak}};
        const SchoolWeights defaults;
        if (std::tie(weights.lessonsPerDay, weights.lessonsInARow, weights.fewestLessons, weights.restHours,
                     weights.subjectPlaces) != std::tie(defaults.lessonsPerDay, defaults.lessonsInARow,
                                                        defaults.fewestLessons, defaults.restHours,
                                                        defaults.subjectPlaces)) {
            root["weights"]["lessons_per_day"] = weights.lessonsPerDay;
            root["weights"]["lessons_in_a_row"] = weights.lessonsInARow;
            root["weights"]["fewest_lessons_a_day"] = weights.fewestLessons;
            root["weights"]["rest_hours"] = weights.restHours;
            root["weights"]["subject_places"] = weights.subjectPlaces;
        }
    }
    // The registered rules; a school without any writes no "rules".
    Json rules = Json::object();
    for (const generation::RuleKind kind : generation::kRuleOrder) {
        const SchoolRuleValue& rule = school.rule(kind);
        if (!rule.registered)
            continue;
        Json entry = {{"required", rule.required}};
        if (kind != generation::RuleKind::LugarDisciplina)
            entry["value"] = rule.value;
        rules[ruleFileKey(kind)] = entry;
    }
    if (!rules.empty())
        root["rules"] = rules;
    const std::string text = root.dump(1) + "\n";
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace db
