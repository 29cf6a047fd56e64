#include "schoolfile/XhsttWriter.hpp"

#include <map>

#include <QDate>
#include <QHash>
#include <QXmlStreamWriter>

#include "generation/ShiftSlots.hpp"
#include "generation/TimetableState.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/XhsttReader.hpp"

namespace db {
namespace {

using generation::kDayCount;

QString qs(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// One event: the lessons of a load of a class.
struct Event {
    QString id;
    const generation::ClassInfo* turma = nullptr;
    const generation::SeriesLoad* load = nullptr;
    QString teacherId;
    QString classId;
    // The room it needs: one room (preassigned; the class's own room when classRoom), or one of a kind's rooms.
    QString roomId;
    bool classRoom = false;
    QString roomKind;
    // Lesson daySlots per day, from the stored timetable.
    std::array<std::vector<int>, kDayCount> daySlots;
};

class Writer {
public:
    Writer(const generation::Snapshot& snapshot, generation::Mode mode)
        : m_snapshot(snapshot)
        , m_mode(mode) {
        for (std::string_view shift : generation::kShiftOrder) {
            const auto daySlots = generation::slotsOfShift(snapshot.turnos, shift);
            const generation::ShiftInfo* info = nullptr;
            for (const generation::ShiftInfo& candidate : snapshot.turnos) {
                if (candidate.nome == shift)
                    info = &candidate;
            }
            if (!info || daySlots.empty())
                continue;
            Shift entry{qs(shift), info->dias, {}};
            for (const generation::TimeSlot& slot : daySlots)
                entry.slotTexts << qs(slot.horaInicial + " - " + slot.horaFinal);
            m_shifts.push_back(entry);
        }
        for (const generation::ClassInfo& turma : snapshot.turmas) {
            if (!generation::takesPart(snapshot, turma))
                continue;
            if (!seriesOf(turma))
                continue;
            m_classes.push_back(&turma);
            // The series' loads with this class's own teachers.
            for (const generation::SeriesLoad& load : generation::loadsOf(snapshot, turma)) {
                if (load.nomeProfessor.empty())
                    continue;
                Event event;
                event.id = QStringLiteral("E%1_%2").arg(turma.cod).arg(m_events.size() + 1);
                event.turma = &turma;
                event.load = &load;
                event.teacherId = QStringLiteral("T%1").arg(load.codProfessor);
                event.classId = QStringLiteral("C%1").arg(turma.cod);
                needOf(event);
                m_teachersUsed.insert(load.codProfessor);
                m_events.push_back(event);
            }
        }
    }

    // The lessons of the weeks stored under a title row, each at its row of the week.
    void readLessons(const generation::StoredLessons& timetable) {
        std::vector<const generation::ClassInfo*> classes;
        for (const generation::StoredClass& stored : timetable.classes)
            classes.push_back(stored.titled ? classOf(stored) : nullptr);
        for (const generation::StoredLesson& lesson : timetable.lessons) {
            const generation::ClassInfo* turma = classes[std::size_t(lesson.turma)];
            if (!turma || !lesson.codDisciplina)
                continue;
            if (Event* event = eventOf(*turma, *lesson.codDisciplina, lesson.codProf.value_or(0)))
                event->daySlots[lesson.day].push_back(lesson.row);
        }
    }

    QByteArray write(const QString& instanceName) {
        QByteArray bytes;
        QXmlStreamWriter xml(&bytes);
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartDocument();
        xml.writeStartElement(QStringLiteral("HighSchoolTimetableArchive"));
        xml.writeStartElement(QStringLiteral("Instances"));
        xml.writeStartElement(QStringLiteral("Instance"));
        xml.writeAttribute(QStringLiteral("Id"), instanceName);
        xml.writeStartElement(QStringLiteral("MetaData"));
        xml.writeTextElement(QStringLiteral("Name"), instanceName);
        xml.writeTextElement(QStringLiteral("Contributor"), QStringLiteral("Zavonte"));
        xml.writeTextElement(QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate));
        xml.writeTextElement(QStringLiteral("Country"), QStringLiteral("Brazil"));
        xml.writeTextElement(QStringLiteral("Description"),
                             QStringLiteral("Período %1 de %2").arg(m_snapshot.semPer).arg(m_snapshot.ano));
        xml.writeEndElement();
        writeTimes(xml);
        writeResources(xml);
        writeEvents(xml);
        writeConstraints(xml);
        xml.writeEndElement(); // Instance
        xml.writeEndElement(); // Instances
        writeSolution(xml, instanceName);
        xml.writeEndElement();
        xml.writeEndDocument();
        return bytes;
    }

private:
    // What the lessons of the event need, as the generator reads it: the load's room, else the load's or the
    // subject's kind, else the class's own room; nothing in a school without rooms.
    void needOf(Event& event) const {
        if (m_snapshot.salas.empty())
            return;
        if (event.load->codSala > 0) {
            event.roomId = roomId(event.load->codSala);
            return;
        }
        event.roomKind = qs(event.load->tipoSala);
        for (const generation::SubjectInfo& subject : m_snapshot.disciplinas) {
            if (event.roomKind.isEmpty() && subject.cod == event.load->codDisciplina)
                event.roomKind = qs(subject.tipoSala);
        }
        if (event.roomKind.isEmpty() && event.turma->codSala > 0) {
            event.roomId = roomId(event.turma->codSala);
            event.classRoom = true;
        }
    }

    static QString roomId(int codSala) { return QStringLiteral("R%1").arg(codSala); }

    // The kinds of the rooms, in the order of the rooms, each a resource group of its rooms named as the kind.
    QStringList roomKinds() const {
        QStringList kinds;
        for (const generation::RoomInfo& room : m_snapshot.salas) {
            if (!kinds.contains(qs(room.tipo)))
                kinds << qs(room.tipo);
        }
        return kinds;
    }
    QString kindGroup(const QString& kind) const {
        return QStringLiteral("gr_RoomKind%1").arg(roomKinds().indexOf(kind) + 1);
    }

    struct Shift {
        QString name;
        std::array<bool, kDayCount> days;
        QStringList slotTexts;
    };

    const generation::SeriesInfo* seriesOf(const generation::ClassInfo& turma) const {
        for (const generation::SeriesInfo& series : m_snapshot.series) {
            if (series.cod == turma.codSerie)
                return &series;
        }
        return nullptr;
    }

    const generation::ClassInfo* classOf(const generation::StoredClass& stored) const {
        for (const generation::ClassInfo* turma : m_classes) {
            if (turma->nome == stored.nome && turma->serie == stored.serie && turma->curso == stored.curso &&
                turma->turno == stored.turno)
                return turma;
        }
        return nullptr;
    }

    Event* eventOf(const generation::ClassInfo& turma, int codDisciplina, int codProfessor) {
        for (Event& event : m_events) {
            if (event.turma == &turma && event.load->codDisciplina == codDisciplina &&
                event.load->codProfessor == codProfessor)
                return &event;
        }
        return nullptr;
    }

    static QString timeId(const QString& shift, int day, int slot) {
        return QStringLiteral("%1_%2_%3").arg(shift, qs(generation::kDaySuffixes[day])).arg(slot + 1);
    }
    static QString dayGroup(int day) { return QStringLiteral("gr_") + qs(generation::kDaySuffixes[day]); }
    static QString shiftDayGroup(const QString& shift, int day) {
        return QStringLiteral("gr_%1_%2").arg(shift, qs(generation::kDaySuffixes[day]));
    }

    // The weekdays on which any shift runs, Monday first.
    std::vector<int> days() const {
        std::vector<int> result;
        for (int day : generation::kMondayFirst) {
            for (const Shift& shift : m_shifts) {
                if (shift.days[day]) {
                    result.push_back(day);
                    break;
                }
            }
        }
        return result;
    }

    // Idle times are counted within a shift's day; with one shift that is the day itself.
    QStringList idleGroups() const {
        QStringList groups;
        for (int day : days()) {
            if (m_shifts.size() == 1) {
                groups << dayGroup(day);
                continue;
            }
            for (const Shift& shift : m_shifts) {
                if (shift.days[day])
                    groups << shiftDayGroup(shift.name, day);
            }
        }
        return groups;
    }

    void writeTimes(QXmlStreamWriter& xml) const {
        xml.writeStartElement(QStringLiteral("Times"));
        xml.writeStartElement(QStringLiteral("TimeGroups"));
        for (int day : days()) {
            xml.writeStartElement(QStringLiteral("Day"));
            xml.writeAttribute(QStringLiteral("Id"), dayGroup(day));
            xml.writeTextElement(QStringLiteral("Name"), qs(generation::kDayNames[day]));
            xml.writeEndElement();
        }
        if (m_shifts.size() > 1) {
            for (const Shift& shift : m_shifts) {
                for (int day : days()) {
                    if (!shift.days[day])
                        continue;
                    xml.writeStartElement(QStringLiteral("TimeGroup"));
                    xml.writeAttribute(QStringLiteral("Id"), shiftDayGroup(shift.name, day));
                    xml.writeTextElement(QStringLiteral("Name"),
                                         shift.name + QLatin1Char(' ') + qs(generation::kDayNames[day]));
                    xml.writeEndElement();
                }
            }
        }
        xml.writeStartElement(QStringLiteral("TimeGroup"));
        xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("gr_TimesDurationTwo"));
        xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("TimesDurationTwo"));
        xml.writeEndElement();
        xml.writeEndElement(); // TimeGroups
        for (int day : days()) {
            for (const Shift& shift : m_shifts) {
                if (!shift.days[day])
                    continue;
                for (int slot = 0; slot < shift.slotTexts.size(); ++slot) {
                    xml.writeStartElement(QStringLiteral("Time"));
                    xml.writeAttribute(QStringLiteral("Id"), timeId(shift.name, day, slot));
                    xml.writeTextElement(QStringLiteral("Name"), shift.name + QLatin1Char(' ') +
                                                                     qs(generation::kDayNames[day]) + QLatin1Char(' ') +
                                                                     shift.slotTexts[slot]);
                    reference(xml, QStringLiteral("Day"), dayGroup(day));
                    xml.writeStartElement(QStringLiteral("TimeGroups"));
                    if (m_shifts.size() > 1)
                        reference(xml, QStringLiteral("TimeGroup"), shiftDayGroup(shift.name, day));
                    if (slot + 1 < shift.slotTexts.size())
                        reference(xml, QStringLiteral("TimeGroup"), QStringLiteral("gr_TimesDurationTwo"));
                    xml.writeEndElement();
                    xml.writeEndElement();
                }
            }
        }
        xml.writeEndElement(); // Times
    }

    static void reference(QXmlStreamWriter& xml, const QString& element, const QString& id) {
        xml.writeEmptyElement(element);
        xml.writeAttribute(QStringLiteral("Reference"), id);
    }

    static void resourceType(QXmlStreamWriter& xml, const QString& id) {
        xml.writeStartElement(QStringLiteral("ResourceType"));
        xml.writeAttribute(QStringLiteral("Id"), id);
        xml.writeTextElement(QStringLiteral("Name"), id);
        xml.writeEndElement();
    }

    void writeResources(QXmlStreamWriter& xml) const {
        xml.writeStartElement(QStringLiteral("Resources"));
        xml.writeStartElement(QStringLiteral("ResourceTypes"));
        resourceType(xml, QStringLiteral("Teacher"));
        resourceType(xml, QStringLiteral("Class"));
        if (!m_snapshot.salas.empty())
            resourceType(xml, QStringLiteral("Room"));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("ResourceGroups"));
        for (const auto& [id, name, type] :
             {std::tuple{"gr_Teachers", "allTeachers", "Teacher"}, std::tuple{"gr_Classes", "allClasses", "Class"}}) {
            xml.writeStartElement(QStringLiteral("ResourceGroup"));
            xml.writeAttribute(QStringLiteral("Id"), QString::fromLatin1(id));
            xml.writeTextElement(QStringLiteral("Name"), QString::fromLatin1(name));
            reference(xml, QStringLiteral("ResourceType"), QString::fromLatin1(type));
            xml.writeEndElement();
        }
        // One group of classes per course, named as the course: import reads it as the classes' course.
        for (const auto& [cod, name] : courses()) {
            xml.writeStartElement(QStringLiteral("ResourceGroup"));
            xml.writeAttribute(QStringLiteral("Id"), courseGroup(cod));
            xml.writeTextElement(QStringLiteral("Name"), name);
            reference(xml, QStringLiteral("ResourceType"), QStringLiteral("Class"));
            xml.writeEndElement();
        }
        // One group of rooms per kind, named as the kind: an event that needs a kind takes one room of its group.
        for (const QString& kind : roomKinds()) {
            xml.writeStartElement(QStringLiteral("ResourceGroup"));
            xml.writeAttribute(QStringLiteral("Id"), kindGroup(kind));
            xml.writeTextElement(QStringLiteral("Name"), kind);
            reference(xml, QStringLiteral("ResourceType"), QStringLiteral("Room"));
            xml.writeEndElement();
        }
        xml.writeEndElement();
        for (const generation::TeacherInfo& teacher : m_snapshot.professores) {
            if (m_teachersUsed.contains(teacher.cod))
                resource(xml, QStringLiteral("T%1").arg(teacher.cod), qs(teacher.professor), QStringLiteral("Teacher"),
                         {QStringLiteral("gr_Teachers")});
        }
        for (const generation::ClassInfo* turma : m_classes)
            resource(xml, QStringLiteral("C%1").arg(turma->cod), qs(turma->nome), QStringLiteral("Class"),
                     {QStringLiteral("gr_Classes"), courseGroup(turma->codCurso)});
        for (const generation::RoomInfo& room : m_snapshot.salas)
            resource(xml, roomId(room.cod), qs(room.nome), QStringLiteral("Room"), {kindGroup(qs(room.tipo))});
        xml.writeEndElement();
    }

    // The courses of the classes written, by code.
    std::map<int, QString> courses() const {
        std::map<int, QString> result;
        for (const generation::ClassInfo* turma : m_classes)
            result.emplace(turma->codCurso, qs(turma->curso));
        return result;
    }

    static QString courseGroup(int codCurso) {
        return QString::fromLatin1(XhsttReader::kCourseGroupPrefix) + QString::number(codCurso);
    }

    static void resource(QXmlStreamWriter& xml, const QString& id, const QString& name, const QString& type,
                         const QStringList& groups) {
        xml.writeStartElement(QStringLiteral("Resource"));
        xml.writeAttribute(QStringLiteral("Id"), id);
        xml.writeTextElement(QStringLiteral("Name"), name);
        reference(xml, QStringLiteral("ResourceType"), type);
        xml.writeStartElement(QStringLiteral("ResourceGroups"));
        for (const QString& group : groups)
            reference(xml, QStringLiteral("ResourceGroup"), group);
        xml.writeEndElement();
        xml.writeEndElement();
    }

    static QString subjectGroup(int codDisciplina) { return QStringLiteral("gr_S%1").arg(codDisciplina); }

    void writeEvents(QXmlStreamWriter& xml) const {
        xml.writeStartElement(QStringLiteral("Events"));
        xml.writeStartElement(QStringLiteral("EventGroups"));
        std::map<int, QString> subjects;
        for (const Event& event : m_events)
            subjects.emplace(event.load->codDisciplina, qs(event.load->disciplina));
        for (const auto& [cod, name] : subjects) {
            xml.writeStartElement(QStringLiteral("Course"));
            xml.writeAttribute(QStringLiteral("Id"), subjectGroup(cod));
            xml.writeTextElement(QStringLiteral("Name"), name);
            xml.writeEndElement();
        }
        xml.writeStartElement(QStringLiteral("EventGroup"));
        xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("gr_AllEvents"));
        xml.writeTextElement(QStringLiteral("Name"), QStringLiteral("All Events"));
        xml.writeEndElement();
        xml.writeEndElement(); // EventGroups
        for (const Event& event : m_events) {
            xml.writeStartElement(QStringLiteral("Event"));
            xml.writeAttribute(QStringLiteral("Id"), event.id);
            xml.writeTextElement(QStringLiteral("Name"), qs(event.turma->nome + " - " + event.load->disciplina));
            xml.writeTextElement(QStringLiteral("Duration"), QString::number(event.load->qtdAula));
            reference(xml, QStringLiteral("Course"), subjectGroup(event.load->codDisciplina));
            xml.writeStartElement(QStringLiteral("Resources"));
            for (const auto& [id, role] : {std::pair{event.classId, QStringLiteral("Class")},
                                           std::pair{event.teacherId, QStringLiteral("Teacher")}}) {
                xml.writeStartElement(QStringLiteral("Resource"));
                xml.writeAttribute(QStringLiteral("Reference"), id);
                xml.writeTextElement(QStringLiteral("Role"), role);
                reference(xml, QStringLiteral("ResourceType"), role);
                xml.writeEndElement();
            }
            // A room given (the class's own under a role of its own, which import reads back as such), or a room
            // to assign, of the kind PreferResources names.
            if (!event.roomId.isEmpty() || !event.roomKind.isEmpty()) {
                xml.writeStartElement(QStringLiteral("Resource"));
                if (!event.roomId.isEmpty())
                    xml.writeAttribute(QStringLiteral("Reference"), event.roomId);
                xml.writeTextElement(QStringLiteral("Role"),
                                     QString::fromLatin1(event.classRoom ? XhsttReader::kClassRoomRole : "Room"));
                reference(xml, QStringLiteral("ResourceType"), QStringLiteral("Room"));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeStartElement(QStringLiteral("EventGroups"));
            reference(xml, QStringLiteral("EventGroup"), QStringLiteral("gr_AllEvents"));
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement(); // Events
    }

    // A constraint's head: Id, Name, Required, Weight, CostFunction; the caller closes it.
    static void startConstraint(QXmlStreamWriter& xml, const QString& type, const QString& id, const QString& name,
                                bool required, int weight) {
        xml.writeStartElement(type);
        xml.writeAttribute(QStringLiteral("Id"), id);
        xml.writeTextElement(QStringLiteral("Name"), name);
        xml.writeTextElement(QStringLiteral("Required"), required ? QStringLiteral("true") : QStringLiteral("false"));
        xml.writeTextElement(QStringLiteral("Weight"), QString::number(weight));
        xml.writeTextElement(QStringLiteral("CostFunction"), QStringLiteral("Linear"));
    }

    static void appliesTo(QXmlStreamWriter& xml, const QString& list, const QString& item, const QStringList& ids) {
        xml.writeStartElement(QStringLiteral("AppliesTo"));
        xml.writeStartElement(list);
        for (const QString& id : ids)
            reference(xml, item, id);
        xml.writeEndElement();
        xml.writeEndElement();
    }

    static void timeGroups(QXmlStreamWriter& xml, const QStringList& groups) {
        xml.writeStartElement(QStringLiteral("TimeGroups"));
        for (const QString& group : groups)
            reference(xml, QStringLiteral("TimeGroup"), group);
        xml.writeEndElement();
    }

    static void times(QXmlStreamWriter& xml, const QStringList& ids) {
        xml.writeStartElement(QStringLiteral("Times"));
        for (const QString& id : ids)
            reference(xml, QStringLiteral("Time"), id);
        xml.writeEndElement();
    }

    QStringList dayGroups() const {
        QStringList groups;
        for (int day : days())
            groups << dayGroup(day);
        return groups;
    }

    // The times of availability rows' marks ("S"), or of the slot-days they leave unmarked.
    QStringList timesOfRows(const std::vector<generation::AvailabilityRow>& rows, bool marked,
                            const std::string& onlyShift = {}) const {
        QSet<QString> markedTimes;
        for (const generation::AvailabilityRow& row : rows) {
            for (const Shift& shift : m_shifts) {
                if (shift.name != qs(row.turno))
                    continue;
                for (int day = 0; day < kDayCount; ++day) {
                    const qsizetype slot = shift.slotTexts.indexOf(qs(row.horario[day]));
                    if (shift.days[day] && slot >= 0 && row.check[day] == "S")
                        markedTimes.insert(timeId(shift.name, day, int(slot)));
                }
            }
        }
        QStringList result;
        for (int day : days()) {
            for (const Shift& shift : m_shifts) {
                if (!shift.days[day])
                    continue;
                for (int slot = 0; slot < shift.slotTexts.size(); ++slot) {
                    const QString id = timeId(shift.name, day, slot);
                    const bool isMarked =
                        markedTimes.contains(id) && (onlyShift.empty() || qs(onlyShift) == shift.name);
                    if (isMarked == marked)
                        result << id;
                }
            }
        }
        return result;
    }

    // The planning meetings: each a required unavailable time of its participants (those with lessons) at the slots
    // the timetable gives it (all of a fixed meeting's, the chosen ones of a meeting of candidates), with the Id
    // "Meeting_N" and the meeting's name, which import reads back as the meeting in those slots for those teachers.
    void writeMeetings(QXmlStreamWriter& xml) const {
        if (m_snapshot.reunioes.empty())
            return;
        const generation::TimetableState state(m_snapshot);
        int written = 0;
        for (const generation::ScheduledMeeting& meeting : state.meetings()) {
            QStringList teachers;
            for (const int cod : meeting.teachers)
                if (m_teachersUsed.contains(cod))
                    teachers << QStringLiteral("T%1").arg(cod);
            QStringList ids;
            for (const generation::MeetingSlot& slot : meeting.horarios)
                for (const Shift& shift : m_shifts)
                    if (shift.name == qs(slot.turno) && shift.days[size_t(slot.day)] &&
                        shift.slotTexts.contains(qs(slot.horario)))
                        ids << timeId(shift.name, slot.day, int(shift.slotTexts.indexOf(qs(slot.horario))));
            if (teachers.isEmpty() || ids.isEmpty())
                continue;
            startConstraint(xml, QStringLiteral("AvoidUnavailableTimesConstraint"),
                            QString::fromLatin1(XhsttReader::kMeetingPrefix) + QString::number(++written),
                            qs(m_snapshot.reunioes[size_t(meeting.meeting)].nome), true, 1);
            appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), teachers);
            times(xml, ids);
            xml.writeEndElement();
        }
    }

    void writeConstraints(QXmlStreamWriter& xml) const {
        const generation::CostWeights& weights = m_snapshot.pesos;
        xml.writeStartElement(QStringLiteral("Constraints"));
        startConstraint(xml, QStringLiteral("AssignTimeConstraint"), QStringLiteral("AssignTimes"),
                        QStringLiteral("AssignTimes"), true, 1);
        appliesTo(xml, QStringLiteral("EventGroups"), QStringLiteral("EventGroup"), {QStringLiteral("gr_AllEvents")});
        xml.writeEndElement();
        if (m_mode == generation::Mode::Distribuida) {
            startConstraint(xml, QStringLiteral("SplitEventsConstraint"), QStringLiteral("SplitEvents"),
                            QStringLiteral("Split events to duration 1 and 2"), true, 1);
            appliesTo(xml, QStringLiteral("EventGroups"), QStringLiteral("EventGroup"),
                      {QStringLiteral("gr_AllEvents")});
            xml.writeTextElement(QStringLiteral("MinimumDuration"), QStringLiteral("1"));
            xml.writeTextElement(QStringLiteral("MaximumDuration"), QStringLiteral("2"));
            xml.writeTextElement(QStringLiteral("MinimumAmount"), QStringLiteral("1"));
            xml.writeTextElement(QStringLiteral("MaximumAmount"), QStringLiteral("999"));
            xml.writeEndElement();
            startConstraint(xml, QStringLiteral("PreferTimesConstraint"), QStringLiteral("PreferredTimes"),
                            QStringLiteral("Times for duration 2"), true, 1);
            appliesTo(xml, QStringLiteral("EventGroups"), QStringLiteral("EventGroup"),
                      {QStringLiteral("gr_AllEvents")});
            timeGroups(xml, {QStringLiteral("gr_TimesDurationTwo")});
            xml.writeTextElement(QStringLiteral("Duration"), QStringLiteral("2"));
            xml.writeEndElement();
            startConstraint(xml, QStringLiteral("SpreadEventsConstraint"), QStringLiteral("SpreadEvents"),
                            QStringLiteral("Spread events max 1 per day"), true, 1);
            appliesTo(xml, QStringLiteral("EventGroups"), QStringLiteral("EventGroup"),
                      {QStringLiteral("gr_AllEvents")});
            xml.writeStartElement(QStringLiteral("TimeGroups"));
            for (const QString& group : dayGroups()) {
                xml.writeStartElement(QStringLiteral("TimeGroup"));
                xml.writeAttribute(QStringLiteral("Reference"), group);
                xml.writeTextElement(QStringLiteral("Minimum"), QStringLiteral("0"));
                xml.writeTextElement(QStringLiteral("Maximum"), QStringLiteral("1"));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        startConstraint(xml, QStringLiteral("AvoidClashesConstraint"), QStringLiteral("NoResourceClashes"),
                        QStringLiteral("NoResourceClashes"), true, 1);
        QStringList clashGroups = {QStringLiteral("gr_Teachers"), QStringLiteral("gr_Classes")};
        for (const QString& kind : roomKinds())
            clashGroups << kindGroup(kind);
        appliesTo(xml, QStringLiteral("ResourceGroups"), QStringLiteral("ResourceGroup"), clashGroups);
        xml.writeEndElement();
        writeRoomConstraints(xml);
        writeSubjectTimes(xml);
        for (const generation::TeacherInfo& teacher : m_snapshot.professores) {
            if (!m_teachersUsed.contains(teacher.cod))
                continue;
            const QString id = QStringLiteral("T%1").arg(teacher.cod);
            const QStringList unavailable = timesOfRows(teacher.horariosInviaveis, true);
            if (!unavailable.isEmpty()) {
                startConstraint(xml, QStringLiteral("AvoidUnavailableTimesConstraint"),
                                QStringLiteral("AvoidUnavailableTimes_") + id,
                                QStringLiteral("Horários inviáveis de ") + qs(teacher.professor), true, 1);
                appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), {id});
                times(xml, unavailable);
                xml.writeEndElement();
            }
            const QStringList undesirable = timesOfRows(teacher.horariosIndesejaveis, true);
            if (!undesirable.isEmpty() && weights.indesejaveis > 0) {
                startConstraint(
                    xml, QStringLiteral("AvoidUnavailableTimesConstraint"), QStringLiteral("UndesirableTimes_") + id,
                    QStringLiteral("Horários indesejáveis de ") + qs(teacher.professor), false, weights.indesejaveis);
                appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), {id});
                times(xml, undesirable);
                xml.writeEndElement();
            }
            if ((teacher.diasMin || teacher.diasMax) && weights.dias > 0) {
                startConstraint(xml, QStringLiteral("ClusterBusyTimesConstraint"), QStringLiteral("Days_") + id,
                                QStringLiteral("Dias com aulas de ") + qs(teacher.professor), false, weights.dias);
                appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), {id});
                timeGroups(xml, dayGroups());
                xml.writeTextElement(QStringLiteral("Minimum"), QString::number(teacher.diasMin.value_or(0)));
                xml.writeTextElement(QStringLiteral("Maximum"),
                                     QString::number(teacher.diasMax.value_or(int(days().size()))));
                xml.writeEndElement();
            }
        }
        writeDayLimits(xml);
        writeMeetings(xml);
        for (const generation::ClassInfo* turma : m_classes) {
            const generation::SeriesInfo* series = seriesOf(*turma);
            const QStringList closed = timesOfRows(series->horarios, false, turma->turno);
            if (closed.isEmpty())
                continue;
            const QString id = QStringLiteral("C%1").arg(turma->cod);
            startConstraint(xml, QStringLiteral("AvoidUnavailableTimesConstraint"),
                            QStringLiteral("AvoidUnavailableTimes_") + id,
                            QStringLiteral("Horários sem aula de ") + qs(turma->nome), true, 1);
            appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), {id});
            times(xml, closed);
            xml.writeEndElement();
        }
        if (weights.janelas > 0 && !m_teachersUsed.isEmpty()) {
            startConstraint(xml, QStringLiteral("LimitIdleTimesConstraint"), QStringLiteral("NoIdleTimes"),
                            QStringLiteral("No IDLE times for teachers"), false, weights.janelas);
            appliesTo(xml, QStringLiteral("ResourceGroups"), QStringLiteral("ResourceGroup"),
                      {QStringLiteral("gr_Teachers")});
            timeGroups(xml, idleGroups());
            xml.writeTextElement(QStringLiteral("Minimum"), QStringLiteral("0"));
            xml.writeTextElement(QStringLiteral("Maximum"), QStringLiteral("0"));
            xml.writeEndElement();
        }
        for (const Event& event : m_events) {
            if (event.load->aulasDuplas <= 0 || weights.duplas <= 0)
                continue;
            startConstraint(
                xml, QStringLiteral("DistributeSplitEventsConstraint"), QStringLiteral("Doubles_") + event.id,
                QStringLiteral("At least %1 double lesson(s)").arg(event.load->aulasDuplas), false, weights.duplas);
            appliesTo(xml, QStringLiteral("Events"), QStringLiteral("Event"), {event.id});
            xml.writeTextElement(QStringLiteral("Duration"), QStringLiteral("2"));
            xml.writeTextElement(QStringLiteral("Minimum"), QString::number(event.load->aulasDuplas));
            xml.writeTextElement(QStringLiteral("Maximum"), QString::number(event.load->qtdAula / 2));
            xml.writeEndElement();
        }
        xml.writeEndElement(); // Constraints
    }

    // The rules "Aulas por dia" and "Mínimo de aulas no dia" as the busy times of each day, one constraint per value
    // with the teachers who have it (a day without lessons counts nothing, as in the program). A wish of weight 0
    // costs nothing and is left out.
    void writeDayLimits(QXmlStreamWriter& xml) const {
        const generation::SchoolRules& rules = m_snapshot.regras;
        int mostADay = 0;
        for (int day : days()) {
            int ofDay = 0;
            for (const Shift& shift : m_shifts)
                ofDay += shift.days[day] ? int(shift.slotTexts.size()) : 0;
            mostADay = std::max(mostADay, ofDay);
        }
        for (const generation::RuleKind kind :
             {generation::RuleKind::AulasPorDia, generation::RuleKind::AulasMinimas}) {
            const generation::SchoolRule& rule = rules.rule(kind);
            const bool most = kind == generation::RuleKind::AulasPorDia;
            const int weight = most ? m_snapshot.pesos.aulasPorDia : m_snapshot.pesos.diaCurto;
            if (!rule.ativa || (!rule.exigencia && weight <= 0))
                continue;
            std::map<int, QStringList> teachersOf;
            for (const generation::TeacherInfo& teacher : m_snapshot.professores) {
                if (m_teachersUsed.contains(teacher.cod))
                    teachersOf[rules.valueFor(kind, teacher.cod).value_or(rule.valor)]
                        << QStringLiteral("T%1").arg(teacher.cod);
            }
            for (const auto& [value, teachers] : teachersOf) {
                startConstraint(xml, QStringLiteral("LimitBusyTimesConstraint"),
                                (most ? QStringLiteral("LessonsPerDay_") : QStringLiteral("FewestLessonsADay_")) +
                                    QString::number(value),
                                (most ? QStringLiteral("No máximo %1 aulas por dia")
                                      : QStringLiteral("No mínimo %1 aulas num dia com aulas"))
                                    .arg(value),
                                rule.exigencia, rule.exigencia ? 1 : weight);
                appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), teachers);
                timeGroups(xml, dayGroups());
                xml.writeTextElement(QStringLiteral("Minimum"), QString::number(most ? 0 : value));
                xml.writeTextElement(QStringLiteral("Maximum"), QString::number(most ? value : mostADay));
                xml.writeEndElement();
            }
        }
    }

    // The rooms to assign: every one assigned, from its kind's group; the rooms' unavailable times.
    void writeRoomConstraints(QXmlStreamWriter& xml) const {
        std::map<QString, QStringList> eventsOfKind;
        for (const Event& event : m_events) {
            if (!event.roomKind.isEmpty())
                eventsOfKind[event.roomKind] << event.id;
        }
        if (!eventsOfKind.empty()) {
            QStringList all;
            for (const auto& [kind, events] : eventsOfKind)
                all += events;
            startConstraint(xml, QStringLiteral("AssignResourceConstraint"), QStringLiteral("AssignRooms"),
                            QStringLiteral("Salas a atribuir"), true, 1);
            appliesTo(xml, QStringLiteral("Events"), QStringLiteral("Event"), all);
            xml.writeTextElement(QStringLiteral("Role"), QStringLiteral("Room"));
            xml.writeEndElement();
        }
        int kindNumber = 0;
        for (const auto& [kind, events] : eventsOfKind) {
            startConstraint(xml, QStringLiteral("PreferResourcesConstraint"),
                            QStringLiteral("RoomKind_%1").arg(++kindNumber), QStringLiteral("Salas do tipo ") + kind,
                            true, 1);
            appliesTo(xml, QStringLiteral("Events"), QStringLiteral("Event"), events);
            xml.writeStartElement(QStringLiteral("ResourceGroups"));
            reference(xml, QStringLiteral("ResourceGroup"), kindGroup(kind));
            xml.writeEndElement();
            xml.writeTextElement(QStringLiteral("Role"), QStringLiteral("Room"));
            xml.writeEndElement();
        }
        for (const generation::RoomInfo& room : m_snapshot.salas) {
            const QStringList unavailable = timesOfRows(room.indisponiveis, true);
            if (unavailable.isEmpty())
                continue;
            startConstraint(xml, QStringLiteral("AvoidUnavailableTimesConstraint"),
                            QStringLiteral("AvoidUnavailableTimes_") + roomId(room.cod),
                            QStringLiteral("Horários indisponíveis da sala ") + qs(room.nome), true, 1);
            appliesTo(xml, QStringLiteral("Resources"), QStringLiteral("Resource"), {roomId(room.cod)});
            times(xml, unavailable);
            xml.writeEndElement();
        }
    }

    // A subject tied to its marked daySlots: its events are given there only.
    void writeSubjectTimes(QXmlStreamWriter& xml) const {
        for (const generation::SubjectInfo& subject : m_snapshot.disciplinas) {
            QStringList events;
            for (const Event& event : m_events) {
                if (event.load->codDisciplina == subject.cod)
                    events << event.id;
            }
            const QStringList marked = timesOfRows(subject.horarios, true);
            if (events.isEmpty() || marked.isEmpty())
                continue;
            startConstraint(xml, QStringLiteral("PreferTimesConstraint"),
                            QStringLiteral("SubjectTimes_%1").arg(subject.cod),
                            QStringLiteral("Horários de ") + qs(subject.disciplina), true, 1);
            appliesTo(xml, QStringLiteral("Events"), QStringLiteral("Event"), events);
            times(xml, marked);
            xml.writeEndElement();
        }
    }

    void writeSolution(QXmlStreamWriter& xml, const QString& instanceName) const {
        xml.writeStartElement(QStringLiteral("SolutionGroups"));
        xml.writeStartElement(QStringLiteral("SolutionGroup"));
        xml.writeAttribute(QStringLiteral("Id"), QStringLiteral("Zavonte"));
        xml.writeStartElement(QStringLiteral("MetaData"));
        xml.writeTextElement(QStringLiteral("Contributor"), QStringLiteral("Zavonte"));
        xml.writeTextElement(QStringLiteral("Date"), QDate::currentDate().toString(Qt::ISODate));
        xml.writeTextElement(
            QStringLiteral("Description"),
            QStringLiteral("A grade gerada do período %1 de %2").arg(m_snapshot.semPer).arg(m_snapshot.ano));
        // The mode, whether a double may cross the break and the locked lessons, which import --solution takes back.
        xml.writeTextElement(
            QStringLiteral("Remarks"),
            XhsttReader::solutionRemarks(m_mode, lockedEvents(), m_snapshot.pesos.duplaAtravessaIntervalo));
        xml.writeEndElement();
        xml.writeStartElement(QStringLiteral("Solution"));
        xml.writeAttribute(QStringLiteral("Reference"), instanceName);
        xml.writeStartElement(QStringLiteral("Events"));
        for (const Event& event : m_events) {
            int placed = 0;
            for (int day : generation::kMondayFirst) {
                std::vector<int> daySlots = event.daySlots[day];
                std::sort(daySlots.begin(), daySlots.end());
                for (size_t i = 0; i < daySlots.size();) {
                    // A run of consecutive daySlots, written as doubles and a last single.
                    size_t end = i + 1;
                    while (end < daySlots.size() && daySlots[end] == daySlots[end - 1] + 1)
                        ++end;
                    for (size_t at = i; at < end; at += 2) {
                        const int duration = end - at >= 2 ? 2 : 1;
                        subEvent(xml, event.id, duration, timeId(qs(event.turma->turno), day, daySlots[at]));
                        placed += duration;
                    }
                    i = end;
                }
            }
            if (placed < event.load->qtdAula)
                subEvent(xml, event.id, event.load->qtdAula - placed, QString());
        }
        xml.writeEndElement(); // Events
        xml.writeEndElement(); // Solution
        xml.writeEndElement(); // SolutionGroup
        xml.writeEndElement(); // SolutionGroups
    }

    // The events of the locked lessons.
    QStringList lockedEvents() const {
        QStringList result;
        for (const Event& event : m_events) {
            for (const generation::LockedLesson& lock : m_snapshot.fixadas) {
                if (lock.codTurma == event.turma->cod && lock.codDisciplina == event.load->codDisciplina) {
                    result << event.id;
                    break;
                }
            }
        }
        return result;
    }

    static void subEvent(QXmlStreamWriter& xml, const QString& event, int duration, const QString& time) {
        xml.writeStartElement(QStringLiteral("Event"));
        xml.writeAttribute(QStringLiteral("Reference"), event);
        xml.writeTextElement(QStringLiteral("Duration"), QString::number(duration));
        if (!time.isEmpty())
            reference(xml, QStringLiteral("Time"), time);
        xml.writeEndElement();
    }

    const generation::Snapshot& m_snapshot;
    generation::Mode m_mode;
    std::vector<Shift> m_shifts;
    std::vector<const generation::ClassInfo*> m_classes;
    std::vector<Event> m_events;
    QSet<int> m_teachersUsed;
};

} // namespace

std::optional<QString> XhsttWriter::refusal(const generation::Snapshot& snapshot) {
    for (const generation::RoomInfo& room : snapshot.salas) {
        if (room.capacidade > 1)
            return QStringLiteral("a sala %1 comporta %2 turmas ao mesmo tempo; no XHSTT cada sala recebe um evento "
                                  "por vez. Cadastre-a como %2 salas do mesmo tipo, de capacidade 1, para exportar")
                .arg(qs(room.nome))
                .arg(room.capacidade);
    }
    return std::nullopt;
}

QStringList XhsttWriter::rulesLeftOut(const generation::Snapshot& snapshot) {
    QStringList names;
    for (const generation::RuleKind kind : generation::kRuleOrder) {
        if (kind != generation::RuleKind::AulasPorDia && kind != generation::RuleKind::AulasMinimas &&
            snapshot.regras.rule(kind).ativa)
            names << SchoolChecks::ruleName(kind);
    }
    return names;
}

QByteArray XhsttWriter::write(const generation::Snapshot& snapshot, const generation::StoredLessons& timetable,
                              generation::Mode mode, const QString& instanceName) {
    Writer writer(snapshot, mode);
    writer.readLessons(timetable);
    return writer.write(instanceName);
}

} // namespace db
