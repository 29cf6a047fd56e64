#pragma once

#include <array>
#include <random>

#include "SchoolBuilder.hpp"

namespace generation::testing {

struct SyntheticSchoolSize {
    int classes = 60;
    int teachers = 80;
    int slots = 5; // per day, Monday to Friday, in each of two shifts
    std::vector<int> loads = {5, 4, 4, 3, 3, 2, 2, 2};
    int unavailablePerTeacher = 2;
    int tiedSubjects = 1;
    unsigned seed = 7;
    // The afternoon shift starts while the morning one still runs: its slots start 30 minutes into the morning's.
    bool overlappingShifts = false;
    // Rooms: the first subject needs the one LABORATÓRIO (closed at two random slot-days), the second the QUADRA for
    // two classes at once, the third one of two computer rooms, and every other class has a room of its own.
    bool rooms = false;
};

// A school of two shifts with one series per class; teachers split between the shifts and loads dealt round-robin,
// a few unavailable slots per teacher and some subjects tied to one slot-day per day pair.
inline Snapshot makeSyntheticSchool(const SyntheticSchoolSize& size) {
    std::mt19937 random(size.seed);
    SchoolBuilder school;
    const std::vector<std::string> morning = {"07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30", "09:50 - 10:40",
                                              "10:40 - 11:30", "11:30 - 12:20", "12:20 - 13:10"};
    const std::vector<std::string> afternoon =
        size.overlappingShifts
            ? std::vector<std::string>{"07:30 - 08:20", "08:20 - 09:10", "09:10 - 10:00", "10:00 - 10:50",
                                       "10:50 - 11:40", "11:40 - 12:30", "12:30 - 13:20"}
            : std::vector<std::string>{"13:00 - 13:50", "13:50 - 14:40", "14:40 - 15:30", "15:50 - 16:40",
                                       "16:40 - 17:30", "17:30 - 18:20", "18:20 - 19:10"};
    const std::vector<int> week = {Segunda, Terca, Quarta, Quinta, Sexta};
    school.shift("MATUTINO", week, std::vector<std::string>(morning.begin(), morning.begin() + size.slots));
    school.shift("VESPERTINO", week, std::vector<std::string>(afternoon.begin(), afternoon.begin() + size.slots));
    const std::array<std::string, 2> shifts = {"MATUTINO", "VESPERTINO"};

    std::vector<int> subjects;
    for (std::size_t s = 0; s < size.loads.size(); ++s)
        subjects.push_back(school.subject("DISCIPLINA " + std::to_string(s + 1), "D" + std::to_string(s + 1)));
    for (int s = 0; s < size.tiedSubjects && s < static_cast<int>(subjects.size()); ++s) {
        const int subject = subjects[subjects.size() - 1 - s];
        for (const std::string& shift : shifts) {
            const auto& slots = shift == "MATUTINO" ? morning : afternoon;
            for (int day : {Segunda, Quarta, Sexta})
                school.tie(subject, shift, day, slots[static_cast<std::size_t>(s) % size.slots]);
        }
    }

    std::vector<int> teachers;
    for (int t = 0; t < size.teachers; ++t) {
        teachers.push_back(school.teacher("PROFESSOR " + std::to_string(t + 1) + " DA SILVA"));
        const std::string& shift = shifts[t % 2];
        const auto& slots = shift == "MATUTINO" ? morning : afternoon;
        for (int u = 0; u < size.unavailablePerTeacher; ++u)
            school.unavailable(teachers.back(), shift, week[random() % week.size()], slots[random() % size.slots]);
    }

    const int perShift = std::max(1, size.teachers / 2);
    for (int c = 0; c < size.classes; ++c) {
        const int shift = c % 2;
        const int series = school.series("SERIE " + std::to_string(c + 1), shifts[shift]);
        for (std::size_t s = 0; s < size.loads.size(); ++s) {
            const int slot = (c / 2 * static_cast<int>(size.loads.size()) + static_cast<int>(s)) % perShift;
            school.load(series, subjects[s], size.loads[s], teachers[(slot * 2 + shift) % size.teachers]);
        }
        school.schoolClass("TURMA " + std::to_string(c + 1), series);
    }
    if (size.rooms) {
        const std::array<const char*, 3> kinds = {"LABORATÓRIO", "QUADRA", "LABORATÓRIO DE INFORMÁTICA"};
        for (std::size_t s = 0; s < kinds.size() && s < subjects.size(); ++s)
            school.get().disciplinas[static_cast<std::size_t>(subjects[s] - 1)].tipoSala = kinds[s];
        const int lab = school.room("LAB", "LABORATÓRIO", 1);
        for (int u = 0; u < 2; ++u) {
            const std::string& shift = shifts[random() % 2];
            const auto& slots = shift == "MATUTINO" ? morning : afternoon;
            school.roomUnavailable(lab, shift, week[random() % week.size()], slots[random() % size.slots]);
        }
        school.room("QUADRA", "QUADRA", 2);
        school.room("INFO 1", "LABORATÓRIO DE INFORMÁTICA", 1);
        school.room("INFO 2", "LABORATÓRIO DE INFORMÁTICA", 1);
        for (std::size_t c = 0; c < school.get().turmas.size(); c += 2)
            school.get().turmas[c].codSala = school.room("SALA " + std::to_string(c + 1), "SALA DE AULA", 1);
    }
    return school.get();
}

} // namespace generation::testing
