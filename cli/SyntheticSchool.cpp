#include "cli/SyntheticSchool.hpp"

#include <algorithm>
#include <vector>

#include "newschool/SchoolBuilder.hpp"

using newschool::SchoolBuilder;

namespace cli {
namespace {

struct SubjectPlan {
    const char* name;
    const char* abbreviation;
    int lessons;
};

// 25 lessons a week: every slot-day of a five-slot weekday shift.
const std::array<SubjectPlan, SyntheticSchool::kSubjects> kPlan = {{{"LINGUA PORTUGUESA", "PORT", 5},
                                                                    {"MATEMATICA", "MAT", 4},
                                                                    {"CIENCIAS", "CIE", 3},
                                                                    {"HISTORIA", "HIST", 3},
                                                                    {"GEOGRAFIA", "GEO", 2},
                                                                    {"LINGUA INGLESA", "ING", 2},
                                                                    {"EDUCACAO FISICA", "EDF", 2},
                                                                    {"ARTE", "ART", 2},
                                                                    {"FILOSOFIA", "FIL", 1},
                                                                    {"SOCIOLOGIA", "SOC", 1}}};
constexpr int kWeeklyLessons = 25;
// Above this a teacher is given work in another shift before more in the home shift.
constexpr int kComfortableLessons = 20;

const std::array<QStringList, db::kShiftCount> kSlots = {
    QStringList{"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40", "10:40 - 11:30"},
    QStringList{"13:00 - 13:50", "13:50 - 14:40", "14:40 - 15:30", "15:50 - 16:40", "16:40 - 17:30"},
    QStringList{"18:30 - 19:15", "19:15 - 20:00", "20:00 - 20:45", "21:00 - 21:45", "21:45 - 22:30"}};

// Teachers per subject in proportion to its lessons, at least one each, adding up to the total.
std::array<int, kPlan.size()> teachersPerSubject(int teachers) {
    std::array<int, kPlan.size()> counts{};
    int given = 0;
    for (size_t s = 0; s < kPlan.size(); ++s) {
        counts[s] = std::max(1, (teachers * kPlan[s].lessons + kWeeklyLessons / 2) / kWeeklyLessons);
        given += counts[s];
    }
    for (size_t s = 0; given != teachers; s = (s + 1) % kPlan.size()) {
        if (given < teachers) {
            ++counts[s];
            ++given;
        } else if (counts[s] > 1) {
            --counts[s];
            --given;
        }
    }
    return counts;
}

} // namespace

db::School SyntheticSchool::build(int classes, int teachers, int period, int year) {
    SchoolBuilder b(period, year);
    for (int shift = 0; shift < db::kShiftCount; ++shift)
        b.weekdayShift(shift, kSlots[size_t(shift)]);
    const std::array<int, 2> courses = {b.course(QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("EF")),
                                        b.course(QStringLiteral("ENSINO MEDIO"), QStringLiteral("EM"))};
    std::array<int, kPlan.size()> subjects{};
    for (size_t s = 0; s < kPlan.size(); ++s)
        subjects[s] = b.subject(QString::fromLatin1(kPlan[s].name), QString::fromLatin1(kPlan[s].abbreviation));

    struct Staff {
        int index;
        int home;
        std::array<int, db::kShiftCount> lessons;
    };
    // Every teacher's lessons, shared by the lists of the subjects the teacher teaches.
    std::vector<Staff> everyone;
    std::array<QList<size_t>, kPlan.size()> staffOf;
    const auto hire = [&](const QList<int>& taught, int home) {
        const QString name = QStringLiteral("PROFESSOR %1").arg(everyone.size() + 1, 3, 10, QLatin1Char('0'));
        QList<int> keys;
        for (int s : taught)
            keys << subjects[size_t(s)];
        everyone.push_back({b.teacher(name, {0, 0, 0}, keys), home, {0, 0, 0}});
        for (int s : taught)
            staffOf[size_t(s)].append(everyone.size() - 1);
    };
    if (teachers >= int(kPlan.size())) {
        const auto counts = teachersPerSubject(teachers);
        for (size_t s = 0; s < kPlan.size(); ++s) {
            for (int k = 0; k < counts[s]; ++k)
                hire({int(s)}, k % db::kShiftCount);
        }
    } else {
        // Fewer teachers than subjects: each teaches every teachers-th subject.
        for (int t = 0; t < teachers; ++t) {
            QList<int> taught;
            for (int s = t; s < int(kPlan.size()); s += teachers)
                taught << s;
            hire(taught, t % db::kShiftCount);
        }
    }

    for (int c = 0; c < classes; ++c) {
        const int shift = c % db::kShiftCount;
        const QString number3 = QStringLiteral("%1").arg(c + 1, 3, 10, QLatin1Char('0'));
        const int series = b.series(QStringLiteral("SERIE ") + number3, courses[size_t(c % 2)], shift);
        for (size_t s = 0; s < kPlan.size(); ++s) {
            const int lessons = kPlan[s].lessons;
            // The least busy teacher of the subject: one at home with room first, then anyone with room.
            auto pick = [&](bool atHome, int most) -> Staff* {
                Staff* best = nullptr;
                for (const size_t i : staffOf[s]) {
                    Staff& member = everyone[i];
                    const int total = member.lessons[0] + member.lessons[1] + member.lessons[2];
                    const bool fits = member.lessons[size_t(shift)] + lessons <= most;
                    if (!fits || (atHome && member.home != shift))
                        continue;
                    if (!best || total < best->lessons[0] + best->lessons[1] + best->lessons[2])
                        best = &member;
                }
                return best;
            };
            Staff* chosen = pick(true, kComfortableLessons);
            if (!chosen)
                chosen = pick(false, kComfortableLessons);
            if (!chosen)
                chosen = pick(false, kWeeklyLessons);
            const int teacher = chosen ? chosen->index : -1;
            b.load(series, subjects[s], lessons, teacher);
            if (chosen) {
                chosen->lessons[size_t(shift)] += lessons;
                b.addLessons(teacher, shift, lessons);
            }
        }
        b.schoolClass(QStringLiteral("TURMA ") + number3, series);
    }

    for (const Staff& member : everyone) {
        const bool idle = member.lessons[0] + member.lessons[1] + member.lessons[2] == 0;
        if (idle)
            b.addLessons(member.index, member.home, 1);
        // One teacher in four cannot teach the last lesson of Friday in the home shift.
        if (member.index % 4 == 3)
            b.unavailable(member.index, member.home, 5, kSlots[size_t(member.home)].last());
    }
    return b.school();
}

} // namespace cli
