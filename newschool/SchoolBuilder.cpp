#include "newschool/SchoolBuilder.hpp"

namespace newschool {

SchoolBuilder::SchoolBuilder(int period, int year) {
    m_school.period = period;
    m_school.year = year;
    // Unlisted shifts keep the weekday flags a new database holds.
    for (db::SchoolShift& shift : m_school.shifts)
        shift.days = {false, true, true, true, true, true, false};
}

void SchoolBuilder::weekdayShift(int shift, const QStringList& slotTexts) {
    db::SchoolShift& schoolShift = m_school.shifts[size_t(shift)];
    schoolShift.listed = true;
    for (const QString& text : slotTexts)
        schoolShift.timeSlots.append(*db::TimeSlot::parse(text));
}

int SchoolBuilder::course(const QString& name, const QString& abbreviation) {
    m_school.courses.append({name, abbreviation});
    return int(m_school.courses.size()) - 1;
}

int SchoolBuilder::subject(const QString& name, const QString& abbreviation) {
    m_school.subjects.append({name, abbreviation, {}});
    return int(m_school.subjects.size()) - 1;
}

void SchoolBuilder::tie(int subject, int shift, int day, const QString& slotText) {
    m_school.subjects[subject].tied.append(cell(shift, day, slotText));
}

int SchoolBuilder::teacher(const QString& name, const std::array<int, db::kShiftCount>& lessons,
                           const QList<int>& subjects) {
    m_school.teachers.append({name, lessons, subjects, {}, {}, {}, {}});
    return int(m_school.teachers.size()) - 1;
}

void SchoolBuilder::addLessons(int teacher, int shift, int lessons) {
    m_school.teachers[teacher].lessons[size_t(shift)] += lessons;
}

void SchoolBuilder::unavailable(int teacher, int shift, int day, const QString& slotText) {
    m_school.teachers[teacher].unavailable.append(cell(shift, day, slotText));
}

int SchoolBuilder::series(const QString& name, int course, int shift) {
    db::SchoolSeries series{name, course, shift, {}, {}};
    const db::SchoolShift& schoolShift = m_school.shifts[size_t(shift)];
    for (int slot = 0; slot < schoolShift.timeSlots.size(); ++slot) {
        for (int day = 0; day < db::kDayCount; ++day) {
            if (schoolShift.days[size_t(day)])
                series.marked.append({shift, slot, day});
        }
    }
    m_school.series.append(series);
    return int(m_school.series.size()) - 1;
}

void SchoolBuilder::load(int series, int subject, int lessons, int teacher) {
    m_school.series[series].loads.append({subject, lessons, teacher});
}

void SchoolBuilder::schoolClass(const QString& name, int series) {
    m_school.classes.append({name, series, {}});
}

void SchoolBuilder::schoolClass(const QString& name, int series, const QList<int>& teachers) {
    const QList<db::SchoolLoad>& loads = m_school.series[series].loads;
    QList<int> own;
    for (int l = 0; l < loads.size(); ++l)
        own << (teachers.value(l, -1) >= 0 ? teachers[l] : loads[l].teacher);
    m_school.classes.append({name, series, own});
}

db::SlotDay SchoolBuilder::cell(int shift, int day, const QString& slotText) const {
    const auto slot = db::TimeSlot::parse(slotText);
    const int index = int(m_school.shifts[size_t(shift)].timeSlots.indexOf(*slot));
    return {shift, index, day};
}

} // namespace newschool
