#pragma once

#include <array>

#include <QStringList>

#include "schoolfile/School.hpp"

namespace newschool {

// Builds a school in memory by names and slot texts, for the sample and benchmark schools.
class SchoolBuilder {
public:
    SchoolBuilder(int period, int year);

    // Monday to Friday, with the slots given in start order.
    void weekdayShift(int shift, const QStringList& slotTexts);
    int course(const QString& name, const QString& abbreviation);
    int subject(const QString& name, const QString& abbreviation);
    void tie(int subject, int shift, int day, const QString& slotText);
    int teacher(const QString& name, const std::array<int, db::kShiftCount>& lessons, const QList<int>& subjects);
    void addLessons(int teacher, int shift, int lessons);
    void unavailable(int teacher, int shift, int day, const QString& slotText);
    // A series with lessons in every slot-day of its shift.
    int series(const QString& name, int course, int shift);
    void load(int series, int subject, int lessons, int teacher);
    void schoolClass(const QString& name, int series);
    // A class with teachers of its own for the series' loads, in the loads' order (-1: the series' teacher).
    void schoolClass(const QString& name, int series, const QList<int>& teachers);

    const db::School& school() const { return m_school; }

private:
    db::SlotDay cell(int shift, int day, const QString& slotText) const;

    db::School m_school;
};

} // namespace newschool
