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

struct Registries {
    std::array<int, 2> courses;
    std::array<int, kPlan.size()> subjects;
};

// The three weekday shifts, the two courses and the ten subjects of every synthetic school.
Registries addRegistries(SchoolBuilder& b) {
    for (int shift = 0; shift < db::kShiftCount; ++shift)
        b.weekdayShift(shift, kSlots[size_t(shift)]);
    Registries made{{b.course(QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("EF")),
                     b.course(QStringLiteral("ENSINO MEDIO"), QStringLiteral("EM"))},
                    {}};
    for (size_t s = 0; s < kPlan.size(); ++s)
        made.subjects[s] = b.subject(QString::fromLatin1(kPlan[s].name), QString::fromLatin1(kPlan[s].abbreviation));
    return made;
}

} // namespace

db::School SyntheticSchool::build(int classes, int teachers, int period, int year) {
    SchoolBuilder b(period, year);
    const auto [courses, subjects] = addRegistries(b);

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
    const auto [courses, subjects] = addRegistries(b);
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

db::School SyntheticSchool::buildWithRules(int classes, int period, int year) {
    constexpr int kDays = 5;
    constexpr int kSlotsPerDay = 5;
    constexpr int kMostLessons = 20;
    // The school's values of the rules, which the planted timetable keeps but where a teacher has its own.
    constexpr int kPerDay = 4;
    constexpr int kInARow = 2;
    constexpr int kFewest = 2;
    constexpr int kRestHours = 11;
    constexpr size_t kKeptOffSubject = 6; // EDUCACAO FISICA
    SchoolBuilder b(period, year);
    const auto [courses, subjects] = addRegistries(b);
    // The planted week of a shift's first class, as for rooms but with EDUCACAO FISICA first: its lessons then fall
    // in the first slot, and two slots later in the classes that turn the slots, never after the break or last.
    std::array<std::array<int, kSlotsPerDay>, kDays> base{};
    int next = 0;
    std::array<size_t, kPlan.size()> order{};
    order[0] = kKeptOffSubject;
    for (size_t s = 0, at = 1; s < kPlan.size(); ++s)
        if (s != kKeptOffSubject)
            order[at++] = s;
    for (const size_t s : order)
        for (int k = 0; k < kPlan[s].lessons; ++k, ++next)
            base[size_t(next % kDays)][size_t(next / kDays)] = int(s);
    const auto subjectAt = [&](int k, int day, int slot) {
        return base[size_t((day + k) % kDays)][size_t((slot + 2 * ((k / kDays) % 2)) % kSlotsPerDay)];
    };
    const auto minutes = [](const QString& text, int from) {
        return text.mid(from, 2).toInt() * 60 + text.mid(from + 3, 2).toInt();
    };

    struct Class {
        int shift;
        int k;
    };
    std::vector<Class> all;
    std::array<std::vector<int>, db::kShiftCount> ofShift;
    for (int c = 0; c < classes; ++c) {
        const int shift = c % db::kShiftCount;
        all.push_back({shift, int(ofShift[size_t(shift)].size())});
        ofShift[size_t(shift)].push_back(c);
    }
    struct Staff {
        int index;
        int subject;
        int home;
        int lessons = 0;
        std::array<std::array<std::array<bool, kSlotsPerDay>, kDays>, db::kShiftCount> busy{};
    };
    std::vector<Staff> staff;
    // Whether the teacher's week keeps the school's values: lessons a day and in a row, and the rest.
    const auto keeps = [&](const Staff& member) {
        std::array<int, kDays> first{};
        std::array<int, kDays> last{};
        for (int day = 0; day < kDays; ++day) {
            int count = 0;
            first[size_t(day)] = -1;
            for (int shift = 0; shift < db::kShiftCount; ++shift) {
                int row = 0;
                for (int slot = 0; slot < kSlotsPerDay; ++slot) {
                    row = slot == 3 ? 0 : row; // the break ends a row
                    if (!member.busy[size_t(shift)][size_t(day)][size_t(slot)]) {
                        row = 0;
                        continue;
                    }
                    if (++row > kInARow || ++count > kPerDay)
                        return false;
                    const QString& text = kSlots[size_t(shift)][slot];
                    if (first[size_t(day)] < 0)
                        first[size_t(day)] = minutes(text, 0);
                    last[size_t(day)] = minutes(text, 8);
                }
            }
            if (day > 0 && first[size_t(day)] >= 0 && first[size_t(day - 1)] >= 0 &&
                first[size_t(day)] + 24 * 60 - last[size_t(day - 1)] < kRestHours * 60)
                return false;
        }
        return true;
    };
    // Teacher of each class's subject.
    std::vector<std::array<int, kPlan.size()>> teacherOf(static_cast<size_t>(classes));
    // Shift by shift, the night's before the afternoon's so that morning teachers teach at night too (with the rest
    // between), the classes k and k + 5 together: a teacher's day has two of the subject's lessons or none.
    for (const int shift : {0, 2, 1}) {
        const std::vector<int>& members = ofShift[size_t(shift)];
        for (size_t at = 0; at < members.size(); ++at) {
            const int k = all[size_t(members[at])].k;
            if ((k / kDays) % 2 != 0)
                continue;
            std::vector<int> unit = {members[at]};
            if (at + kDays < members.size())
                unit.push_back(members[at + kDays]);
            for (size_t s = 0; s < kPlan.size(); ++s) {
                std::vector<std::pair<int, int>> times;
                for (const int c : unit)
                    for (int day = 0; day < kDays; ++day)
                        for (int slot = 0; slot < kSlotsPerDay; ++slot)
                            if (subjectAt(all[size_t(c)].k, day, slot) == int(s))
                                times.emplace_back(day, slot);
                const int lessons = int(times.size());
                const auto takes = [&](Staff& member) {
                    if (member.subject != int(s) || member.lessons + lessons > kMostLessons)
                        return false;
                    Staff trial = member;
                    for (const auto& [day, slot] : times) {
                        bool& cell = trial.busy[size_t(shift)][size_t(day)][size_t(slot)];
                        if (cell)
                            return false;
                        cell = true;
                    }
                    if (!keeps(trial))
                        return false;
                    member = trial;
                    return true;
                };
                Staff* chosen = nullptr;
                for (const bool atHome : {true, false})
                    for (Staff& member : staff)
                        if (!chosen && (member.home == shift) == atHome && takes(member))
                            chosen = &member;
                if (!chosen) {
                    const QString name = QStringLiteral("PROFESSOR %1").arg(staff.size() + 1, 3, 10, QLatin1Char('0'));
                    staff.push_back({b.teacher(name, {0, 0, 0}, {subjects[s]}), int(s), shift});
                    chosen = &staff.back();
                    takes(*chosen);
                }
                chosen->lessons += lessons;
                b.addLessons(chosen->index, shift, lessons);
                for (const int c : unit)
                    teacherOf[size_t(c)][s] = chosen->index;
            }
        }
    }
    for (int c = 0; c < classes; ++c) {
        const QString number3 = QStringLiteral("%1").arg(c + 1, 3, 10, QLatin1Char('0'));
        const int series = b.series(QStringLiteral("SERIE ") + number3, courses[size_t(c % 2)], all[size_t(c)].shift);
        for (size_t s = 0; s < kPlan.size(); ++s)
            b.load(series, subjects[s], kPlan[s].lessons, teacherOf[size_t(c)][s]);
        b.schoolClass(QStringLiteral("TURMA ") + number3, series);
    }
    // The meeting: Wednesday's last two afternoon slots (morning's without afternoon classes).
    const int meetingShift = ofShift[1].empty() ? 0 : 1;
    constexpr int kWednesday = 2;
    db::SchoolMeeting meeting{QStringLiteral("ATPC"), -1, {}, {}, 0};
    for (const int slot : {3, 4})
        meeting.marked.append({meetingShift, slot, kWednesday + 1});
    for (const Staff& member : staff) {
        const auto& week = member.busy[size_t(meetingShift)];
        const bool there = std::any_of(week.begin(), week.end(), [](const auto& day) {
            return std::find(day.begin(), day.end(), true) != day.end();
        });
        if (there && !week[kWednesday][3] && !week[kWednesday][4])
            meeting.teachers.append(member.index);
    }
    // One slot-day each teacher is free in, in its home shift and away from the meeting.
    for (const Staff& member : staff) {
        for (int step = 0; step < kDays * kSlotsPerDay; ++step) {
            const int cell = (member.index * 7 + step) % (kDays * kSlotsPerDay);
            const int day = cell % kDays;
            const int slot = cell / kDays;
            const bool meets = member.home == meetingShift && day == kWednesday && slot >= 3;
            if (!member.busy[size_t(member.home)][size_t(day)][size_t(slot)] && !meets) {
                b.unavailable(member.index, member.home, day + 1, kSlots[size_t(member.home)][slot]);
                break;
            }
        }
    }
    db::School school = b.school();
    if (!meeting.teachers.isEmpty())
        school.meetings.append(meeting);
    using generation::RuleKind;
    school.rule(RuleKind::AulasPorDia) = {true, true, kPerDay};
    school.rule(RuleKind::AulasSeguidas) = {true, true, kInARow};
    school.rule(RuleKind::AulasMinimas) = {true, true, kFewest};
    school.rule(RuleKind::Descanso) = {true, true, kRestHours};
    school.rule(RuleKind::LugarDisciplina) = {true, true, 0};
    for (int shift = 0; shift < db::kShiftCount; ++shift)
        for (const int position : {4, 5})
            school.subjects[subjects[kKeptOffSubject]].keptOff.append({shift, position});
    // A teacher of a class without a pair may come in for one lesson: its own least.
    for (const Staff& member : staff) {
        for (int day = 0; day < kDays; ++day) {
            int count = 0;
            for (const auto& shift : member.busy)
                count += int(std::count(shift[size_t(day)].begin(), shift[size_t(day)].end(), true));
            if (count > 0 && count < kFewest)
                school.teachers[member.index].ownRules[RuleKind::AulasMinimas] = count;
        }
    }
    return school;
}

} // namespace cli
