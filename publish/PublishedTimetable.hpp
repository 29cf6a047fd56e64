#pragma once

#include <array>
#include <optional>

#include <QDate>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTime>

#include "db/TimetableView.hpp"

namespace publish {

// Days in the order of the timetable tables: Sunday first.
constexpr int kDays = 7;
const std::array<QString, kDays>& dayNames();

// One lesson of a class: a subject given by a teacher on one day in one time slot.
struct Lesson {
    int classIndex = 0;
    int slot = 0; // the row of the class's grid
    int day = 0;  // Sunday = 0
    QString time; // "07:00 - 07:50"
    QString subject;
    QString teacher;
    QString room; // empty when the lesson has none
};

struct ClassTimetable {
    QString course;
    QString series;
    QString name; // the class's own name: several classes may share a series
    QString shift;
    QStringList times;                       // one per grid row, in grid order
    QSet<std::pair<int, int>> nonSchoolDays; // (row, day) marked "Não Letivo"
    QString fileStem;                        // "turma-01-1o-ano-1o-a-matutino"

    // The series and the class's name ("6º ANO - 6º A"; the name alone when it holds the series).
    QString label() const;
    QString title() const; // label, course and shift
};

// A planning meeting a teacher takes part in, in one slot.
struct TeacherMeeting {
    QString name; // the meeting's ("ATPC")
    int day = 0;  // Sunday = 0
    QString shift;
    QString time; // "13:00 - 13:50"
};

struct TeacherTimetable {
    QString name;
    QList<TeacherMeeting> meetings;
    QMap<QString, int> hoursByShift; // generated hours (CONTAB_HORAS_PROF)
    QList<int> lessons;              // indexes into PublishedTimetable::lessons
    QString fileStem;

    int totalHours() const;
};

// Start and end of a slot's text "HH:mm - HH:mm"; nothing when the text is not such a pair.
std::optional<std::pair<QTime, QTime>> slotTimes(const QString& text);

// What a published timetable holds: the school, the period and the classes and teachers with their lessons.
struct PublishedTimetable {
    QString school;
    QString period;
    QString year;
    QDate termStart;
    QDate termEnd;
    QList<ClassTimetable> classes;
    QList<TeacherTimetable> teachers; // by name
    QList<Lesson> lessons;            // class by class, row by row, day by day

    // The classes, lessons (with their rooms), teachers (with their hours and meetings) of a stored timetable.
    static PublishedTimetable fromView(const db::TimetableView& timetable);
    // Gives each teacher with a page the meetings the stored timetable gives it (by the teacher's name).
    void setMeetings(const QList<std::pair<QString, TeacherMeeting>>& meetings);
    // The shifts in timetable order (MATUTINO, VESPERTINO, NOTURNO, then any other by name) a teacher teaches or
    // meets in.
    QStringList shiftsOf(const TeacherTimetable& teacher) const;
    // The slot times of every class of a shift and of every meeting in it, sorted.
    QStringList timesOfShift(const QString& shift) const;
};

// The term a period usually covers when the user gives none: 1 is February to June, 2 August to mid December,
// anything else the whole school year.
std::pair<QDate, QDate> defaultTerm(const QString& period, const QString& year);

} // namespace publish
