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

db::School SyntheticSchool::buildWithRooms(int classes, int period, int year) {
    constexpr int kDays = 5;
    constexpr int kSlotsPerDay = 5;
    constexpr int kMostLessons = 20;
    SchoolBuilder b(period, year);
    for (int shift = 0; shift < db::kShiftCount; ++shift)
        b.weekdayShift(shift, kSlots[size_t(shift)]);
    const std::array<int, 2> courses = {b.course(QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("EF")),
                                        b.course(QStringLiteral("ENSINO MEDIO"), QStringLiteral("EM"))};
    std::array<int, kPlan.size()> subjects{};
    for (size_t s = 0; s < kPlan.size(); ++s)
        subjects[s] = b.subject(QString::fromLatin1(kPlan[s].name), QString::fromLatin1(kPlan[s].abbreviation));
    // The planted week of the first class: the lessons subject by subject, lesson i on day i % 5 and slot i / 5, so
    // that no subject has two lessons on a day.
    std::array<std::array<int, kSlotsPerDay>, kDays> base{};
    int next = 0;
    for (size_t s = 0; s < kPlan.size(); ++s)
        for (int k = 0; k < kPlan[s].lessons; ++k, ++next)
            base[size_t(next % kDays)][size_t(next / kDays)] = int(s);
    // Class k of a shift: the week's days turned by k and its slots by k / 5, twice over.
    const auto subjectAt = [&](int k, int day, int slot) {
        return base[size_t((day + k) % kDays)][size_t((slot + 2 * (k / kDays)) % kSlotsPerDay)];
    };
    // Teachers: per subject, the first one free at every time of the class's lessons, else a new one.
    struct Staff {
        int index;
        int subject;
        int shift;
        int lessons = 0;
        std::array<std::array<bool, kSlotsPerDay>, kDays> busy{};
    };
    std::vector<Staff> staff;
    // Rooms' use per shift, day and slot.
    const std::array<size_t, 3> roomSubjects = {2, 6, 7}; // CIENCIAS, EDUCACAO FISICA, ARTE
    std::array<std::array<std::array<std::array<int, kSlotsPerDay>, kDays>, db::kShiftCount>, 3> used{};
    std::array<int, db::kShiftCount> perShift{};
    for (int c = 0; c < classes; ++c) {
        const int shift = c % db::kShiftCount;
        const int k = perShift[size_t(shift)]++;
        const QString number3 = QStringLiteral("%1").arg(c + 1, 3, 10, QLatin1Char('0'));
        const int series = b.series(QStringLiteral("SERIE ") + number3, courses[size_t(c % 2)], shift);
        for (size_t s = 0; s < kPlan.size(); ++s) {
            std::vector<std::pair<int, int>> times;
            for (int day = 0; day < kDays; ++day)
                for (int slot = 0; slot < kSlotsPerDay; ++slot)
                    if (subjectAt(k, day, slot) == int(s))
                        times.emplace_back(day, slot);
            Staff* chosen = nullptr;
            for (Staff& member : staff) {
                if (member.subject != int(s) || member.shift != shift ||
                    member.lessons + kPlan[s].lessons > kMostLessons)
                    continue;
                if (std::none_of(times.begin(), times.end(),
                                 [&](const auto& t) { return member.busy[size_t(t.first)][size_t(t.second)]; })) {
                    chosen = &member;
                    break;
                }
            }
            if (!chosen) {
                const QString name = QStringLiteral("PROFESSOR %1").arg(staff.size() + 1, 3, 10, QLatin1Char('0'));
                std::array<int, db::kShiftCount> wanted{};
                wanted[size_t(shift)] = 1;
                staff.push_back({b.teacher(name, wanted, {subjects[s]}), int(s), shift});
                b.addLessons(staff.back().index, shift, -1);
                chosen = &staff.back();
            }
            for (const auto& [day, slot] : times) {
                chosen->busy[size_t(day)][size_t(slot)] = true;
                for (size_t r = 0; r < roomSubjects.size(); ++r)
                    if (roomSubjects[r] == s)
                        ++used[r][size_t(shift)][size_t(day)][size_t(slot)];
            }
            chosen->lessons += kPlan[s].lessons;
            b.addLessons(chosen->index, shift, kPlan[s].lessons);
            b.load(series, subjects[s], kPlan[s].lessons, chosen->index);
        }
        b.schoolClass(QStringLiteral("TURMA ") + number3, series);
    }
    // One slot-day each teacher is free in, the first in a turn through the week by teacher.
    for (const Staff& member : staff) {
        for (int step = 0; step < kDays * kSlotsPerDay; ++step) {
            const int cell = (member.index * 7 + step) % (kDays * kSlotsPerDay);
            const int day = cell % kDays;
            const int slot = cell / kDays;
            if (!member.busy[size_t(day)][size_t(slot)]) {
                b.unavailable(member.index, member.shift, day + 1, kSlots[size_t(member.shift)][slot]);
                break;
            }
        }
    }
    db::School school = b.school();
    const auto peak = [&](size_t r) {
        int most = 1;
        for (const auto& shift : used[r])
            for (const auto& day : shift)
                for (const int count : day)
                    most = std::max(most, count);
        return most;
    };
    const std::array<const char*, 3> kinds = {"LABORATÓRIO", "QUADRA", "LABORATÓRIO DE INFORMÁTICA"};
    for (size_t r = 0; r < roomSubjects.size(); ++r)
        school.subjects[subjects[roomSubjects[r]]].roomKind = QString::fromUtf8(kinds[r]);
    // The labs: as many as are used at once, one class each.
    for (int lab = 0; lab < peak(0); ++lab)
        school.rooms.append({QStringLiteral("LABORATÓRIO %1").arg(lab + 1), QString::fromUtf8(kinds[0]), 1, {}});
    db::SchoolRoom court{QStringLiteral("QUADRA"), QString::fromUtf8(kinds[1]), peak(1), {}};
    for (int shift = 0; shift < db::kShiftCount; ++shift)
        for (int day = 0; day < kDays; ++day)
            for (int slot = 0; slot < kSlotsPerDay; ++slot)
                if (used[1][size_t(shift)][size_t(day)][size_t(slot)] == 0 && perShift[size_t(shift)] > 0)
                    court.unavailable.append({shift, slot, day + 1});
    school.rooms.append(court);
    school.rooms.append({QStringLiteral("LABORATÓRIO DE INFORMÁTICA"), QString::fromUtf8(kinds[2]), peak(2), {}});
    for (int c = 0; c < school.classes.size(); ++c) {
        school.classes[c].room = int(school.rooms.size());
        school.rooms.append(
            {QStringLiteral("SALA ") + school.classes[c].name.mid(6), QStringLiteral("SALA DE AULA"), 1, {}});
    }
    return school;
}

} // namespace cli
