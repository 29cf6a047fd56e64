#include "schoolfile/XhsttReader.hpp"

#include <algorithm>
#include <map>

#include <QHash>
#include <QSet>
#include <QTime>
#include <QXmlStreamReader>

#include "schoolfile/Names.hpp"
#include "schoolfile/School.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace db {
namespace {

constexpr int kMostDays = 7;
constexpr int kMostLessons = 99;
constexpr int kSubjectNameLength = 80;
constexpr int kAbbreviationLength = 10;
constexpr int kCourseNameLength = 50;

// An element with its attributes, its own text and its children: the instance is small enough to hold whole.
struct Node {
    QString name;
    QHash<QString, QString> attributes;
    QString text;
    qint64 line = 0;
    std::vector<Node> children;

    QString attribute(const char* key) const { return attributes.value(QString::fromLatin1(key)); }
    QString id() const { return attribute("Id"); }
    QString reference() const { return attribute("Reference"); }

    const Node* child(const char* childName) const {
        for (const Node& node : children) {
            if (node.name == QLatin1String(childName))
                return &node;
        }
        return nullptr;
    }
    std::vector<const Node*> all(const char* childName) const {
        std::vector<const Node*> result;
        for (const Node& node : children) {
            if (node.name == QLatin1String(childName))
                result.push_back(&node);
        }
        return result;
    }
    QString childText(const char* childName) const {
        const Node* node = child(childName);
        return node ? node->text : QString();
    }
    // The references of the elements <group><item Reference=.../></group>.
    QStringList references(const char* group, const char* item) const {
        QStringList result;
        if (const Node* list = child(group)) {
            for (const Node* node : list->all(item))
                result << node->reference();
        }
        return result;
    }
};

QString externalEntityText(qint64 line, const QString& name) {
    return QStringLiteral("linha %1: a referência à entidade &%2; não é lida (o programa não lê entidades externas); "
                          "escreva o texto no lugar dela")
        .arg(line)
        .arg(name);
}

std::optional<Node> parse(const QByteArray& xml, QString* error) {
    if (xml.size() > XhsttReader::kMostBytes) {
        *error = XhsttReader::tooLargeMessage(xml.size());
        return std::nullopt;
    }
    QXmlStreamReader reader(xml);
    Node root;
    std::vector<Node*> open = {&root};
    qint64 elements = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The tree never grows past the bounds: an element beyond them is refused before it is added.
            if (int(open.size()) > XhsttReader::kMostDepth) {
                *error = QStringLiteral("linha %1: elementos aninhados em mais de %2 níveis; uma instância XHSTT "
                                        "tem poucos níveis")
                             .arg(reader.lineNumber())
                             .arg(XhsttReader::kMostDepth);
                return std::nullopt;
            }
            if (++elements > XhsttReader::kMostElements) {
                *error = QStringLiteral("linha %1: mais de %2 elementos; o programa lê instâncias XHSTT de até %2 "
                                        "elementos")
                             .arg(reader.lineNumber())
                             .arg(XhsttReader::kMostElements);
                return std::nullopt;
            }
            Node node;
            node.name = reader.name().toString();
            node.line = reader.lineNumber();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                node.attributes.insert(attribute.name().toString(), attribute.value().toString());
            open.back()->children.push_back(std::move(node));
            open.push_back(&open.back()->children.back());
        } else if (reader.isEndElement()) {
            open.back()->text = open.back()->text.trimmed();
            open.pop_back();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            open.back()->text += reader.text();
        } else if (reader.isDTD()) {
            // The reader never fetches an external entity: its references would vanish from the text unsaid.
            for (const QXmlStreamEntityDeclaration& entity : reader.entityDeclarations()) {
                if (entity.systemId().isEmpty() && entity.publicId().isEmpty())
                    continue;
                *error = externalEntityText(reader.lineNumber(), entity.name().toString());
                return std::nullopt;
            }
        } else if (reader.isEntityReference()) {
            // An entity the reader does not expand (external ones never are): its text would be lost unsaid.
            *error = externalEntityText(reader.lineNumber(), reader.name().toString());
            return std::nullopt;
        }
    }
    if (reader.hasError()) {
        *error = QStringLiteral("linha %1, coluna %2: XML malformado: %3")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber())
                     .arg(reader.errorString());
        return std::nullopt;
    }
    return root;
}

QString place(const Node& node) {
    const QString id = node.id();
    return id.isEmpty() ? QStringLiteral("linha %1 (%2)").arg(node.line).arg(node.name)
                        : QStringLiteral("linha %1 (%2 \"%3\")").arg(node.line).arg(node.name, id);
}

// The days of the program's shift in order: Monday first, Sunday last.
int dayColumnOf(int index) {
    return index < 6 ? index + 1 : 0;
}

enum class ResourceKind { Teacher, Class, Room, Other };

struct TimeInfo {
    int day = 0; // index among the Day groups
    int slot = 0;
};

struct ResourceInfo {
    QString id;
    QString name;
    ResourceKind kind = ResourceKind::Other;
    QString typeName;
    QString place;             // in the XML
    QString courseGroup;       // of a class: the Id of its course group, empty when it has none
    QString roomKind;          // of a room: the Name of its first resource group, else of its type
    QSet<QString> unavailable; // time ids
    QSet<QString> undesirable;
    std::optional<int> minDays;
    std::optional<int> maxDays;
    // Of a teacher: the most and the fewest lessons a day (LimitBusyTimesConstraint), with the constraint's place.
    std::map<generation::RuleKind, std::pair<int, QString>> dayLimits;
};

struct EventInfo {
    QString id;
    QString subject;
    int duration = 0;
    QString turma;   // class resource id
    QString teacher; // teacher resource id, empty when none
    int doubles = 0;
    QString room;           // room resource id given, empty when none
    bool classRoom = false; // the room given is the class's own (its role says so)
    QString roomRole;       // the role of a room to assign, empty when none
    QString roomKind;       // the kind of room to assign, from a PreferResourcesConstraint
    qint64 line = 0;
    QString place; // in the XML
};

enum Criterion { Gaps, Days, Doubles, Undesirable, PerDay, ShortDay, CriterionCount };

// The rules on a teacher's day that LimitBusyTimesConstraint carries: a day's maximum, a day's minimum.
constexpr std::array<generation::RuleKind, 2> kDayLimitRules = {generation::RuleKind::AulasPorDia,
                                                                generation::RuleKind::AulasMinimas};

// What the Remarks of a solution group add after the mode when the school's doubles may cross the break.
const QString kAcrossBreakRemark = QStringLiteral("; dupla atravessa o intervalo");

class Reader {
public:
    XhsttReader::Result run(const QByteArray& xml, const QString& solutionGroup, const SchoolFileOptions& options) {
        readAll(xml, solutionGroup, options);
        m_result.problems = m_problems;
        if (!m_problems.isEmpty())
            m_result.school.reset();
        return m_result;
    }

private:
    void readAll(const QByteArray& xml, const QString& solutionGroup, const SchoolFileOptions& options) {
        QString error;
        const auto root = parse(xml, &error);
        if (!root) {
            problem(QStringLiteral("(arquivo)"), error);
            return;
        }
        const Node* archive = root->child("HighSchoolTimetableArchive");
        const Node* instances = archive ? archive->child("Instances") : nullptr;
        const auto instanceList = instances ? instances->all("Instance") : std::vector<const Node*>{};
        if (instanceList.size() != 1) {
            problem(QStringLiteral("(arquivo)"),
                    archive ? QStringLiteral("o arquivo tem %1 instâncias; importe uma instância por vez")
                                  .arg(instanceList.size())
                            : QStringLiteral("não é um arquivo XHSTT (falta HighSchoolTimetableArchive)"));
            return;
        }
        const Node& instance = *instanceList.front();
        m_instanceId = instance.id();
        m_instancePlace = place(instance);
        if (const Node* meta = instance.child("MetaData"))
            m_instanceName = meta->childText("Name");
        if (m_instanceName.isEmpty())
            m_instanceName = m_instanceId;
        readTimes(instance);
        readResources(instance);
        readEvents(instance);
        if (m_problems.isEmpty() && instance.child("Resources"))
            checkNames(*instance.child("Resources"));
        if (m_problems.isEmpty())
            readConstraints(instance);
        if (m_problems.isEmpty())
            checkRoomsToAssign();
        if (archive && m_problems.isEmpty())
            readSolutions(*archive, solutionGroup);
        if (m_problems.isEmpty())
            buildSchool(options);
    }

    void problem(const QString& where, const QString& message) { m_problems.append({where, message}); }
    // An Id given twice names two things: said as such, not as an unknown reference later.
    bool repeatedId(const Node& node, bool taken) {
        if (taken)
            problem(place(node), QStringLiteral("o Id \"%1\" já é de outro %2 do arquivo; cada Id nomeia uma coisa só")
                                     .arg(node.id(), node.name));
        return taken;
    }

    // ---- times

    void readTimes(const Node& instance) {
        const Node* times = instance.child("Times");
        if (!times) {
            problem(place(instance), QStringLiteral("a instância não tem horários (Times)"));
            return;
        }
        if (const Node* groups = times->child("TimeGroups")) {
            for (const Node& group : groups->children) {
                if (group.name == QLatin1String("Day"))
                    m_days << group.id();
                m_timeGroups.insert(group.id(), {});
            }
        }
        m_timesPlace = place(*times);
        if (m_days.isEmpty()) {
            problem(place(*times), QStringLiteral("os horários não estão agrupados em dias (Day); o programa precisa "
                                                  "dos dias da semana"));
            return;
        }
        if (m_days.size() > kMostDays) {
            problem(place(*times), QStringLiteral("a instância tem %1 dias; uma semana tem no máximo %2")
                                       .arg(m_days.size())
                                       .arg(kMostDays));
            return;
        }
        QList<int> perDay(m_days.size(), 0);
        for (const Node* time : times->all("Time")) {
            const Node* day = time->child("Day");
            const int dayIndex = day ? int(m_days.indexOf(day->reference())) : -1;
            if (dayIndex < 0) {
                problem(place(*time), QStringLiteral("o horário não pertence a nenhum dia (Day)"));
                continue;
            }
            if (repeatedId(*time, m_times.contains(time->id())))
                continue;
            m_times.insert(time->id(), {dayIndex, perDay[dayIndex]++});
            m_timeOrder << time->id();
            m_timeGroups[m_days[dayIndex]].insert(time->id());
            for (const QString& group : time->references("TimeGroups", "TimeGroup"))
                m_timeGroups[group].insert(time->id());
            if (const Node* week = time->child("Week"))
                m_timeGroups[week->reference()].insert(time->id());
        }
        m_slots = perDay.isEmpty() ? 0 : perDay.first();
        for (int d = 0; d < perDay.size(); ++d) {
            if (perDay[d] != m_slots) {
                problem(place(*times), QStringLiteral("os dias têm números de horários diferentes (%1 tem %2, %3 tem "
                                                      "%4); no programa todos os dias do turno têm os mesmos horários")
                                           .arg(m_days.first())
                                           .arg(m_slots)
                                           .arg(m_days[d])
                                           .arg(perDay[d]));
                return;
            }
        }
        if (m_slots == 0 || m_slots > XhsttReader::kMostSlots)
            problem(place(*times), QStringLiteral("cada dia tem %1 horários; o programa aceita de 1 a %2 por dia")
                                       .arg(m_slots)
                                       .arg(XhsttReader::kMostSlots));
    }

    // The time ids of a constraint's <TimeGroups> and <Times>.
    QSet<QString> timesOf(const Node& constraint) {
        QSet<QString> result;
        for (const QString& group : constraint.references("TimeGroups", "TimeGroup")) {
            if (!m_timeGroups.contains(group))
                problem(place(constraint), QStringLiteral("grupo de horários desconhecido \"%1\"").arg(group));
            result.unite(m_timeGroups.value(group));
        }
        for (const QString& time : constraint.references("Times", "Time")) {
            if (!m_times.contains(time))
                problem(place(constraint), QStringLiteral("horário desconhecido \"%1\"").arg(time));
            result.insert(time);
        }
        return result;
    }

    // The constraint's time groups are the days, each once (in any order).
    bool groupsAreTheDays(const Node& constraint) {
        QStringList groups = constraint.references("TimeGroups", "TimeGroup");
        if (groups.size() != m_days.size())
            return false;
        QSet<QString> seen;
        for (const QString& group : groups) {
            const QSet<QString> members = m_timeGroups.value(group);
            bool isDay = false;
            for (const QString& day : m_days) {
                if (m_timeGroups.value(day) == members && !seen.contains(day)) {
                    seen.insert(day);
                    isDay = true;
                    break;
                }
            }
            if (!isDay)
                return false;
        }
        return true;
    }

    // ---- resources and events

    void readResources(const Node& instance) {
        const Node* resources = instance.child("Resources");
        if (!resources)
            return;
        QHash<QString, QString> typeNames;
        if (const Node* types = resources->child("ResourceTypes")) {
            for (const Node* type : types->all("ResourceType"))
                typeNames.insert(type->id(), type->childText("Name"));
        }
        m_typeNames = typeNames;
        if (const Node* groups = resources->child("ResourceGroups")) {
            for (const Node* group : groups->all("ResourceGroup")) {
                m_groupNames.insert(group->id(), group->childText("Name"));
                if (group->id().startsWith(QLatin1String(XhsttReader::kCourseGroupPrefix)))
                    m_courseGroups.insert(group->id(), {names::stored(group->childText("Name")), place(*group)});
            }
        }
        for (const Node* resource : resources->all("Resource")) {
            if (repeatedId(*resource, m_resources.contains(resource->id())))
                continue;
            ResourceInfo info;
            info.id = resource->id();
            info.place = place(*resource);
            info.name = names::stored(resource->childText("Name"));
            if (info.name.isEmpty())
                info.name = info.id;
            const Node* type = resource->child("ResourceType");
            const QString typeId = type ? type->reference() : QString();
            info.typeName = typeNames.value(typeId, typeId);
            const QString kind = typeId.toLower() + QLatin1Char(' ') + info.typeName.toLower();
            if (kind.contains(QLatin1String("teacher")) || kind.contains(QLatin1String("professor")))
                info.kind = ResourceKind::Teacher;
            else if (kind.contains(QLatin1String("class")) || kind.contains(QLatin1String("turma")))
                info.kind = ResourceKind::Class;
            else if (kind.contains(QLatin1String("room")) || kind.contains(QLatin1String("sala")))
                info.kind = ResourceKind::Room;
            for (const QString& group : resource->references("ResourceGroups", "ResourceGroup")) {
                m_resourceGroups[group].insert(info.id);
                if (info.kind == ResourceKind::Class && info.courseGroup.isEmpty() && m_courseGroups.contains(group))
                    info.courseGroup = group;
                if (info.kind == ResourceKind::Room && info.roomKind.isEmpty())
                    info.roomKind = names::stored(m_groupNames.value(group)).toUpper();
            }
            if (info.kind == ResourceKind::Room && info.roomKind.isEmpty())
                info.roomKind = names::stored(info.typeName).toUpper();
            m_resourceOrder << info.id;
            m_resources.insert(info.id, info);
        }
    }

    // The program names its teachers and classes: two of one kind whose names look the same (in capitals, in one
    // Unicode form, with plain single spaces) would be one row. Only those with lessons become rows.
    void checkNames(const Node& resources) {
        QSet<QString> used;
        for (const EventInfo& event : std::as_const(m_events))
            used << event.teacher << event.turma;
        std::map<std::pair<ResourceKind, QString>, QString> firstOf;
        for (const Node* resource : resources.all("Resource")) {
            const ResourceInfo& info = m_resources[resource->id()];
            if (info.kind == ResourceKind::Other || !used.contains(info.id))
                continue;
            const auto [first, added] = firstOf.try_emplace({info.kind, names::key(info.name)}, info.id);
            if (!added)
                problem(place(*resource),
                        QStringLiteral("o nome \"%1\" é o mesmo do recurso \"%2\"; no programa cada %3 tem um nome só")
                            .arg(names::key(info.name), first->second,
                                 info.kind == ResourceKind::Teacher ? QStringLiteral("professor")
                                                                    : QStringLiteral("turma")));
        }
    }

    void readEvents(const Node& instance) {
        const Node* events = instance.child("Events");
        if (!events) {
            problem(place(instance), QStringLiteral("a instância não tem eventos (Events)"));
            return;
        }
        QHash<QString, QString> groupNames;
        if (const Node* groups = events->child("EventGroups")) {
            for (const Node& group : groups->children)
                groupNames.insert(group.id(), group.childText("Name"));
        }
        QHash<QString, QString> loadOf; // class, subject and teacher of the events read
        for (const Node* event : events->all("Event")) {
            if (repeatedId(*event, m_events.contains(event->id())))
                continue;
            EventInfo info;
            info.id = event->id();
            info.line = event->line;
            info.place = place(*event);
            const Node* course = event->child("Course");
            info.subject = (course ? groupNames.value(course->reference()) : event->childText("Name")).trimmed();
            if (info.subject.isEmpty())
                info.subject = info.id;
            info.subject = names::key(info.subject);
            if (const auto refused = SchoolChecks::nameProblem(info.subject, kSubjectNameLength)) {
                problem(place(*event), QStringLiteral("o nome da disciplina \"%1\" ").arg(info.subject) + *refused);
                continue;
            }
            bool ok = false;
            info.duration = event->childText("Duration").toInt(&ok);
            if (!ok || info.duration < 1 || info.duration > kMostLessons) {
                problem(place(*event), QStringLiteral("duração \"%1\" inválida; o programa aceita de 1 a %2 aulas "
                                                      "semanais por evento")
                                           .arg(event->childText("Duration"))
                                           .arg(kMostLessons));
                continue;
            }
            if (event->child("Time")) {
                problem(place(*event), QStringLiteral("o evento tem um horário pré-atribuído (Time); o programa não "
                                                      "o representa"));
                continue;
            }
            if (course)
                m_eventGroups[course->reference()].insert(info.id);
            for (const QString& group : event->references("EventGroups", "EventGroup"))
                m_eventGroups[group].insert(info.id);
            if (!readEventResources(*event, info))
                continue;
            const QString key = info.turma + QLatin1Char('\n') + info.subject + QLatin1Char('\n') + info.teacher;
            if (loadOf.contains(key)) {
                problem(place(*event), QStringLiteral("o evento tem a mesma turma, disciplina e professor do evento "
                                                      "\"%1\"; o programa os juntaria em uma só carga")
                                           .arg(loadOf.value(key)));
                continue;
            }
            loadOf.insert(key, info.id);
            m_eventOrder << info.id;
            m_events.insert(info.id, info);
        }
    }

    bool readEventResources(const Node& event, EventInfo& info) {
        const Node* resources = event.child("Resources");
        for (const Node* resource : resources ? resources->all("Resource") : std::vector<const Node*>{}) {
            const QString reference = resource->reference();
            const Node* typeNode = resource->child("ResourceType");
            const bool roomType = typeNode && isRoomType(typeNode->reference());
            if (reference.isEmpty() && roomType) {
                if (!info.room.isEmpty() || !info.roomRole.isEmpty()) {
                    problem(place(event), QStringLiteral("o evento tem mais de uma sala; o programa dá uma sala a cada "
                                                         "aula"));
                    return false;
                }
                info.roomRole = resource->childText("Role");
                continue;
            }
            if (reference.isEmpty()) {
                problem(place(event), QStringLiteral("o evento pede um recurso a atribuir (papel \"%1\"); o programa "
                                                     "só aceita turma e professor dados")
                                          .arg(resource->childText("Role")));
                return false;
            }
            const auto found = m_resources.constFind(reference);
            if (found == m_resources.constEnd()) {
                problem(place(event), QStringLiteral("recurso desconhecido \"%1\"").arg(reference));
                return false;
            }
            if (found->kind == ResourceKind::Room) {
                if (!info.room.isEmpty() || !info.roomRole.isEmpty()) {
                    problem(place(event), QStringLiteral("o evento tem mais de uma sala; o programa dá uma sala a cada "
                                                         "aula"));
                    return false;
                }
                info.room = reference;
                info.classRoom = resource->childText("Role") == QLatin1String(XhsttReader::kClassRoomRole);
                continue;
            }
            QString& target = found->kind == ResourceKind::Teacher ? info.teacher : info.turma;
            if (found->kind == ResourceKind::Other) {
                problem(place(event), QStringLiteral("o recurso \"%1\" é do tipo \"%2\"; o programa só representa "
                                                     "turmas, professores e salas")
                                          .arg(reference, found->typeName));
                return false;
            }
            if (!target.isEmpty()) {
                problem(place(event), QStringLiteral("o evento tem mais de um(a) %1; o programa aceita uma turma e um "
                                                     "professor por evento")
                                          .arg(found->kind == ResourceKind::Teacher ? QStringLiteral("professor")
                                                                                    : QStringLiteral("turma")));
                return false;
            }
            target = reference;
        }
        if (info.turma.isEmpty()) {
            problem(place(event), QStringLiteral("o evento não tem turma; o programa só coloca aulas de turmas"));
            return false;
        }
        return true;
    }

    // A resource type of rooms: its Id or Name says room or sala.
    bool isRoomType(const QString& typeId) const {
        const QString kind = typeId.toLower() + QLatin1Char(' ') + m_typeNames.value(typeId).toLower();
        return kind.contains(QLatin1String("room")) || kind.contains(QLatin1String("sala"));
    }

    // Every event with a room to assign took a kind from a PreferResourcesConstraint.
    void checkRoomsToAssign() {
        for (const QString& id : std::as_const(m_eventOrder)) {
            const EventInfo& event = m_events[id];
            if (!event.roomRole.isEmpty() && event.roomKind.isEmpty())
                problem(event.place, QStringLiteral("o evento pede uma sala a atribuir (papel \"%1\") sem dizer de "
                                                    "quais salas (PreferResourcesConstraint); o programa precisa de um "
                                                    "tipo de sala")
                                         .arg(event.roomRole));
        }
    }

    QSet<QString> resourcesOf(const Node& constraint) {
        QSet<QString> result;
        const Node* appliesTo = constraint.child("AppliesTo");
        if (!appliesTo)
            return result;
        for (const QString& group : appliesTo->references("ResourceGroups", "ResourceGroup"))
            result.unite(m_resourceGroups.value(group));
        for (const QString& resource : appliesTo->references("Resources", "Resource"))
            result.insert(resource);
        return result;
    }

    QSet<QString> eventsOf(const Node& constraint) {
        QSet<QString> result;
        const Node* appliesTo = constraint.child("AppliesTo");
        if (!appliesTo)
            return result;
        for (const QString& group : appliesTo->references("EventGroups", "EventGroup"))
            result.unite(m_eventGroups.value(group));
        for (const QString& event : appliesTo->references("Events", "Event"))
            result.insert(event);
        return result;
    }

    // ---- constraints

    void weigh(Criterion criterion, int weight, const Node& constraint) {
        std::optional<int>& current = m_weights[criterion];
        if (current && *current != weight) {
            problem(place(constraint), QStringLiteral("peso %1, diferente do peso %2 de outra restrição do mesmo "
                                                      "critério; o programa tem um peso por critério")
                                           .arg(weight)
                                           .arg(*current));
            return;
        }
        current = weight;
    }

    // A whole number given in the child, the fallback when the child is absent or empty; a text that is not a
    // whole number (or does not fit one) is refused with its line.
    int number(const Node& node, const char* child, int fallback) {
        const Node* element = node.child(child);
        if (!element || element->text.isEmpty())
            return fallback;
        bool ok = false;
        const int value = element->text.toInt(&ok);
        if (!ok) {
            problem(place(*element), QStringLiteral("\"%1\" não é um número inteiro válido em %2")
                                         .arg(element->text, QString::fromLatin1(child)));
            return fallback;
        }
        return value;
    }

    void unrepresentable(const Node& constraint, const QString& why) {
        problem(place(constraint), QStringLiteral("a restrição \"%1\" (%2) não pode ser representada no programa: %3")
                                       .arg(constraint.childText("Name"), constraint.name, why));
    }

    void readConstraints(const Node& instance) {
        const Node* constraints = instance.child("Constraints");
        if (!constraints)
            return;
        for (const Node& constraint : constraints->children) {
            const bool required = constraint.childText("Required").trimmed() == QLatin1String("true");
            const int weight = number(constraint, "Weight", 1);
            if (!required && SchoolChecks::weightProblem(weight)) {
                problem(place(*constraint.child("Weight")),
                        QStringLiteral("peso %1 fora do intervalo; o programa aceita pesos de 0 a %2")
                            .arg(weight)
                            .arg(SchoolChecks::kMostWeight));
                continue;
            }
            const QString costFunction = constraint.childText("CostFunction");
            if (!required && weight > 0 && !costFunction.isEmpty() && costFunction != QLatin1String("Linear")) {
                unrepresentable(
                    constraint,
                    QStringLiteral("função de custo %1; o programa soma os desvios (Linear)").arg(costFunction));
                continue;
            }
            const QString& type = constraint.name;
            if (type == QLatin1String("AssignTimeConstraint") || type == QLatin1String("AvoidClashesConstraint"))
                continue; // the program places every lesson it can and never lets a teacher or class clash
            if (!required && weight == 0)
                continue; // costs nothing
            if (type == QLatin1String("SplitEventsConstraint"))
                splitEvents(constraint, required);
            else if (type == QLatin1String("SpreadEventsConstraint"))
                spreadEvents(constraint, required);
            else if (type == QLatin1String("PreferTimesConstraint"))
                preferTimes(constraint, required);
            else if (type == QLatin1String("DistributeSplitEventsConstraint"))
                distributeSplitEvents(constraint, required, weight);
            else if (type == QLatin1String("AvoidUnavailableTimesConstraint"))
                avoidUnavailableTimes(constraint, required, weight);
            else if (type == QLatin1String("LimitIdleTimesConstraint"))
                limitIdleTimes(constraint, required, weight);
            else if (type == QLatin1String("ClusterBusyTimesConstraint"))
                clusterBusyTimes(constraint, required, weight);
            else if (type == QLatin1String("LimitBusyTimesConstraint"))
                limitBusyTimes(constraint, required, weight);
            else if (type == QLatin1String("AssignResourceConstraint"))
                assignResource(constraint, required);
            else if (type == QLatin1String("PreferResourcesConstraint"))
                preferResources(constraint, required);
            else
                unrepresentable(constraint, QStringLiteral("o programa não tem este tipo de restrição"));
        }
    }

    static QString hardRuleOnly() {
        return QStringLiteral("é uma restrição fraca; no programa é uma regra obrigatória");
    }

    void splitEvents(const Node& constraint, bool required) {
        const int shortest = number(constraint, "MinimumDuration", 1);
        const int longest = number(constraint, "MaximumDuration", kMostLessons);
        if (!required)
            unrepresentable(constraint, hardRuleOnly());
        else if (shortest > 1 || longest != 2)
            unrepresentable(constraint, QStringLiteral("blocos de %1 a %2 aulas; o programa (modo DISTRIBUÍDA) forma "
                                                       "blocos de 1 ou 2 aulas")
                                            .arg(shortest)
                                            .arg(longest));
    }

    void spreadEvents(const Node& constraint, bool required) {
        bool oneADay = groupsAreTheDays(constraint);
        if (const Node* groups = constraint.child("TimeGroups")) {
            for (const Node* group : groups->all("TimeGroup"))
                oneADay = oneADay && number(*group, "Minimum", 0) == 0 && number(*group, "Maximum", 0) == 1;
        }
        if (!required)
            unrepresentable(constraint, hardRuleOnly());
        else if (!oneADay)
            unrepresentable(constraint, QStringLiteral("o programa só reparte as aulas em no máximo um bloco por dia"));
    }

    void preferTimes(const Node& constraint, bool required) {
        // The program's rule: a double never starts in the last slot of a day.
        QSet<QString> notLast;
        for (auto it = m_times.constBegin(); it != m_times.constEnd(); ++it) {
            if (it->slot < m_slots - 1)
                notLast.insert(it.key());
        }
        const bool doublesRule = number(constraint, "Duration", 0) == 2 && timesOf(constraint) == notLast;
        if (!doublesRule)
            unrepresentable(constraint, QStringLiteral("o programa só tem a regra de que uma aula dupla não começa no "
                                                       "último horário do dia"));
        else if (!required)
            unrepresentable(constraint, hardRuleOnly());
    }

    void distributeSplitEvents(const Node& constraint, bool required, int weight) {
        if (required) {
            unrepresentable(constraint, QStringLiteral("aulas duplas obrigatórias; no programa são um desejo"));
            return;
        }
        if (number(constraint, "Duration", 0) != 2) {
            unrepresentable(constraint, QStringLiteral("blocos de %1 aulas; o programa só conta aulas duplas")
                                            .arg(constraint.childText("Duration")));
            return;
        }
        const int minimum = number(constraint, "Minimum", 0);
        if (minimum == 0)
            return;
        weigh(Doubles, weight, constraint);
        for (const QString& event : eventsOf(constraint)) {
            auto found = m_events.find(event);
            if (found == m_events.end())
                continue;
            if (minimum * 2 > found->duration) {
                problem(place(constraint), QStringLiteral("%1 aulas duplas para o evento \"%2\" de %3 aulas")
                                               .arg(minimum)
                                               .arg(event)
                                               .arg(found->duration));
                continue;
            }
            found->doubles = std::max(found->doubles, minimum);
        }
    }

    // Every room to assign is assigned: the program's rule, required.
    void assignResource(const Node& constraint, bool required) {
        if (!required)
            unrepresentable(constraint, QStringLiteral("salas a atribuir opcionais; no programa toda aula que pede "
                                                       "sala recebe uma"));
    }

    // The rooms an event's room to assign comes from: all the rooms of one kind (its resource group), or one room.
    void preferResources(const Node& constraint, bool required) {
        if (!required) {
            unrepresentable(constraint, QStringLiteral("salas preferidas; no programa a sala pedida é uma regra"));
            return;
        }
        const QString role = constraint.childText("Role");
        QSet<QString> rooms;
        const QStringList groups = constraint.references("ResourceGroups", "ResourceGroup");
        for (const QString& group : groups)
            rooms.unite(m_resourceGroups.value(group));
        const QStringList resources = constraint.references("Resources", "Resource");
        for (const QString& resource : resources)
            rooms.insert(resource);
        QString kind;
        QString one;
        if (groups.isEmpty() && rooms.size() == 1) {
            one = *rooms.begin();
        } else if (!rooms.isEmpty()) {
            kind = m_resources.value(*rooms.begin()).roomKind;
            QSet<QString> ofKind;
            for (const ResourceInfo& info : std::as_const(m_resources)) {
                if (info.kind == ResourceKind::Room && info.roomKind == kind)
                    ofKind.insert(info.id);
            }
            if (ofKind != rooms)
                kind.clear();
        }
        if (kind.isEmpty() && (one.isEmpty() || m_resources.value(one).kind != ResourceKind::Room)) {
            unrepresentable(constraint, QStringLiteral("o programa só pede todas as salas de um tipo (o grupo de salas "
                                                       "do tipo) ou uma sala"));
            return;
        }
        for (const QString& id : eventsOf(constraint)) {
            auto found = m_events.find(id);
            if (found == m_events.end() || found->roomRole.isEmpty() || found->roomRole != role)
                continue;
            if (!one.isEmpty()) {
                found->room = one;
                found->roomRole.clear();
            } else {
                found->roomKind = kind;
            }
        }
    }

    void avoidUnavailableTimes(const Node& constraint, bool required, int weight) {
        const QSet<QString> times = timesOf(constraint);
        if (required && constraint.id().startsWith(QLatin1String(XhsttReader::kMeetingPrefix))) {
            const QSet<QString> teachers = resourcesOf(constraint);
            const bool allTeachers = std::all_of(teachers.begin(), teachers.end(), [&](const QString& id) {
                return m_resources.value(id).kind == ResourceKind::Teacher;
            });
            if (allTeachers && !teachers.isEmpty()) {
                m_meetings.append({constraint.childText("Name").trimmed(), teachers, times, place(constraint)});
                return;
            }
        }
        if (!required)
            weigh(Undesirable, weight, constraint);
        for (const QString& id : resourcesOf(constraint)) {
            auto found = m_resources.find(id);
            if (found == m_resources.end())
                continue;
            if (found->kind == ResourceKind::Class && !required) {
                unrepresentable(constraint, QStringLiteral("horários indesejáveis de uma turma; o programa só os tem "
                                                           "para professores"));
                return;
            }
            if (found->kind == ResourceKind::Room && !required) {
                unrepresentable(constraint, QStringLiteral("horários indesejáveis de uma sala; o programa só os tem "
                                                           "para professores"));
                return;
            }
            (required ? found->unavailable : found->undesirable).unite(times);
        }
    }

    // Every teacher of an event.
    QSet<QString> teachersOfEvents() const {
        QSet<QString> result;
        for (const EventInfo& event : m_events) {
            if (!event.teacher.isEmpty())
                result.insert(event.teacher);
        }
        return result;
    }

    void limitIdleTimes(const Node& constraint, bool required, int weight) {
        if (required) {
            unrepresentable(constraint, QStringLiteral("janelas proibidas; no programa são evitadas, não proibidas"));
            return;
        }
        const QSet<QString> resources = resourcesOf(constraint);
        bool classes = false;
        for (const QString& id : resources)
            classes = classes || m_resources.value(id).kind == ResourceKind::Class;
        if (classes || number(constraint, "Minimum", 0) != 0 || number(constraint, "Maximum", 0) != 0 ||
            !groupsAreTheDays(constraint)) {
            unrepresentable(constraint, QStringLiteral("o programa conta as janelas de cada professor em cada dia, "
                                                       "sem mínimo nem máximo"));
            return;
        }
        if (!resources.contains(teachersOfEvents())) {
            unrepresentable(constraint, QStringLiteral("aplica-se só a alguns professores; o programa conta as janelas "
                                                       "de todos"));
            return;
        }
        weigh(Gaps, weight, constraint);
    }

    void clusterBusyTimes(const Node& constraint, bool required, int weight) {
        if (required) {
            unrepresentable(constraint, QStringLiteral("limite de dias obrigatório; no programa é um desejo"));
            return;
        }
        if (!groupsAreTheDays(constraint)) {
            unrepresentable(constraint, QStringLiteral("o programa só limita os dias da semana com aulas"));
            return;
        }
        const int minimum = number(constraint, "Minimum", 0);
        const int maximum = number(constraint, "Maximum", int(m_days.size()));
        weigh(Days, weight, constraint);
        for (const QString& id : resourcesOf(constraint)) {
            auto found = m_resources.find(id);
            if (found == m_resources.end())
                continue;
            if (found->kind != ResourceKind::Teacher) {
                unrepresentable(constraint, QStringLiteral("limite de dias de uma turma; o programa só o tem para "
                                                           "professores"));
                return;
            }
            if (minimum > 0)
                found->minDays = std::max(found->minDays.value_or(0), minimum);
            if (maximum < m_days.size())
                found->maxDays = std::min(found->maxDays.value_or(kMostDays), maximum);
        }
    }

    // The busy times of each day, for teachers: a maximum below the day's slots is the rule "Aulas por dia", a
    // minimum above 0 the rule "Mínimo de aulas no dia" (a day without lessons counts nothing in both). Each rule
    // is one requirement or one wish for the whole school, so constraints of one rule agree on Required (and
    // weigh alike); a teacher has one value of each.
    void limitBusyTimes(const Node& constraint, bool required, int weight) {
        if (!groupsAreTheDays(constraint)) {
            unrepresentable(constraint, QStringLiteral("o programa só limita as aulas de cada dia da semana"));
            return;
        }
        const QSet<QString> resources = resourcesOf(constraint);
        for (const QString& id : resources) {
            if (m_resources.value(id).kind != ResourceKind::Teacher) {
                unrepresentable(constraint, QStringLiteral("limite de aulas por dia de uma turma; o programa só o tem "
                                                           "para professores"));
                return;
            }
        }
        const int minimum = number(constraint, "Minimum", 0);
        const int maximum = number(constraint, "Maximum", m_slots);
        for (const generation::RuleKind kind : kDayLimitRules) {
            const bool most = kind == generation::RuleKind::AulasPorDia;
            if (most ? maximum >= m_slots : minimum <= 0)
                continue;
            std::optional<bool>& asRequired = m_dayRuleRequired[most ? 0 : 1];
            if (asRequired && *asRequired != required) {
                unrepresentable(constraint,
                                QStringLiteral("a regra \"%1\" é %2 em outra restrição; no programa ela é exigência "
                                               "ou desejo para todos os professores")
                                    .arg(SchoolChecks::ruleName(kind),
                                         *asRequired ? QStringLiteral("obrigatória") : QStringLiteral("fraca")));
                return;
            }
            asRequired = required;
            if (!required)
                weigh(most ? PerDay : ShortDay, weight, constraint);
            for (const QString& id : m_resourceOrder) {
                if (!resources.contains(id))
                    continue;
                ResourceInfo& teacher = m_resources[id];
                if (teacher.dayLimits.count(kind)) {
                    problem(place(constraint),
                            QStringLiteral("o professor \"%1\" já tem a regra \"%2\" na restrição "
                                           "da %3; o programa dá um valor a cada professor")
                                .arg(teacher.name, SchoolChecks::ruleName(kind), teacher.dayLimits.at(kind).second));
                    continue;
                }
                teacher.dayLimits[kind] = {most ? maximum : minimum, place(constraint)};
            }
        }
    }

    // ---- solutions

    void readSolutions(const Node& archive, const QString& wanted) {
        const Node* groups = archive.child("SolutionGroups");
        const Node* chosen = nullptr;
        for (const Node* group : groups ? groups->all("SolutionGroup") : std::vector<const Node*>{}) {
            m_result.solutionGroups << group->id();
            if (group->id() == wanted)
                chosen = group;
        }
        if (wanted.isEmpty())
            return;
        if (!chosen) {
            problem(QStringLiteral("--solution"),
                    QStringLiteral("o arquivo não tem a solução \"%1\"; as soluções são: %2")
                        .arg(wanted, m_result.solutionGroups.isEmpty()
                                         ? QStringLiteral("(nenhuma)")
                                         : m_result.solutionGroups.join(QStringLiteral(", "))));
            return;
        }
        if (const Node* meta = chosen->child("MetaData"))
            readRemarks(*meta);
        const Node* solution = nullptr;
        for (const Node* candidate : chosen->all("Solution")) {
            if (candidate->reference() == m_instanceId)
                solution = candidate;
        }
        if (!solution) {
            problem(place(*chosen), QStringLiteral("o grupo não tem solução da instância \"%1\"").arg(m_instanceId));
            return;
        }
        QHash<QString, int> lessonsOf;
        const Node* events = solution->child("Events");
        for (const Node* event : events ? events->all("Event") : std::vector<const Node*>{}) {
            const auto found = m_events.constFind(event->reference());
            if (found == m_events.constEnd()) {
                problem(place(*event),
                        QStringLiteral("a solução cita o evento desconhecido \"%1\"").arg(event->reference()));
                continue;
            }
            bool ok = false;
            int duration = event->childText("Duration").toInt(&ok);
            if (!ok)
                duration = found->duration;
            const Node* time = event->child("Time");
            if (!time) {
                ++m_result.unplacedSubEvents;
                continue;
            }
            const auto at = m_times.constFind(time->reference());
            if (at == m_times.constEnd()) {
                problem(place(*event), QStringLiteral("horário desconhecido \"%1\"").arg(time->reference()));
                continue;
            }
            if (duration < 1 || at->slot + duration > m_slots) {
                problem(place(*event), QStringLiteral("um bloco de %1 aulas a partir de \"%2\" passa do fim do dia")
                                           .arg(duration)
                                           .arg(time->reference()));
                continue;
            }
            lessonsOf[found->id] += duration;
            if (lessonsOf[found->id] > found->duration) {
                problem(place(*event), QStringLiteral("a solução dá ao evento \"%1\" mais aulas que as %2 dele")
                                           .arg(found->id)
                                           .arg(found->duration));
                continue;
            }
            m_result.solution.blocks.append({found->id, className(found->turma), found->subject,
                                             found->teacher.isEmpty() ? QString() : teacherName(found->teacher),
                                             dayColumnOf(at->day), at->slot, duration});
        }
    }

    // The mode and the locks export-xhstt records; a solution group that records none is DISTRIBUÍDA.
    void readRemarks(const Node& meta) {
        const Node* remarks = meta.child("Remarks");
        if (!remarks)
            return;
        for (generation::Mode mode :
             {generation::Mode::Geminada, generation::Mode::NaoGeminada, generation::Mode::Distribuida}) {
            const QString head = XhsttReader::solutionRemarks(mode, {});
            QString text = remarks->text;
            const bool across = text.startsWith(head + kAcrossBreakRemark);
            if (across)
                text.remove(head.size(), kAcrossBreakRemark.size());
            const QString withLocks = XhsttReader::solutionRemarks(mode, {QString()});
            if (text.startsWith(withLocks))
                m_result.solution.lockedEvents = text.mid(withLocks.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            else if (text != head)
                continue;
            m_result.solution.mode = mode;
            m_result.solution.doubleAcrossBreak = across;
            for (const QString& event : std::as_const(m_result.solution.lockedEvents)) {
                if (!m_events.contains(event))
                    problem(place(*remarks), QStringLiteral("aula fixada do evento desconhecido \"%1\"").arg(event));
            }
            return;
        }
    }

    // ---- the school file

    // The school's value of each rule on the day: the one most teachers with lessons have (the smallest of
    // equals), from the first constraint that gives it; nothing when no teacher with lessons has the rule.
    void settleDayLimits() {
        for (const generation::RuleKind kind : kDayLimitRules) {
            std::map<int, int> teachersOf;
            for (const QString& id : m_resourceOrder) {
                const ResourceInfo& teacher = m_resources[id];
                if (teacher.dayLimits.count(kind) && hasLessons(id))
                    ++teachersOf[teacher.dayLimits.at(kind).first];
            }
            int most = 0;
            for (const auto& [limit, count] : teachersOf) {
                if (count > most) {
                    m_dayRuleValue[kind] = limit;
                    most = count;
                }
            }
            for (const QString& id : m_resourceOrder) {
                const ResourceInfo& teacher = m_resources[id];
                if (m_dayRuleValue.count(kind) && m_dayRulePlace.count(kind) == 0 && teacher.dayLimits.count(kind) &&
                    teacher.dayLimits.at(kind).first == m_dayRuleValue.at(kind))
                    m_dayRulePlace[kind] = teacher.dayLimits.at(kind).second;
            }
        }
        // The school's minimum is never above its maximum: then the maximum is the one that never binds, and the
        // teachers limited keep theirs as their own.
        const auto most = m_dayRuleValue.find(generation::RuleKind::AulasPorDia);
        const auto fewest = m_dayRuleValue.find(generation::RuleKind::AulasMinimas);
        if (most != m_dayRuleValue.end() && fewest != m_dayRuleValue.end() && fewest->second > most->second)
            most->second = neutralMost();
    }

    int neutralMost() const { return std::min(m_slots, SchoolChecks::kMostRuleLessons); }

    // A teacher's own value of a rule on the day, where it is not the school's: the constraint's, or for a teacher
    // no constraint limits one that never binds (the day's slots as the maximum, 1 as the minimum).
    std::optional<int> ownDayLimit(const ResourceInfo& teacher, generation::RuleKind kind) const {
        if (!m_dayRuleValue.count(kind))
            return std::nullopt;
        const int neutral = kind == generation::RuleKind::AulasPorDia ? neutralMost() : 1;
        const int value = teacher.dayLimits.count(kind) ? teacher.dayLimits.at(kind).first : neutral;
        return value == m_dayRuleValue.at(kind) ? std::nullopt : std::optional<int>(value);
    }

    bool hasLessons(const QString& teacher) const {
        for (const EventInfo& event : m_events) {
            if (event.teacher == teacher && event.duration > 0)
                return true;
        }
        return false;
    }

    QString className(const QString& id) const { return names::key(m_resources.value(id).name); }
    QString teacherName(const QString& id) const { return names::key(m_resources.value(id).name); }

    SlotDay cell(const QString& time) const {
        const TimeInfo info = m_times.value(time);
        return {0, info.slot, dayColumnOf(info.day)};
    }

    // The slot-days of a set of times, in the file's order of times.
    QList<SlotDay> cells(const QSet<QString>& times) const {
        QList<SlotDay> result;
        for (const QString& time : m_timeOrder) {
            if (times.contains(time) && !result.contains(cell(time)))
                result.append(cell(time));
        }
        return result;
    }

    // The school of the instance, in the registries' stored form; the rules of every school are checked once, by
    // SchoolChecks, each problem said at the XML element the part comes from.
    void buildSchool(const SchoolFileOptions& options) {
        settleDayLimits();
        School school;
        school.period = options.period;
        school.year = options.year;
        SchoolShift& shift = school.shifts[0];
        shift.listed = true;
        for (int d = 0; d < m_days.size(); ++d)
            shift.days[size_t(dayColumnOf(d))] = true;
        for (int s = 0; s < m_slots; ++s)
            shift.timeSlots.append(*TimeSlot::parse(XhsttReader::slotText(s)));
        // A class's course is the Name of its course group; the instance's name for a class without one.
        const QString instanceCourse = m_instanceName.toUpper().left(kCourseNameLength);
        const auto courseOf = [&](const ResourceInfo& turma) {
            return turma.courseGroup.isEmpty() ? instanceCourse : m_courseGroups.value(turma.courseGroup).first;
        };
        QHash<QString, int> courseIndex;
        for (const QString& id : std::as_const(m_resourceOrder)) {
            const ResourceInfo& turma = m_resources[id];
            if (turma.kind != ResourceKind::Class || courseIndex.contains(courseOf(turma)))
                continue;
            courseIndex.insert(courseOf(turma), int(school.courses.size()));
            m_coursePlaces << (turma.courseGroup.isEmpty() ? m_instancePlace
                                                           : m_courseGroups.value(turma.courseGroup).second);
            school.courses.append({names::key(courseOf(turma)), names::key(courseOf(turma).left(kAbbreviationLength))});
        }

        QHash<QString, int> roomIndex; // by resource id
        for (const QString& id : std::as_const(m_resourceOrder)) {
            const ResourceInfo& room = m_resources[id];
            if (room.kind != ResourceKind::Room)
                continue;
            roomIndex.insert(id, int(school.rooms.size()));
            m_roomPlaces << room.place;
            school.rooms.append({names::key(room.name), names::key(room.roomKind), 1, cells(room.unavailable)});
        }
        // The kind every event of a subject asks for is the subject's; otherwise each load says its own.
        QHash<QString, QString> subjectKind;
        QSet<QString> mixedKinds;
        for (const QString& id : std::as_const(m_eventOrder)) {
            const EventInfo& event = m_events[id];
            const auto found = subjectKind.constFind(event.subject);
            if (found == subjectKind.constEnd())
                subjectKind.insert(event.subject, event.roomKind);
            else if (*found != event.roomKind)
                mixedKinds.insert(event.subject);
        }
        for (const QString& subject : std::as_const(mixedKinds))
            subjectKind.remove(subject);

        QHash<QString, int> subjectIndex;
        for (const QString& id : std::as_const(m_eventOrder)) {
            const QString& subject = m_events.value(id).subject;
            if (subjectIndex.contains(subject))
                continue;
            subjectIndex.insert(subject, int(school.subjects.size()));
            m_subjectPlaces << m_events.value(id).place;
            SchoolSubject entry;
            entry.name = names::key(subject);
            entry.abbreviation = names::key(subject.left(kAbbreviationLength));
            entry.roomKind = names::key(subjectKind.value(subject));
            school.subjects.append(entry);
        }

        QHash<QString, int> teacherIndex; // by resource id
        for (const QString& id : std::as_const(m_resourceOrder)) {
            const ResourceInfo& teacher = m_resources[id];
            if (teacher.kind != ResourceKind::Teacher)
                continue;
            SchoolTeacher entry;
            for (const QString& eventId : std::as_const(m_eventOrder)) {
                const EventInfo& event = m_events[eventId];
                if (event.teacher != id)
                    continue;
                entry.lessons[0] += event.duration;
                if (!entry.subjects.contains(subjectIndex.value(event.subject)))
                    entry.subjects.append(subjectIndex.value(event.subject));
            }
            if (entry.lessons[0] == 0)
                continue; // a teacher without lessons has no place in the program's registries
            entry.name = names::key(teacher.name);
            entry.unavailable = cells(teacher.unavailable);
            entry.minDays = teacher.minDays;
            entry.maxDays = teacher.maxDays;
            entry.undesirable = cells(teacher.undesirable);
            std::map<generation::RuleKind, QString> rulePlaces;
            for (const generation::RuleKind kind : kDayLimitRules) {
                if (const auto value = ownDayLimit(teacher, kind)) {
                    entry.ownRules[kind] = *value;
                    rulePlaces[kind] =
                        teacher.dayLimits.count(kind) ? teacher.dayLimits.at(kind).second : m_dayRulePlace.at(kind);
                }
            }
            teacherIndex.insert(id, int(school.teachers.size()));
            m_teacherPlaces << teacher.place;
            m_teacherRulePlaces.push_back(rulePlaces);
            school.teachers.append(entry);
        }

        // Each class resource is a series of its own and its one class.
        for (const QString& id : std::as_const(m_resourceOrder)) {
            const ResourceInfo& turma = m_resources[id];
            if (turma.kind != ResourceKind::Class)
                continue;
            SchoolSeries series;
            QStringList loadPlaces;
            int ownRoom = -1;
            for (const QString& eventId : std::as_const(m_eventOrder)) {
                const EventInfo& event = m_events[eventId];
                if (event.turma != id)
                    continue;
                SchoolLoad load;
                load.subject = subjectIndex.value(event.subject);
                load.lessons = event.duration;
                load.teacher = event.teacher.isEmpty() ? -1 : teacherIndex.value(event.teacher, -1);
                load.doubles = event.doubles;
                if (!event.roomKind.isEmpty() && !subjectKind.contains(event.subject))
                    load.roomKind = names::key(event.roomKind);
                if (!event.room.isEmpty() && !event.classRoom)
                    load.room = roomIndex.value(event.room);
                if (event.classRoom)
                    ownRoom = roomIndex.value(event.room);
                loadPlaces << event.place;
                series.loads.append(load);
            }
            if (series.loads.isEmpty())
                continue;
            series.name = names::key(turma.name);
            series.course = courseIndex.value(courseOf(turma));
            if (turma.unavailable.isEmpty()) {
                for (int slot = 0; slot < shift.timeSlots.size(); ++slot) {
                    for (int day = 0; day < kDayCount; ++day) {
                        if (shift.days[size_t(day)])
                            series.marked.append({0, slot, day});
                    }
                }
            } else {
                QSet<QString> open;
                for (const QString& time : std::as_const(m_timeOrder)) {
                    if (!turma.unavailable.contains(time))
                        open.insert(time);
                }
                series.marked = cells(open);
            }
            m_classPlaces << turma.place;
            m_loadPlaces << loadPlaces;
            SchoolClass schoolClass{series.name, int(school.series.size()), {}};
            schoolClass.room = ownRoom;
            school.series.append(series);
            school.classes.append(schoolClass);
        }
        // A criterion the file does not weigh costs nothing, so that the program's cost is the file's.
        SchoolWeights& weights = school.weights;
        weights.gaps = m_weights[Gaps].value_or(0);
        weights.days = m_weights[Days].value_or(0);
        weights.doubles = m_weights[Doubles].value_or(0);
        weights.undesirable = m_weights[Undesirable].value_or(0);
        weights.doubleAcrossBreak = m_result.solution.doubleAcrossBreak;
        if (m_weights[PerDay] && m_dayRuleValue.count(generation::RuleKind::AulasPorDia))
            weights.lessonsPerDay = *m_weights[PerDay];
        if (m_weights[ShortDay] && m_dayRuleValue.count(generation::RuleKind::AulasMinimas))
            weights.fewestLessons = *m_weights[ShortDay];
        for (const generation::RuleKind kind : kDayLimitRules) {
            const std::optional<bool>& required = m_dayRuleRequired[kind == generation::RuleKind::AulasPorDia ? 0 : 1];
            if (required && m_dayRuleValue.count(kind))
                school.rule(kind) = {true, *required, m_dayRuleValue.at(kind)};
        }
        // The meetings, fixed at their times, of the teachers with lessons.
        for (const MeetingInfo& meeting : std::as_const(m_meetings)) {
            SchoolMeeting entry;
            entry.name = names::key(meeting.name);
            for (const QString& id : std::as_const(m_resourceOrder))
                if (meeting.teachers.contains(id) && teacherIndex.contains(id))
                    entry.teachers.append(teacherIndex.value(id));
            entry.marked = cells(meeting.times);
            if (entry.teachers.isEmpty() || entry.marked.isEmpty())
                continue;
            m_meetingPlaces << meeting.place;
            school.meetings.append(entry);
        }
        m_problems = SchoolChecks::check(school, [this](const SchoolChecks::Place& at) { return xmlPlace(at); });
        // Once, where several parts of the school come from one element (a class is its series too).
        QList<SchoolFileProblem> once;
        for (const SchoolFileProblem& problem : std::as_const(m_problems)) {
            if (std::none_of(once.begin(), once.end(),
                             [&](const SchoolFileProblem& other) { return other.line() == problem.line(); }))
                once.append(problem);
        }
        m_problems = once;
        if (m_problems.isEmpty())
            m_result.school = school;
    }

    // The XML element a part of the school comes from, and the field in the words of the registries.
    QString xmlPlace(const SchoolChecks::Place& at) const {
        using Part = SchoolChecks::Place::Part;
        static const QHash<QString, QString> fields = {
            {QStringLiteral("name"), QStringLiteral("nome")},
            {QStringLiteral("abbreviation"), QStringLiteral("abreviação")},
            {QStringLiteral("lessons"), QStringLiteral("aulas")},
            {QStringLiteral("subjects"), QStringLiteral("disciplinas")},
            {QStringLiteral("unavailable"), QStringLiteral("horários inviáveis")},
            {QStringLiteral("days"), QStringLiteral("dias")},
            {QStringLiteral("undesirable"), QStringLiteral("horários indesejáveis")},
            {QStringLiteral("course"), QStringLiteral("curso")},
            {QStringLiteral("shift"), QStringLiteral("turno")},
            {QStringLiteral("slots"), QStringLiteral("horários")},
            {QStringLiteral("loads"), QStringLiteral("cargas")},
            {QStringLiteral("subject"), QStringLiteral("disciplina")},
            {QStringLiteral("teacher"), QStringLiteral("professor")},
            {QStringLiteral("doubles"), QStringLiteral("aulas duplas")},
            {QStringLiteral("series"), QStringLiteral("série")},
            {QStringLiteral("kind"), QStringLiteral("tipo")},
            {QStringLiteral("room"), QStringLiteral("sala")},
            {QStringLiteral("room_kind"), QStringLiteral("tipo de sala")},
        };
        const auto withField = [&](const QString& element) {
            const QString field = fields.value(at.field);
            return field.isEmpty() ? element : element + QStringLiteral(", ") + field;
        };
        switch (at.part) {
        case Part::School:
            if (at.field == QLatin1String("rules") && at.item >= 0)
                return m_dayRulePlace.count(generation::RuleKind(at.item))
                           ? m_dayRulePlace.at(generation::RuleKind(at.item))
                           : at.field;
            return at.field;
        case Part::Shift:
            return withField(m_timesPlace);
        case Part::Course:
            return withField(m_coursePlaces.value(at.index));
        case Part::Subject:
            return withField(m_subjectPlaces.value(at.index));
        case Part::Teacher:
            if (at.field == QLatin1String("rules") && at.item >= 0 &&
                m_teacherRulePlaces[size_t(at.index)].count(generation::RuleKind(at.item)))
                return m_teacherRulePlaces[size_t(at.index)].at(generation::RuleKind(at.item));
            return withField(m_teacherPlaces.value(at.index));
        case Part::Series:
            if (at.item >= 0)
                return withField(m_loadPlaces.value(at.index).value(at.item));
            return withField(m_classPlaces.value(at.index));
        case Part::Class:
            return withField(m_classPlaces.value(at.index));
        case Part::Room:
            return at.index < 0 ? QStringLiteral("rooms") : withField(m_roomPlaces.value(at.index));
        case Part::Meeting:
            return withField(m_meetingPlaces.value(at.index));
        }
        return at.field;
    }

    XhsttReader::Result m_result;
    QList<SchoolFileProblem> m_problems;
    QString m_instanceId;
    QString m_instancePlace;
    QString m_timesPlace;
    QString m_instanceName;
    QStringList m_days;
    int m_slots = 0;
    QHash<QString, TimeInfo> m_times;
    QStringList m_timeOrder;
    QHash<QString, QSet<QString>> m_timeGroups;
    QHash<QString, ResourceInfo> m_resources;
    QStringList m_resourceOrder;
    QHash<QString, QSet<QString>> m_resourceGroups;
    QHash<QString, std::pair<QString, QString>> m_courseGroups; // Id: Name and place
    QHash<QString, QString> m_groupNames;                       // every resource group: Id, Name
    QHash<QString, QString> m_typeNames;                        // resource types: Id, Name
    QHash<QString, EventInfo> m_events;
    QStringList m_eventOrder;
    QHash<QString, QSet<QString>> m_eventGroups;
    std::array<std::optional<int>, CriterionCount> m_weights;
    std::array<std::optional<bool>, 2> m_dayRuleRequired;   // by kDayLimitRules: registered, and how
    std::map<generation::RuleKind, int> m_dayRuleValue;     // the school's value of each rule on the day
    std::map<generation::RuleKind, QString> m_dayRulePlace; // the constraint the school's value comes from
    struct MeetingInfo {
        QString name;
        QSet<QString> teachers; // resource ids
        QSet<QString> times;
        QString place;
    };
    QList<MeetingInfo> m_meetings;
    // Where in the XML each entry of the school comes from, by its index there.
    QStringList m_coursePlaces;
    QStringList m_roomPlaces;
    QStringList m_subjectPlaces;
    QStringList m_teacherPlaces;
    std::vector<std::map<generation::RuleKind, QString>> m_teacherRulePlaces;
    QStringList m_classPlaces;       // of a class and its series
    QList<QStringList> m_loadPlaces; // per series: the Event of each load
    QStringList m_meetingPlaces;
};

} // namespace

XhsttReader::Result XhsttReader::read(const QByteArray& xml, const QString& solutionGroup,
                                      const SchoolFileOptions& options) {
    return Reader().run(xml, solutionGroup, options);
}

bool XhsttReader::isXml(const QByteArray& bytes) {
    // UTF-16, with its byte order mark or without ("<" then a zero byte, or the other way round).
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("<\0", 2)) ||
        bytes.startsWith(QByteArray("\0<", 2)))
        return true;
    QByteArray start = bytes.left(64).trimmed();
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3).trimmed();
    return start.startsWith('<');
}

QString XhsttReader::tooLargeMessage(qint64 bytes) {
    return QStringLiteral("o arquivo tem %1 MiB; o programa lê instâncias XHSTT de até %2 MiB")
        .arg((bytes + (1 << 20) - 1) >> 20)
        .arg(kMostBytes >> 20);
}

QString XhsttReader::solutionRemarks(generation::Mode mode, const QStringList& lockedEvents, bool doubleAcrossBreak) {
    QString text = QStringLiteral("Grade ") + QString::fromUtf8(generation::modeTitle(mode));
    if (doubleAcrossBreak)
        text += kAcrossBreakRemark;
    if (!lockedEvents.isEmpty())
        text += QStringLiteral("; aulas fixadas: ") + lockedEvents.join(QLatin1Char(' '));
    return text;
}

QString XhsttReader::slotText(int slot) {
    constexpr int kLessonMinutes = 50;
    const QTime first(7, 0);
    return first.addSecs(slot * kLessonMinutes * 60).toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") +
           first.addSecs((slot + 1) * kLessonMinutes * 60).toString(QStringLiteral("HH:mm"));
}

} // namespace db
