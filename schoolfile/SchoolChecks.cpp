#include "schoolfile/SchoolChecks.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include <QHash>

#include "schoolfile/FieldLengths.hpp"
#include "schoolfile/Names.hpp"

namespace db::SchoolChecks {

namespace {

constexpr int kWeekDays = 7;

// A text as JSON writes it, so that no name can break a message's single line.
QString quoted(const QString& text) {
    const std::string dumped =
        nlohmann::json(text.toStdString()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QString::fromUtf8(dumped.data(), qsizetype(dumped.size()));
}

} // namespace

std::optional<QString> optionalNameProblem(const QString& name, int maxLength) {
    if (std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; }))
        return QStringLiteral("contém um caractere de controle");
    const qsizetype length = name.toUcs4().size();
    if (length > maxLength)
        return QStringLiteral("tem %1 caracteres; cabem no máximo %2").arg(length).arg(maxLength);
    return std::nullopt;
}

std::optional<QString> nameProblem(const QString& name, int maxLength) {
    if (name.trimmed().isEmpty())
        return QStringLiteral("não pode ficar vazio");
    return optionalNameProblem(name, maxLength);
}

std::optional<QString> slotProblem(const TimeSlot& slot) {
    if (slot.end <= slot.start)
        return QStringLiteral("o horário final (%1) deve ser depois do horário inicial (%2)")
            .arg(slot.end.toString(QStringLiteral("HH:mm")), slot.start.toString(QStringLiteral("HH:mm")));
    return std::nullopt;
}

bool overlap(const TimeSlot& a, const TimeSlot& b) {
    return a.start < b.end && b.start < a.end;
}

std::optional<QString> capacityProblem(int lessons, int capacity) {
    if (lessons > capacity)
        return QStringLiteral("%1 aulas desejadas, acima da capacidade do turno, %2").arg(lessons).arg(capacity);
    return std::nullopt;
}

std::optional<QString> shiftsProblem(const std::array<int, kShiftCount>& lessons) {
    if (std::none_of(lessons.begin(), lessons.end(), [](int count) { return count > 0; }))
        return QStringLiteral("o professor não trabalha em nenhum turno; dê aulas a pelo menos um turno");
    return std::nullopt;
}

bool workloadFits(int lessons, int wanted) {
    return lessons <= wanted;
}

std::optional<QString> loadTotalProblem(int total, int markedSlots) {
    if (total != markedSlots)
        return QStringLiteral("as cargas somam %1 aulas; devem igualar os %2 horários marcados da série")
            .arg(total)
            .arg(markedSlots);
    return std::nullopt;
}

std::optional<QString> daysProblem(std::optional<int> minDays, std::optional<int> maxDays, int openDays) {
    for (const std::optional<int>& bound : {minDays, maxDays}) {
        if (bound && (*bound < 1 || *bound > kWeekDays))
            return QStringLiteral("o número de dias deve ser de 1 a %1 (vazio: sem limite)").arg(kWeekDays);
    }
    if (minDays && maxDays && *minDays > *maxDays)
        return QStringLiteral("o mínimo de dias (%1) é maior que o máximo (%2)").arg(*minDays).arg(*maxDays);
    if (minDays && openDays > 0 && *minDays > openDays)
        return QStringLiteral("o mínimo de dias (%1) é maior que os %2 dias em que os turnos do professor têm aulas")
            .arg(*minDays)
            .arg(openDays);
    return std::nullopt;
}

std::optional<QString> doublesProblem(int doubles, int lessons) {
    if (doubles < 0)
        return QStringLiteral("o número de aulas duplas não pode ser negativo");
    if (doubles * 2 > lessons)
        return QStringLiteral("%1 aulas duplas precisam de %2 aulas; a carga tem %3 (no máximo %4 aulas duplas)")
            .arg(doubles)
            .arg(doubles * 2)
            .arg(lessons)
            .arg(lessons / 2);
    return std::nullopt;
}

std::optional<QString> rangeProblem(qint64 value, int least, int most) {
    if (value >= least && value <= most)
        return std::nullopt;
    return QStringLiteral("%1 está fora do intervalo (%2 a %3)").arg(value).arg(least).arg(most);
}

std::optional<QString> weightProblem(int weight) {
    if (weight < 0 || weight > kMostWeight)
        return QStringLiteral("o peso deve ser um número inteiro de 0 a %1").arg(kMostWeight);
    return std::nullopt;
}

QString ruleName(generation::RuleKind kind) {
    switch (kind) {
    case generation::RuleKind::AulasPorDia:
        return QStringLiteral("Aulas por dia");
    case generation::RuleKind::AulasSeguidas:
        return QStringLiteral("Aulas seguidas");
    case generation::RuleKind::AulasMinimas:
        return QStringLiteral("Mínimo de aulas no dia (sem vir para uma aula só)");
    case generation::RuleKind::Descanso:
        return QStringLiteral("Descanso entre jornadas");
    case generation::RuleKind::LugarDisciplina:
        break;
    }
    return QStringLiteral("Lugar da disciplina no dia");
}

std::optional<QString> ruleValueProblem(generation::RuleKind kind, int value) {
    if (kind == generation::RuleKind::LugarDisciplina)
        return std::nullopt;
    const bool hours = kind == generation::RuleKind::Descanso;
    const int most = hours ? kMostRestHours : kMostRuleLessons;
    if (value >= 1 && value <= most)
        return std::nullopt;
    return QStringLiteral("precisa de um número inteiro de %1 de 1 a %2")
        .arg(hours ? QStringLiteral("horas") : QStringLiteral("aulas"))
        .arg(most);
}

std::optional<QString> fewestAboveMostProblem(int fewest, int most) {
    if (fewest <= most)
        return std::nullopt;
    return QStringLiteral("o mínimo de %1 aulas num dia é maior que o máximo de %2 aulas por dia")
        .arg(fewest)
        .arg(most);
}

QString placeInWords(const School& school, const Place& place) {
    const auto named = [](const QString& what, const QString& name) { return what + QLatin1Char(' ') + quoted(name); };
    QString entry;
    switch (place.part) {
    case Place::Part::School:
        entry = QStringLiteral("escola");
        break;
    case Place::Part::Shift:
        entry = QStringLiteral("turno ") + shiftName(place.index);
        break;
    case Place::Part::Course:
        entry = named(QStringLiteral("curso"), school.courses.value(place.index).name);
        break;
    case Place::Part::Subject:
        entry = named(QStringLiteral("disciplina"), school.subjects.value(place.index).name);
        break;
    case Place::Part::Teacher:
        entry = named(QStringLiteral("professor"), school.teachers.value(place.index).name);
        break;
    case Place::Part::Series:
        entry = named(QStringLiteral("série"), school.series.value(place.index).name);
        break;
    case Place::Part::Class:
        entry = named(QStringLiteral("turma"), school.classes.value(place.index).name);
        break;
    case Place::Part::Meeting:
        entry = named(QStringLiteral("reunião"), school.meetings.value(place.index).name);
        break;
    case Place::Part::Room:
        entry = place.index < 0 ? QStringLiteral("salas")
                                : named(QStringLiteral("sala"), school.rooms.value(place.index).name);
        break;
    }
    QString field = place.field;
    if (place.item >= 0)
        field += QStringLiteral("[%1]").arg(place.item);
    return field.isEmpty() ? entry : entry + QStringLiteral(", ") + field;
}

namespace {

using Part = Place::Part;

class Checker {
public:
    Checker(const School& school, const PlaceNamer& placeOf)
        : m_school(school)
        , m_placeOf(placeOf) {}

    QList<SchoolFileProblem> run() {
        checkWeights();
        checkShifts();
        checkRooms();
        checkNames(Part::Course, m_school.courses, length::kCourseName);
        for (int c = 0; c < m_school.courses.size(); ++c)
            refuseIf(optionalNameProblem(m_school.courses[c].abbreviation, length::kAbbreviation),
                     {Part::Course, c, QStringLiteral("abbreviation")});
        checkNames(Part::Subject, m_school.subjects, length::kSubjectName);
        for (int s = 0; s < m_school.subjects.size(); ++s)
            refuseIf(nameProblem(m_school.subjects[s].abbreviation, length::kAbbreviation),
                     {Part::Subject, s, QStringLiteral("abbreviation")});
        checkNames(Part::Teacher, m_school.teachers, length::kTeacherName);
        checkTeachers();
        checkNames<SchoolSeries>(Part::Series, m_school.series, length::kSeriesName,
                                 [](const SchoolSeries& series) { return series.course; });
        checkSeries();
        checkNames<SchoolClass>(Part::Class, m_school.classes, length::kClassName,
                                [](const SchoolClass& schoolClass) { return schoolClass.series; });
        checkClassTeachers();
        checkRoomsAskedFor();
        checkNames(Part::Meeting, m_school.meetings, length::kMeetingName);
        checkWorkloads();
        checkRules();
        return m_problems;
    }

private:
    void refuse(const Place& place, const QString& message) { m_problems.append({m_placeOf(place), message}); }
    void refuseIf(const std::optional<QString>& message, const Place& place) {
        if (message)
            refuse(place, *message);
    }

    void checkWeights() {
        const SchoolWeights& weights = m_school.weights;
        for (const int weight :
             {weights.gaps, weights.days, weights.doubles, weights.undesirable, weights.lessonsPerDay,
              weights.lessonsInARow, weights.fewestLessons, weights.restHours, weights.subjectPlaces}) {
            if (const auto refused = weightProblem(weight)) {
                refuse({Part::School, 0, QStringLiteral("weights")}, *refused);
                return;
            }
        }
    }

    // A shift's slots each end after they start and share no minute.
    void checkShifts() {
        for (int shift = 0; shift < kShiftCount; ++shift) {
            const QList<TimeSlot>& times = m_school.shifts[size_t(shift)].timeSlots;
            for (int s = 0; s < times.size(); ++s) {
                const Place place{Part::Shift, shift, QStringLiteral("slots"), s};
                if (const auto refused = slotProblem(times[s])) {
                    refuse(place, *refused);
                    continue;
                }
                for (int other = 0; other < s; ++other) {
                    if (!slotProblem(times[other]) && overlap(times[s], times[other])) {
                        refuse(place, QStringLiteral("o horário %1 coincide com o horário %2, em %3; os horários de um "
                                                     "turno não se sobrepõem")
                                          .arg(times[s].text(), times[other].text(),
                                               m_placeOf({Part::Shift, shift, QStringLiteral("slots"), other})));
                        break;
                    }
                }
            }
        }
    }

    // Every name of a list fits its column and is there once within its scope (a series' course, a class's
    // series; none elsewhere).
    template <typename Entry>
    void checkNames(Part part, const QList<Entry>& entries, int maxLength, int (*scope)(const Entry&) = nullptr) {
        QHash<std::pair<int, QString>, int> first;
        for (int i = 0; i < entries.size(); ++i) {
            const QString& name = entries[i].name;
            const Place place{part, i, QStringLiteral("name")};
            if (const auto refused = nameProblem(name, maxLength)) {
                refuse(place, *refused);
                continue;
            }
            const std::pair<int, QString> unique{scope ? scope(entries[i]) : -1, names::key(name)};
            const auto found = first.constFind(unique);
            if (found != first.constEnd()) {
                refuse(place, QStringLiteral("%1 já consta em %2")
                                  .arg(quoted(names::key(name)), m_placeOf({part, *found, QStringLiteral("name")})));
                continue;
            }
            first.insert(unique, i);
        }
    }

    // A room's name once among the rooms, its kind named, and at least one class at a time.
    void checkRooms() {
        checkNames(Part::Room, m_school.rooms, length::kRoomName);
        for (int r = 0; r < m_school.rooms.size(); ++r) {
            refuseIf(nameProblem(m_school.rooms[r].kind, length::kRoomKind), {Part::Room, r, QStringLiteral("kind")});
            refuseIf(rangeProblem(m_school.rooms[r].capacity, 1, length::kMostLessons),
                     {Part::Room, r, QStringLiteral("capacity")});
        }
    }

    std::optional<QString> kindProblem(const QString& kind) const {
        if (kind.isEmpty() || std::any_of(m_school.rooms.begin(), m_school.rooms.end(),
                                          [&](const SchoolRoom& room) { return room.kind == kind; }))
            return std::nullopt;
        return QStringLiteral("nenhuma sala do tipo %1 consta em %2; cadastre uma sala desse tipo ou retire o tipo")
            .arg(quoted(kind), m_placeOf({Part::Room, -1, {}}));
    }

    // The rooms that subjects, loads and classes ask for: a kind some room has, a load's room or kind (not both),
    // a class's own room holding no more classes of its shift at once than its capacity.
    void checkRoomsAskedFor() {
        for (int s = 0; s < m_school.subjects.size(); ++s)
            refuseIf(kindProblem(m_school.subjects[s].roomKind), {Part::Subject, s, QStringLiteral("room_kind")});
        for (int s = 0; s < m_school.series.size(); ++s) {
            const QList<SchoolLoad>& loads = m_school.series[s].loads;
            for (int l = 0; l < loads.size(); ++l) {
                refuseIf(kindProblem(loads[l].roomKind), {Part::Series, s, QStringLiteral("room_kind"), l});
                if (!loads[l].roomKind.isEmpty() && loads[l].room >= 0)
                    refuse({Part::Series, s, QStringLiteral("room"), l},
                           QStringLiteral(
                               "room_kind e room juntos: a sala já diz onde são as aulas; deixe só um dos dois"));
            }
        }
        for (int c = 0; c < m_school.classes.size(); ++c) {
            const int room = m_school.classes[c].room;
            if (room < 0)
                continue;
            const int shift = m_school.series[m_school.classes[c].series].shift;
            QStringList owners;
            for (int other = 0; other < c; ++other) {
                if (m_school.classes[other].room == room &&
                    m_school.series[m_school.classes[other].series].shift == shift)
                    owners << quoted(m_school.classes[other].name);
            }
            const SchoolRoom& schoolRoom = m_school.rooms[room];
            if (owners.size() >= schoolRoom.capacity)
                refuse({Part::Class, c, QStringLiteral("room")},
                       QStringLiteral("a sala %1 comporta %2 turma(s) por vez e já é a sala própria de %3 no %4")
                           .arg(quoted(schoolRoom.name), QString::number(schoolRoom.capacity),
                                owners.join(QStringLiteral(", ")), shiftName(shift)));
        }
    }

    int openDays(const SchoolTeacher& teacher) const {
        int open = 0;
        for (int day = 0; day < kDayCount; ++day) {
            bool runs = false;
            for (int shift = 0; shift < kShiftCount; ++shift)
                runs = runs || (teacher.worksIn(shift) && m_school.shifts[size_t(shift)].days[size_t(day)]);
            open += runs ? 1 : 0;
        }
        return open;
    }

    void checkTeachers() {
        for (int t = 0; t < m_school.teachers.size(); ++t) {
            const SchoolTeacher& teacher = m_school.teachers[t];
            for (int shift = 0; shift < kShiftCount; ++shift) {
                const SchoolShift& schoolShift = m_school.shifts[size_t(shift)];
                if (const auto refused = rangeProblem(teacher.lessons[size_t(shift)], 0, length::kMostLessons)) {
                    refuse({Part::Teacher, t, QStringLiteral("lessons"), shift}, *refused);
                    continue;
                }
                if (const auto refused = capacityProblem(teacher.lessons[size_t(shift)], schoolShift.capacity()))
                    refuse({Part::Teacher, t, QStringLiteral("lessons"), shift},
                           *refused + QStringLiteral(" (%1 horários em %2 dias)")
                                          .arg(schoolShift.timeSlots.size())
                                          .arg(schoolShift.dayCount()));
            }
            refuseIf(shiftsProblem(teacher.lessons), {Part::Teacher, t, QStringLiteral("lessons")});
            refuseIf(daysProblem(teacher.minDays, teacher.maxDays, openDays(teacher)),
                     {Part::Teacher, t, QStringLiteral("days")});
        }
    }

    // A teacher given a subject in a shift: teaches it and works there.
    void checkTeacher(int teacher, int subject, int shift, const Place& place) {
        const SchoolTeacher& schoolTeacher = m_school.teachers[teacher];
        if (!schoolTeacher.subjects.contains(subject))
            refuse(place, QStringLiteral("%1 não leciona %2")
                              .arg(quoted(schoolTeacher.name), quoted(m_school.subjects[subject].name)));
        else if (!schoolTeacher.worksIn(shift))
            refuse(place, QStringLiteral("%1 não trabalha no %2, o turno da série")
                              .arg(quoted(schoolTeacher.name), shiftName(shift)));
    }

    void checkSeries() {
        for (int s = 0; s < m_school.series.size(); ++s) {
            const SchoolSeries& series = m_school.series[s];
            for (int l = 0; l < series.loads.size(); ++l) {
                const SchoolLoad& load = series.loads[l];
                refuseIf(rangeProblem(load.lessons, 1, length::kMostLessons),
                         {Part::Series, s, QStringLiteral("lessons"), l});
                refuseIf(doublesProblem(load.doubles, load.lessons), {Part::Series, s, QStringLiteral("doubles"), l});
                if (load.teacher >= 0)
                    checkTeacher(load.teacher, load.subject, series.shift,
                                 {Part::Series, s, QStringLiteral("teacher"), l});
            }
            if (!series.loads.isEmpty())
                refuseIf(loadTotalProblem(series.lessonTotal(), int(series.marked.size())),
                         {Part::Series, s, QStringLiteral("loads")});
        }
    }

    // A class's own teachers, where they differ from its series'.
    void checkClassTeachers() {
        for (int c = 0; c < m_school.classes.size(); ++c) {
            const SchoolClass& schoolClass = m_school.classes[c];
            const SchoolSeries& series = m_school.series[schoolClass.series];
            for (int l = 0; l < schoolClass.teachers.size() && l < series.loads.size(); ++l) {
                const int teacher = schoolClass.teachers[l];
                if (teacher >= 0 && teacher != series.loads[l].teacher)
                    checkTeacher(teacher, series.loads[l].subject, series.shift,
                                 {Part::Class, c, QStringLiteral("teachers"), l});
            }
        }
    }

    // The class tab's workload check: every lesson of a teacher in a shift, over all classes (a series without a
    // class counts its loads' teachers once), within the lessons the teacher wants there. Said once per teacher and
    // shift, at the load that goes past them.
    void checkWorkloads() {
        std::vector<std::array<int, kShiftCount>> given(size_t(m_school.teachers.size()),
                                                        std::array<int, kShiftCount>{});
        std::vector<std::array<bool, kShiftCount>> said(size_t(m_school.teachers.size()),
                                                        std::array<bool, kShiftCount>{});
        for (int s = 0; s < m_school.series.size(); ++s) {
            const SchoolSeries& series = m_school.series[s];
            QList<int> classes;
            for (int c = 0; c < m_school.classes.size(); ++c) {
                if (m_school.classes[c].series == s)
                    classes << c;
            }
            if (classes.isEmpty())
                classes << -1;
            for (const int c : classes) {
                for (int l = 0; l < series.loads.size(); ++l) {
                    const int teacher = c >= 0 ? m_school.classes[c].teacherOf(series, l) : series.loads[l].teacher;
                    if (teacher < 0)
                        continue;
                    const bool own = c >= 0 && !m_school.classes[c].teachers.isEmpty() &&
                                     m_school.classes[c].teachers[l] != series.loads[l].teacher;
                    int& lessons = given[size_t(teacher)][size_t(series.shift)];
                    lessons += series.loads[l].lessons;
                    const int wanted = m_school.teachers[teacher].lessons[size_t(series.shift)];
                    if (workloadFits(lessons, wanted) || said[size_t(teacher)][size_t(series.shift)])
                        continue;
                    said[size_t(teacher)][size_t(series.shift)] = true;
                    // Several arguments at once: a "%2" inside a name is not taken for a place holder.
                    refuse(own ? Place{Part::Class, c, QStringLiteral("teachers"), l}
                               : Place{Part::Series, s, QStringLiteral("teacher"), l},
                           QStringLiteral("%1 daria %2 aulas no %3, acima das %4 desejadas")
                               .arg(quoted(m_school.teachers[teacher].name), QString::number(lessons),
                                    shiftName(series.shift), QString::number(wanted)));
                }
            }
        }
    }

    // The school's rules: each registered one with a value in range, a teacher's own values only for registered
    // rules, a day's minimum not above its maximum (the school's, then each teacher's with an own value of
    // either), a subject kept off slots its shift has.
    void checkRules() {
        using generation::RuleKind;
        for (const RuleKind kind : generation::kRuleOrder) {
            const SchoolRuleValue& rule = m_school.rule(kind);
            if (rule.registered)
                refuseIf(ruleValueProblem(kind, rule.value), {Part::School, 0, QStringLiteral("rules"), int(kind)});
        }
        const auto valueFor = [&](const SchoolTeacher* teacher, RuleKind kind) -> std::optional<int> {
            const SchoolRuleValue& rule = m_school.rule(kind);
            if (!rule.registered || ruleValueProblem(kind, rule.value))
                return std::nullopt;
            const auto own = teacher ? teacher->ownRules.find(kind) : std::map<RuleKind, int>::const_iterator();
            if (teacher && own != teacher->ownRules.end())
                return ruleValueProblem(kind, own->second) ? std::nullopt : std::optional<int>(own->second);
            return rule.value;
        };
        const auto fewest = valueFor(nullptr, RuleKind::AulasMinimas);
        const auto most = valueFor(nullptr, RuleKind::AulasPorDia);
        if (fewest && most)
            refuseIf(fewestAboveMostProblem(*fewest, *most),
                     {Part::School, 0, QStringLiteral("rules"), int(RuleKind::AulasMinimas)});
        for (int t = 0; t < m_school.teachers.size(); ++t) {
            const SchoolTeacher& teacher = m_school.teachers[t];
            for (const auto& [kind, value] : teacher.ownRules) {
                const Place place{Part::Teacher, t, QStringLiteral("rules"), int(kind)};
                if (kind == RuleKind::LugarDisciplina || !m_school.rule(kind).registered)
                    refuse(place, QStringLiteral("valor próprio da regra \"%1\", que não está cadastrada na escola")
                                      .arg(ruleName(kind)));
                else
                    refuseIf(ruleValueProblem(kind, value), place);
            }
            const bool own =
                teacher.ownRules.count(RuleKind::AulasMinimas) > 0 || teacher.ownRules.count(RuleKind::AulasPorDia) > 0;
            const auto teacherFewest = valueFor(&teacher, RuleKind::AulasMinimas);
            const auto teacherMost = valueFor(&teacher, RuleKind::AulasPorDia);
            if (own && teacherFewest && teacherMost && (*teacherFewest != fewest || *teacherMost != most)) {
                const RuleKind at =
                    teacher.ownRules.count(RuleKind::AulasMinimas) > 0 ? RuleKind::AulasMinimas : RuleKind::AulasPorDia;
                refuseIf(fewestAboveMostProblem(*teacherFewest, *teacherMost),
                         {Part::Teacher, t, QStringLiteral("rules"), int(at)});
            }
        }
        for (int s = 0; s < m_school.subjects.size(); ++s) {
            const QList<KeptOffSlot>& keptOff = m_school.subjects[s].keptOff;
            for (int k = 0; k < keptOff.size(); ++k) {
                const SchoolShift& shift = m_school.shifts[size_t(keptOff[k].shift)];
                if (keptOff[k].position < 1 || keptOff[k].position > shift.timeSlots.size())
                    refuse({Part::Subject, s, QStringLiteral("kept_off"), k},
                           QStringLiteral("a posição %1 não é um horário do %2, que tem %3 horários (1 é o primeiro)")
                               .arg(keptOff[k].position)
                               .arg(shiftName(keptOff[k].shift))
                               .arg(shift.timeSlots.size()));
            }
        }
    }

    const School& m_school;
    const PlaceNamer& m_placeOf;
    QList<SchoolFileProblem> m_problems;
};

} // namespace

QList<SchoolFileProblem> check(const School& school, const PlaceNamer& placeOf) {
    return Checker(school, placeOf).run();
}

QList<SchoolFileProblem> check(const School& school) {
    return check(school, [&school](const Place& place) { return placeInWords(school, place); });
}

} // namespace db::SchoolChecks
