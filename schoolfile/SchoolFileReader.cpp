#include "schoolfile/SchoolFileReader.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "schoolfile/FieldLengths.hpp"
#include "schoolfile/Names.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/SchoolDocument.hpp"

namespace db {
namespace {

using Json = nlohmann::json;

// Column sizes of the tables the texts end up in.
constexpr int kCourseNameLength = length::kCourseName;
constexpr int kAbbreviationLength = length::kAbbreviation;
constexpr int kSubjectNameLength = length::kSubjectName;
constexpr int kTeacherNameLength = length::kTeacherName;
constexpr int kSeriesNameLength = length::kSeriesName;
constexpr int kClassNameLength = length::kClassName;
constexpr int kShiftNameLength = length::kShiftName;
constexpr int kRoomNameLength = length::kRoomName;
constexpr int kRoomKindLength = length::kRoomKind;
constexpr int kMostLessons = length::kMostLessons;
constexpr int kLastPeriod = 10;
// Any whole number a rule's value may be written as; SchoolChecks says which are in range.
constexpr int kAnyRuleValue = 1 << 30;

QString fromJson(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A text as JSON writes it, so that no input can break a message's single line.
QString quoted(const QString& text) {
    return fromJson(Json(text.toStdString()).dump(-1, ' ', false, Json::error_handler_t::replace));
}

QString member(const QString& place, const std::string& key) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_]+$"));
    const QString name = fromJson(key);
    if (!plain.match(name).hasMatch())
        return place + QLatin1Char('[') + quoted(name) + QLatin1Char(']');
    return place.isEmpty() ? name : place + QLatin1Char('.') + name;
}

QString element(const QString& place, size_t index) {
    return place + QLatin1Char('[') + QString::number(index) + QLatin1Char(']');
}

QString listOf(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}

QString allShiftNames() {
    QStringList names;
    for (int shift = 0; shift < kShiftCount; ++shift)
        names << shiftName(shift);
    return listOf(names);
}

QString allDayNames() {
    QStringList names;
    for (int day = 0; day < kDayCount; ++day)
        names << dayColumn(day);
    return listOf(names);
}

qint64 cellKey(const SlotDay& cell) {
    return (qint64(cell.shift * kDayCount + cell.day) << 32) | qint64(cell.slot);
}

using Part = SchoolChecks::Place::Part;

class Reader {
public:
    explicit Reader(const SchoolFileOptions& options)
        : m_options(options) {}

    SchoolFileReader::Result run(const QByteArray& bytes) {
        Json root;
        try {
            // A key given twice in one object would silently keep its last value: it is refused, as an unknown
            // key is. The callback sees each object's keys as they are read.
            std::vector<std::set<std::string>> keysOfObject;
            QStringList repeated;
            const Json::parser_callback_t onEvent = [&](int, Json::parse_event_t event, Json& parsed) {
                if (event == Json::parse_event_t::object_start)
                    keysOfObject.emplace_back();
                else if (event == Json::parse_event_t::object_end && !keysOfObject.empty())
                    keysOfObject.pop_back();
                else if (event == Json::parse_event_t::key && !keysOfObject.empty() &&
                         !keysOfObject.back().insert(parsed.get<std::string>()).second)
                    repeated << QString::fromStdString(parsed.get<std::string>());
                return true;
            };
            root = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), onEvent);
            for (const QString& key : repeated)
                problem(
                    QStringLiteral("(arquivo)"),
                    QStringLiteral("chave repetida \"%1\" em um mesmo objeto; cada chave aparece uma vez").arg(key));
        } catch (const Json::parse_error& error) {
            malformed(bytes, error);
            return finish();
        } catch (const Json::exception& error) {
            // A number too large for any type is reported without a position.
            problem(QStringLiteral("(arquivo)"), QStringLiteral("JSON malformado: ") + detailOf(error));
            return finish();
        }
        return read(root);
    }

    // A school already held as a document, by a school file or another reader's cells.
    SchoolFileReader::Result read(const Json& root) {
        if (!root.is_object()) {
            problem(QStringLiteral("(arquivo)"), QStringLiteral("esperado um objeto JSON com a escola"));
            return finish();
        }
        checkKeys(root, QString(),
                  {"period", "year", "shifts", "rooms", "courses", "subjects", "teachers", "series", "classes",
                   "meetings", "weights", "rules"});
        readPeriod(root);
        readWeights(root);
        readRules(root);
        readShifts(root);
        readRooms(root);
        readCourses(root);
        readSubjects(root);
        readTeachers(root);
        readSeries(root);
        readClasses(root);
        readMeetings(root);
        return finish();
    }

private:
    SchoolFileReader::Result finish() {
        // The rules between entries hold only for a school whose every entry was read.
        if (m_problems.isEmpty())
            m_problems = SchoolChecks::check(m_school, [this](const SchoolChecks::Place& at) { return placeOf(at); });
        SchoolFileReader::Result result;
        result.problems = m_problems;
        if (m_problems.isEmpty())
            result.school = m_school;
        return result;
    }

    void problem(const QString& place, const QString& message) { m_problems.append({place, message}); }

    // A place of the school read, as the key path of the file.
    QString placeOf(const SchoolChecks::Place& at) const {
        if (at.part == Part::School && at.field == QLatin1String("rules") && at.item >= 0)
            return member(member(QStringLiteral("rules"), ruleFileKey(generation::RuleKind(at.item))), "value");
        if (at.part == Part::School)
            return at.field;
        if (at.part == Part::Room && at.index < 0)
            return QStringLiteral("rooms");
        if (at.part == Part::Shift) {
            if (at.field == QLatin1String("slots") && at.item >= 0)
                return m_slotPlaces[size_t(at.index)].value(at.item);
            return member(m_shiftPlaces[size_t(at.index)], at.field.toStdString());
        }
        const QString entry = m_entryPlaces[size_t(at.part)].value(at.index);
        if (at.part == Part::Teacher && at.field == QLatin1String("lessons") && at.item >= 0)
            return member(member(entry, "lessons"), shiftName(at.item).toStdString());
        if (at.part == Part::Teacher && at.field == QLatin1String("rules") && at.item >= 0)
            return member(member(entry, "rules"), ruleFileKey(generation::RuleKind(at.item)));
        if (at.part == Part::Subject && at.field == QLatin1String("kept_off") && at.item >= 0)
            return member(m_keptOffPlaces.value(at.index).value(at.item, member(entry, "kept_off")), "position");
        if (at.part == Part::Series && at.item >= 0) {
            const QString load = m_seriesLoadPlaces.value(at.index).value(at.item);
            return member(load, at.field.toStdString());
        }
        if (at.part == Part::Class && at.item >= 0)
            return m_classTeacherPlaces.value(at.index).value(at.item, member(entry, "teachers"));
        return member(entry, at.field.toStdString());
    }

    void malformed(const QByteArray& bytes, const Json::parse_error& error) {
        const qsizetype end = std::clamp<qsizetype>(qsizetype(error.byte), 1, std::max<qsizetype>(1, bytes.size()));
        int line = 1;
        qsizetype lineStart = 0;
        for (qsizetype i = 0; i + 1 < end && i < bytes.size(); ++i) {
            if (bytes[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        }
        problem(QStringLiteral("linha %1, coluna %2").arg(line).arg(end - lineStart),
                QStringLiteral("JSON malformado: ") + detailOf(error));
    }

    // The library's message without its "[json.exception...] parse error at ...: " prefix.
    static QString detailOf(const Json::exception& error) {
        QString detail = QString::fromUtf8(error.what());
        const qsizetype bracket = detail.indexOf(QLatin1String("] "));
        if (detail.startsWith(QLatin1Char('[')) && bracket >= 0)
            detail = detail.mid(bracket + 2);
        if (detail.startsWith(QLatin1String("parse error"))) {
            const qsizetype colon = detail.indexOf(QLatin1String(": "));
            if (colon >= 0)
                detail = detail.mid(colon + 2);
        }
        detail.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
        return inPortuguese(detail);
    }

    // The parser's wording, phrase by phrase; what it quotes of the file ("last read: ...") stays as it is.
    static QString inPortuguese(const QString& detail) {
        static const std::pair<const char*, const char*> phrases[] = {
            {"syntax error while parsing ", "erro de sintaxe ao ler "},
            {"number overflow parsing ", "número grande demais: "},
            {"object separator", "separador de objeto"},
            {"object key", "chave de objeto"},
            {"end of input", "fim do arquivo"},
            {"invalid literal", "literal inválido"},
            {"invalid string", "texto inválido"},
            {"invalid number", "número inválido"},
            {"unexpected ", "inesperado "},
            {"expected ", "esperado "},
            {", or a literal", " ou um literal"},
            {" or ", " ou "},
            {"value", "valor"},
            {"array", "lista"},
            {"object", "objeto"},
        };
        const qsizetype quoted = detail.indexOf(QLatin1String("last read: "));
        QString words = quoted >= 0 ? detail.left(quoted) : detail;
        const QString rest = quoted >= 0 ? detail.mid(quoted + 11) : QString();
        for (const auto& [english, portuguese] : phrases)
            words.replace(QString::fromUtf8(english), QString::fromUtf8(portuguese));
        return quoted >= 0 ? words + QStringLiteral("lido por último: ") + rest : words;
    }

    // Unknown keys are refused: a misspelt optional key would otherwise drop data without a word.
    bool checkKeys(const Json& object, const QString& place, std::initializer_list<const char*> keys) {
        if (!object.is_object()) {
            problem(place, QStringLiteral("esperado um objeto"));
            return false;
        }
        for (auto it = object.begin(); it != object.end(); ++it) {
            const bool known = std::any_of(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; });
            if (!known) {
                QStringList names;
                for (const char* key : keys)
                    names << QString::fromLatin1(key);
                problem(member(place, it.key()),
                        QStringLiteral("chave desconhecida; as chaves aqui são ") + listOf(names));
            }
        }
        return true;
    }

    // The member, or nullptr when it is absent (a problem when required) or null.
    const Json* field(const Json& object, const QString& place, const char* key, bool required) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required)
                problem(member(place, key), QStringLiteral("ausente"));
            return nullptr;
        }
        return &*it;
    }

    // Reads a member with one of the readers below; nothing when it is absent.
    template <typename Read>
    auto present(const Json& object, const QString& place, const char* key, bool required, Read&& read)
        -> decltype(read(object, place)) {
        decltype(read(object, place)) result;
        if (const Json* value = field(object, place, key, required))
            result = read(*value, member(place, key));
        return result;
    }

    const Json* list(const Json& object, const QString& place, const char* key, bool required) {
        const Json* value = field(object, place, key, required);
        if (value && !value->is_array()) {
            problem(member(place, key), QStringLiteral("esperada uma lista"));
            return nullptr;
        }
        return value;
    }

    // A text as a registry field stores it: in capitals and in the stored form of names (one Unicode form, plain
    // single spaces, trimmed), so that names that look the same are the same name.
    std::optional<QString> text(const Json& value, const QString& place, int maxLength) {
        if (!value.is_string()) {
            problem(place, QStringLiteral("esperado um texto"));
            return std::nullopt;
        }
        const QString result = names::key(fromJson(value.get_ref<const std::string&>()));
        if (const auto refused = SchoolChecks::nameProblem(result, maxLength)) {
            problem(place, *refused);
            return std::nullopt;
        }
        return result;
    }

    std::optional<QString> text(const Json& object, const QString& place, const char* key, int maxLength,
                                bool required) {
        const Json* value = field(object, place, key, required);
        std::optional<QString> result;
        if (value)
            result = text(*value, member(place, key), maxLength);
        return result;
    }

    std::optional<int> integer(const Json& value, const QString& place, int least, int most) {
        // A whole number too large for 64 bits is read as a floating-point one.
        if (value.is_number_float() && std::isfinite(value.get<double>()) &&
            std::floor(value.get<double>()) == value.get<double>()) {
            problem(
                place,
                QStringLiteral("%1 está fora do intervalo (%2 a %3)").arg(fromJson(value.dump())).arg(least).arg(most));
            return std::nullopt;
        }
        if (!value.is_number_integer()) {
            problem(place, QStringLiteral("esperado um número inteiro"));
            return std::nullopt;
        }
        const bool negative = value.is_number_unsigned() ? false : value.get<qint64>() < 0;
        const qint64 number =
            negative ? value.get<qint64>() : qint64(std::min<quint64>(value.get<quint64>(), 1u << 30));
        if (number < least || number > most) {
            problem(
                place,
                QStringLiteral("%1 está fora do intervalo (%2 a %3)").arg(fromJson(value.dump())).arg(least).arg(most));
            return std::nullopt;
        }
        return int(number);
    }

    // "weights": {"gaps", "days", "doubles", "undesirable", "doubleAcrossBreak"}, each optional; absent ones keep
    // the default.
    void readWeights(const Json& root) {
        const Json* weights = field(root, QString(), "weights", false);
        if (!weights || !checkKeys(*weights, QStringLiteral("weights"),
                                   {"gaps", "days", "doubles", "undesirable", "doubleAcrossBreak", "lessons_per_day",
                                    "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours", "subject_places"}))
            return;
        if (const Json* across = field(*weights, QStringLiteral("weights"), "doubleAcrossBreak", false)) {
            if (across->is_boolean())
                m_school.weights.doubleAcrossBreak = across->get<bool>();
            else
                problem(member(QStringLiteral("weights"), "doubleAcrossBreak"),
                        QStringLiteral("deve ser true ou false"));
        }
        SchoolWeights& w = m_school.weights;
        const std::array<std::pair<const char*, int*>, 9> entries = {{{"gaps", &w.gaps},
                                                                      {"days", &w.days},
                                                                      {"doubles", &w.doubles},
                                                                      {"undesirable", &w.undesirable},
                                                                      {"lessons_per_day", &w.lessonsPerDay},
                                                                      {"lessons_in_a_row", &w.lessonsInARow},
                                                                      {"fewest_lessons_a_day", &w.fewestLessons},
                                                                      {"rest_hours", &w.restHours},
                                                                      {"subject_places", &w.subjectPlaces}}};
        for (const auto& [key, target] : entries) {
            if (const Json* value = field(*weights, QStringLiteral("weights"), key, false)) {
                if (auto number = integer(*value, member(QStringLiteral("weights"), key), 0, SchoolChecks::kMostWeight))
                    *target = *number;
            }
        }
    }

    // A true or false member, nothing (and a problem) otherwise.
    std::optional<bool> flag(const Json& value, const QString& place) {
        if (value.is_boolean())
            return value.get<bool>();
        problem(place, QStringLiteral("deve ser true ou false"));
        return std::nullopt;
    }

    // A rule's value as the file gives it; its range is the school's rules' (SchoolChecks), said there.
    std::optional<int> ruleValue(const Json& value, const QString& place) {
        return integer(value, place, -kAnyRuleValue, kAnyRuleValue);
    }

    // "rules": {"lessons_per_day", "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours": {"required": true or
    // false, "value": N}, "subject_places": {"required"}}, each optional: a rule given is registered.
    void readRules(const Json& root) {
        const Json* rules = field(root, QString(), "rules", false);
        const QString rulesPlace = QStringLiteral("rules");
        if (!rules ||
            !checkKeys(*rules, rulesPlace,
                       {"lessons_per_day", "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours", "subject_places"}))
            return;
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            const char* key = ruleFileKey(kind);
            const Json* entry = field(*rules, rulesPlace, key, false);
            if (!entry)
                continue;
            const QString place = member(rulesPlace, key);
            const bool withValue = kind != generation::RuleKind::LugarDisciplina;
            if (!(withValue ? checkKeys(*entry, place, {"required", "value"}) : checkKeys(*entry, place, {"required"})))
                continue;
            const auto required =
                present(*entry, place, "required", true, [&](const Json& v, const QString& p) { return flag(v, p); });
            std::optional<int> value = 0;
            if (withValue)
                value = present(*entry, place, "value", true,
                                [&](const Json& v, const QString& p) { return ruleValue(v, p); });
            if (required && value)
                m_school.rule(kind) = {true, *required, *value};
        }
    }

    // A teacher's "rules": {"lessons_per_day", "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours": N}, the
    // teacher's own values of registered rules.
    void readOwnRules(const Json& entry, const QString& place, SchoolTeacher& teacher) {
        const Json* rules = field(entry, place, "rules", false);
        const QString rulesPlace = member(place, "rules");
        if (!rules || !checkKeys(*rules, rulesPlace,
                                 {"lessons_per_day", "lessons_in_a_row", "fewest_lessons_a_day", "rest_hours"}))
            return;
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            if (kind == generation::RuleKind::LugarDisciplina)
                continue;
            const char* key = ruleFileKey(kind);
            if (const auto value = present(*rules, rulesPlace, key, false,
                                           [&](const Json& v, const QString& p) { return ruleValue(v, p); }))
                teacher.ownRules[kind] = *value;
        }
    }

    // A subject's "kept_off": [{"shift", "position"}], the slots of the day it is kept off (position 1: the shift's
    // first slot); a slot given twice is kept off once.
    void readKeptOff(const Json& entry, const QString& place, SchoolSubject& subject, QStringList& places) {
        const Json* keptOff = list(entry, place, "kept_off", false);
        if (!keptOff)
            return;
        QList<std::pair<KeptOffSlot, QString>> found;
        for (size_t k = 0; k < keptOff->size(); ++k) {
            const QString slotPlace = element(member(place, "kept_off"), k);
            const Json& item = (*keptOff)[k];
            if (!checkKeys(item, slotPlace, {"shift", "position"}))
                continue;
            const auto shift = present(item, slotPlace, "shift", true,
                                       [&](const Json& v, const QString& p) { return listedShift(v, p); });
            const auto position = present(item, slotPlace, "position", true,
                                          [&](const Json& v, const QString& p) { return ruleValue(v, p); });
            if (!shift || !position)
                continue;
            const KeptOffSlot slot{*shift, *position};
            if (std::none_of(found.begin(), found.end(), [&](const auto& other) { return other.first == slot; }))
                found.append({slot, slotPlace});
        }
        std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
            return std::tie(a.first.shift, a.first.position) < std::tie(b.first.shift, b.first.position);
        });
        for (const auto& [slot, slotPlace] : found) {
            subject.keptOff.append(slot);
            places.append(slotPlace);
        }
    }

    // "days": {"min", "max"}: the days with lessons the teacher wishes for, each optional.
    void readDays(const Json& entry, const QString& place, SchoolTeacher& teacher) {
        const Json* days = field(entry, place, "days", false);
        const QString daysPlace = member(place, "days");
        if (!days || !checkKeys(*days, daysPlace, {"min", "max"}))
            return;
        const auto bound = [&](const char* key) {
            return present(*days, daysPlace, key, false,
                           [&](const Json& v, const QString& p) { return integer(v, p, 1, kDayCount); });
        };
        teacher.minDays = bound("min");
        teacher.maxDays = bound("max");
    }

    void readPeriod(const Json& root) {
        m_school.period = m_options.period;
        m_school.year = m_options.year;
        if (const Json* period = field(root, QString(), "period", false)) {
            if (auto value = integer(*period, QStringLiteral("period"), 1, kLastPeriod))
                m_school.period = *value;
        }
        if (const Json* year = field(root, QString(), "year", false)) {
            if (auto value = integer(*year, QStringLiteral("year"), m_options.firstYear, m_options.lastYear))
                m_school.year = *value;
        }
    }

    // A shift named in a reference: one of the three, and listed in "shifts" so that it has its time slots.
    std::optional<int> listedShift(const Json& value, const QString& place) {
        const auto name = text(value, place, kShiftNameLength);
        if (!name)
            return std::nullopt;
        const auto shift = shiftIndex(*name);
        if (!shift) {
            problem(place,
                    QStringLiteral("turno desconhecido %1; os turnos são %2").arg(quoted(*name), allShiftNames()));
            return std::nullopt;
        }
        if (!m_school.shifts[size_t(*shift)].listed) {
            problem(place, QStringLiteral("%1 não consta em shifts").arg(*name));
            return std::nullopt;
        }
        return shift;
    }

    std::optional<int> day(const Json& value, const QString& place) {
        const auto name = text(value, place, kShiftNameLength);
        if (!name)
            return std::nullopt;
        const auto index = dayIndex(*name);
        if (!index)
            problem(place, QStringLiteral("dia desconhecido %1; os dias são %2").arg(quoted(*name), allDayNames()));
        return index;
    }

    // {"shift", "day", "slot"}, or {"day", "slot"} inside a series, whose shift is given.
    std::optional<SlotDay> slotDay(const Json& value, const QString& place, std::optional<int> seriesShift) {
        const bool withShift = !seriesShift.has_value();
        if (!(withShift ? checkKeys(value, place, {"shift", "day", "slot"}) : checkKeys(value, place, {"day", "slot"})))
            return std::nullopt;
        std::optional<int> shift = seriesShift;
        if (withShift) {
            shift = present(value, place, "shift", true,
                            [&](const Json& v, const QString& p) { return listedShift(v, p); });
        }
        const auto dayOfWeek =
            present(value, place, "day", true, [&](const Json& v, const QString& p) { return day(v, p); });
        const auto slotText = text(value, place, "slot", kShiftNameLength, true);
        if (!shift || !dayOfWeek || !slotText)
            return std::nullopt;
        const SchoolShift& schoolShift = m_school.shifts[size_t(*shift)];
        if (!schoolShift.days[size_t(*dayOfWeek)]) {
            problem(member(place, "day"),
                    QStringLiteral("%1 não tem aulas em %2").arg(shiftName(*shift), dayColumn(*dayOfWeek)));
            return std::nullopt;
        }
        QString error;
        if (!TimeSlot::parse(*slotText, &error)) {
            problem(member(place, "slot"), quoted(*slotText) + QLatin1Char(' ') + error);
            return std::nullopt;
        }
        const auto slot = m_slotIndex[size_t(*shift)].find(*slotText);
        if (slot == m_slotIndex[size_t(*shift)].end()) {
            problem(member(place, "slot"),
                    QStringLiteral("%1 não é um horário de %2").arg(quoted(*slotText), shiftName(*shift)));
            return std::nullopt;
        }
        return SlotDay{*shift, *slot, *dayOfWeek};
    }

    // A grid's marks; a cell given twice is marked once.
    QList<SlotDay> slotDays(const Json& cells, const QString& place, std::optional<int> seriesShift,
                            bool oneShift = false) {
        QList<SlotDay> result;
        QSet<qint64> seen;
        for (size_t i = 0; i < cells.size(); ++i) {
            const QString cellPlace = element(place, i);
            const auto cell = slotDay(cells[i], cellPlace, seriesShift);
            if (!cell)
                continue;
            if (oneShift && !result.isEmpty() && result.first().shift != cell->shift) {
                problem(member(cellPlace, "shift"), QStringLiteral("a disciplina já está vinculada a horários de %1; "
                                                                   "seus horários vinculados ficam em um só turno")
                                                        .arg(shiftName(result.first().shift)));
                continue;
            }
            if (!seen.contains(cellKey(*cell))) {
                seen.insert(cellKey(*cell));
                result.append(*cell);
            }
        }
        return result;
    }

    void readShifts(const Json& root) {
        const Json* shifts = list(root, QString(), "shifts", true);
        if (!shifts)
            return;
        std::array<QString, kShiftCount> listedAt;
        for (size_t i = 0; i < shifts->size(); ++i) {
            const QString place = element(QStringLiteral("shifts"), i);
            const Json& entry = (*shifts)[i];
            if (!checkKeys(entry, place, {"name", "days", "slots"}))
                continue;
            SchoolShift shift;
            shift.listed = true;
            if (const Json* days = list(entry, place, "days", true)) {
                for (size_t d = 0; d < days->size(); ++d) {
                    if (const auto index = day((*days)[d], element(member(place, "days"), d)))
                        shift.days[size_t(*index)] = true;
                }
            }
            QHash<QString, QString> slotPlaces;
            if (const Json* slotList = list(entry, place, "slots", true)) {
                for (size_t s = 0; s < slotList->size(); ++s) {
                    const QString slotPlace = element(member(place, "slots"), s);
                    const auto slotText = text((*slotList)[s], slotPlace, kShiftNameLength);
                    if (!slotText)
                        continue;
                    QString error;
                    const auto slot = TimeSlot::parse(*slotText, &error);
                    if (!slot) {
                        problem(slotPlace, quoted(*slotText) + QLatin1Char(' ') + error);
                    } else if (slotPlaces.contains(*slotText)) {
                        problem(
                            slotPlace,
                            QStringLiteral("%1 já consta em %2").arg(quoted(*slotText), slotPlaces.value(*slotText)));
                    } else {
                        slotPlaces.insert(*slotText, slotPlace);
                        shift.timeSlots.append(*slot);
                    }
                }
            }
            const auto name = text(entry, place, "name", kShiftNameLength, true);
            if (!name)
                continue;
            const auto index = shiftIndex(*name);
            if (!index) {
                problem(member(place, "name"),
                        QStringLiteral("turno desconhecido %1; os turnos são %2").arg(quoted(*name), allShiftNames()));
                continue;
            }
            if (!listedAt[size_t(*index)].isEmpty()) {
                problem(member(place, "name"),
                        QStringLiteral("%1 já consta em %2").arg(*name, listedAt[size_t(*index)]));
                continue;
            }
            listedAt[size_t(*index)] = place;
            // Grids list a shift's slots in start order.
            std::sort(shift.timeSlots.begin(), shift.timeSlots.end(), [](const TimeSlot& a, const TimeSlot& b) {
                return a.start != b.start ? a.start < b.start : a.end < b.end;
            });
            for (int s = 0; s < shift.timeSlots.size(); ++s) {
                m_slotIndex[size_t(*index)].insert(shift.timeSlots[s].text(), s);
                m_slotPlaces[size_t(*index)].append(slotPlaces.value(shift.timeSlots[s].text()));
            }
            m_school.shifts[size_t(*index)] = shift;
            m_shiftPlaces[size_t(*index)] = place;
        }
    }

    // A name that later entries refer to: unique within its list.
    bool registerName(QHash<QString, int>& names, const QString& name, int index, const QString& place) {
        const auto existing = names.constFind(name);
        if (existing != names.constEnd()) {
            problem(place,
                    QStringLiteral("%1 já consta em %2")
                        .arg(quoted(name.section(QLatin1Char('\n'), -1)), m_firstPlaces.value(&names).value(name)));
            return false;
        }
        names.insert(name, index);
        m_firstPlaces[&names].insert(name, place);
        return true;
    }

    // A name referring to an entry of an earlier list.
    std::optional<int> reference(const Json& value, const QString& place, const QHash<QString, int>& names,
                                 int maxLength, const QString& what) {
        const auto name = text(value, place, maxLength);
        if (!name)
            return std::nullopt;
        const auto it = names.constFind(*name);
        if (it == names.constEnd()) {
            problem(place, QStringLiteral("%1 %2 não consta no arquivo").arg(what, quoted(*name)));
            return std::nullopt;
        }
        return *it;
    }

    std::optional<int> reference(const Json& object, const QString& place, const char* key,
                                 const QHash<QString, int>& names, int maxLength, const QString& what) {
        const Json* value = field(object, place, key, true);
        std::optional<int> result;
        if (value)
            result = reference(*value, member(place, key), names, maxLength, what);
        return result;
    }

    void readCourses(const Json& root) {
        const Json* courses = list(root, QString(), "courses", true);
        if (!courses)
            return;
        for (size_t i = 0; i < courses->size(); ++i) {
            const QString place = element(QStringLiteral("courses"), i);
            const Json& entry = (*courses)[i];
            if (!checkKeys(entry, place, {"name", "abbreviation"}))
                continue;
            const auto name = text(entry, place, "name", kCourseNameLength, true);
            std::optional<QString> abbreviation = QString();
            if (field(entry, place, "abbreviation", false))
                abbreviation = text(entry, place, "abbreviation", kAbbreviationLength, false);
            if (!name || !abbreviation)
                continue;
            if (registerName(m_courses, *name, int(m_school.courses.size()), member(place, "name"))) {
                m_school.courses.append({*name, *abbreviation});
                m_entryPlaces[size_t(Part::Course)].append(place);
            }
        }
    }

    void readSubjects(const Json& root) {
        const Json* subjects = list(root, QString(), "subjects", true);
        if (!subjects)
            return;
        for (size_t i = 0; i < subjects->size(); ++i) {
            const QString place = element(QStringLiteral("subjects"), i);
            const Json& entry = (*subjects)[i];
            if (!checkKeys(entry, place, {"name", "abbreviation", "tied", "room_kind", "kept_off"}))
                continue;
            SchoolSubject subject;
            QStringList keptOffPlaces;
            readKeptOff(entry, place, subject, keptOffPlaces);
            const auto name = text(entry, place, "name", kSubjectNameLength, true);
            const auto abbreviation = text(entry, place, "abbreviation", kAbbreviationLength, true);
            if (const Json* tied = list(entry, place, "tied", false))
                subject.tied = slotDays(*tied, member(place, "tied"), std::nullopt, true);
            const auto kind = roomKind(entry, place);
            if (!name || !abbreviation || !kind)
                continue;
            subject.roomKind = *kind;
            subject.name = *name;
            subject.abbreviation = *abbreviation;
            if (registerName(m_subjects, *name, int(m_school.subjects.size()), member(place, "name"))) {
                m_school.subjects.append(subject);
                m_entryPlaces[size_t(Part::Subject)].append(place);
                m_keptOffPlaces.append(keptOffPlaces);
            }
        }
    }

    void readLessons(const Json& entry, const QString& place, SchoolTeacher& teacher) {
        const Json* lessons = field(entry, place, "lessons", true);
        if (!lessons)
            return;
        const QString lessonsPlace = member(place, "lessons");
        if (!lessons->is_object()) {
            problem(lessonsPlace, QStringLiteral("esperado um objeto com as aulas por turno"));
            return;
        }
        for (auto it = lessons->begin(); it != lessons->end(); ++it) {
            const QString shiftPlace = member(lessonsPlace, it.key());
            const auto shift = shiftIndex(names::key(fromJson(it.key())));
            if (!shift) {
                problem(shiftPlace, QStringLiteral("turno desconhecido; os turnos são ") + allShiftNames());
                continue;
            }
            if (const auto count = integer(it.value(), shiftPlace, 0, kMostLessons))
                teacher.lessons[size_t(*shift)] = *count;
        }
    }

    void readTeachers(const Json& root) {
        const Json* teachers = list(root, QString(), "teachers", true);
        if (!teachers)
            return;
        for (size_t i = 0; i < teachers->size(); ++i) {
            const QString place = element(QStringLiteral("teachers"), i);
            const Json& entry = (*teachers)[i];
            if (!checkKeys(entry, place,
                           {"name", "lessons", "subjects", "unavailable", "days", "undesirable", "rules"}))
                continue;
            SchoolTeacher teacher;
            const auto name = text(entry, place, "name", kTeacherNameLength, true);
            readLessons(entry, place, teacher);
            if (const Json* subjects = list(entry, place, "subjects", false)) {
                QSet<int> taught;
                for (size_t s = 0; s < subjects->size(); ++s) {
                    const QString subjectPlace = element(member(place, "subjects"), s);
                    const auto subject = reference((*subjects)[s], subjectPlace, m_subjects, kSubjectNameLength,
                                                   QStringLiteral("disciplina"));
                    if (!subject)
                        continue;
                    if (taught.contains(*subject)) {
                        problem(subjectPlace, QStringLiteral("%1 consta duas vezes para o professor")
                                                  .arg(quoted(m_school.subjects[*subject].name)));
                        continue;
                    }
                    taught.insert(*subject);
                    teacher.subjects.append(*subject);
                }
            }
            if (const Json* unavailable = list(entry, place, "unavailable", false))
                teacher.unavailable = slotDays(*unavailable, member(place, "unavailable"), std::nullopt);
            readDays(entry, place, teacher);
            readOwnRules(entry, place, teacher);
            if (const Json* undesirable = list(entry, place, "undesirable", false))
                teacher.undesirable = slotDays(*undesirable, member(place, "undesirable"), std::nullopt);
            if (!name)
                continue;
            teacher.name = *name;
            if (registerName(m_teachers, *name, int(m_school.teachers.size()), member(place, "name"))) {
                m_school.teachers.append(teacher);
                m_entryPlaces[size_t(Part::Teacher)].append(place);
            }
        }
    }

    static QString seriesKey(int course, const QString& name) {
        return QString::number(course) + QLatin1Char('\n') + name;
    }

    void readLoad(const Json& entry, const QString& place, QList<SchoolLoad>& loads) {
        if (!checkKeys(entry, place, {"subject", "lessons", "teacher", "doubles", "room_kind", "room"}))
            return;
        const auto kind = roomKind(entry, place);
        std::optional<int> room = -1;
        if (const Json* roomValue = field(entry, place, "room", false))
            room = reference(*roomValue, member(place, "room"), m_rooms, kRoomNameLength, QStringLiteral("sala"));
        const auto subject =
            reference(entry, place, "subject", m_subjects, kSubjectNameLength, QStringLiteral("disciplina"));
        const auto lessons = present(entry, place, "lessons", true,
                                     [&](const Json& v, const QString& p) { return integer(v, p, 1, kMostLessons); });
        std::optional<int> teacher = -1;
        if (const Json* teacherValue = field(entry, place, "teacher", false)) {
            teacher = reference(*teacherValue, member(place, "teacher"), m_teachers, kTeacherNameLength,
                                QStringLiteral("professor"));
        }
        std::optional<int> doubles = 0;
        if (const Json* doublesValue = field(entry, place, "doubles", false))
            doubles = integer(*doublesValue, member(place, "doubles"), 0, kMostLessons / 2);
        if (!subject || !lessons || !teacher || !doubles || !kind || !room)
            return;
        loads.append({*subject, *lessons, *teacher, *doubles, *kind, *room});
        m_loadPlaces.append(place);
    }

    void readSeries(const Json& root) {
        const Json* seriesList = list(root, QString(), "series", true);
        if (!seriesList)
            return;
        for (size_t i = 0; i < seriesList->size(); ++i) {
            const QString place = element(QStringLiteral("series"), i);
            const Json& entry = (*seriesList)[i];
            if (!checkKeys(entry, place, {"name", "course", "shift", "slots", "loads"}))
                continue;
            SchoolSeries series;
            const auto name = text(entry, place, "name", kSeriesNameLength, true);
            const auto course =
                reference(entry, place, "course", m_courses, kCourseNameLength, QStringLiteral("curso"));
            const auto shift = present(entry, place, "shift", true,
                                       [&](const Json& v, const QString& p) { return listedShift(v, p); });
            if (shift)
                series.shift = *shift;
            if (shift) {
                if (const Json* slotList = list(entry, place, "slots", false)) {
                    series.marked = slotDays(*slotList, member(place, "slots"), *shift);
                } else {
                    const SchoolShift& schoolShift = m_school.shifts[size_t(*shift)];
                    for (int slot = 0; slot < schoolShift.timeSlots.size(); ++slot) {
                        for (int day = 0; day < kDayCount; ++day) {
                            if (schoolShift.days[size_t(day)])
                                series.marked.append({*shift, slot, day});
                        }
                    }
                }
            }
            m_loadPlaces.clear();
            if (const Json* loads = list(entry, place, "loads", true)) {
                for (size_t l = 0; l < loads->size(); ++l)
                    readLoad((*loads)[l], element(member(place, "loads"), l), series.loads);
            }
            if (!name || !course || !shift)
                continue;
            series.name = *name;
            series.course = *course;
            if (registerName(m_series, seriesKey(*course, *name), int(m_school.series.size()), member(place, "name"))) {
                m_school.series.append(series);
                m_entryPlaces[size_t(Part::Series)].append(place);
                m_seriesLoadPlaces.append(m_loadPlaces);
            }
        }
    }

    // Several classes may share a series, each with its own name and, when it lists them, its own teachers of the
    // series' loads ("teachers": subject and teacher; a load not listed keeps the teacher the series names).
    void readClasses(const Json& root) {
        const Json* classes = list(root, QString(), "classes", true);
        if (!classes)
            return;
        QHash<QString, size_t> classByName; // by series and name
        for (size_t i = 0; i < classes->size(); ++i) {
            const QString place = element(QStringLiteral("classes"), i);
            const Json& entry = (*classes)[i];
            if (!checkKeys(entry, place, {"name", "course", "series", "teachers", "room"}))
                continue;
            std::optional<int> room = -1;
            if (const Json* roomValue = field(entry, place, "room", false))
                room = reference(*roomValue, member(place, "room"), m_rooms, kRoomNameLength, QStringLiteral("sala"));
            if (!room)
                continue;
            const auto name = text(entry, place, "name", kClassNameLength, true);
            const auto course =
                reference(entry, place, "course", m_courses, kCourseNameLength, QStringLiteral("curso"));
            const QString seriesPlace = member(place, "series");
            const auto seriesName = text(entry, place, "series", kSeriesNameLength, true);
            if (!name || !course || !seriesName)
                continue;
            const auto found = m_series.constFind(seriesKey(*course, *seriesName));
            if (found == m_series.constEnd()) {
                problem(seriesPlace, QStringLiteral("série desconhecida %1 do curso %2")
                                         .arg(quoted(*seriesName), quoted(m_school.courses[*course].name)));
                continue;
            }
            const SchoolSeries& series = m_school.series[*found];
            if (series.loads.isEmpty()) {
                problem(seriesPlace,
                        QStringLiteral("a série %1 não tem cargas de disciplinas").arg(quoted(series.name)));
                continue;
            }
            // One name once in a series, shift, period and year.
            const QString key = QString::number(*found) + QLatin1Char('\n') + *name;
            if (classByName.contains(key)) {
                problem(place, QStringLiteral("turma repetida: %1 já é a turma %2 da série %3 (%4, %5) "
                                              "no período %6 de %7")
                                   .arg(element(QStringLiteral("classes"), classByName.value(key)), quoted(*name),
                                        quoted(series.name), m_school.courses[*course].name, shiftName(series.shift),
                                        QString::number(m_school.period), QString::number(m_school.year)));
                continue;
            }
            classByName.insert(key, i);
            SchoolClass schoolClass{*name, *found, {}};
            schoolClass.room = *room;
            QHash<int, QString> teacherPlaces;
            if (const Json* teachers = list(entry, place, "teachers", false))
                readClassTeachers(*teachers, member(place, "teachers"), series, schoolClass, teacherPlaces);
            m_school.classes.append(schoolClass);
            m_entryPlaces[size_t(Part::Class)].append(place);
            m_classTeacherPlaces.append(teacherPlaces);
        }
    }

    void readClassTeachers(const Json& teachers, const QString& place, const SchoolSeries& series,
                           SchoolClass& schoolClass, QHash<int, QString>& teacherPlaces) {
        for (const SchoolLoad& load : series.loads)
            schoolClass.teachers.append(load.teacher);
        for (size_t t = 0; t < teachers.size(); ++t) {
            const QString itemPlace = element(place, t);
            const Json& item = teachers[t];
            if (!checkKeys(item, itemPlace, {"subject", "teacher"}))
                continue;
            const auto subject =
                reference(item, itemPlace, "subject", m_subjects, kSubjectNameLength, QStringLiteral("disciplina"));
            std::optional<int> teacher = -1;
            if (const Json* teacherValue = field(item, itemPlace, "teacher", false))
                teacher = reference(*teacherValue, member(itemPlace, "teacher"), m_teachers, kTeacherNameLength,
                                    QStringLiteral("professor"));
            if (!subject || !teacher)
                continue;
            int load = -1;
            for (int l = 0; l < series.loads.size(); ++l) {
                if (series.loads[l].subject == *subject)
                    load = l;
            }
            if (load < 0) {
                problem(member(itemPlace, "subject"),
                        QStringLiteral("a série %1 não tem a disciplina %2")
                            .arg(quoted(series.name), quoted(m_school.subjects[*subject].name)));
                continue;
            }
            if (teacherPlaces.contains(load)) {
                problem(
                    itemPlace,
                    QStringLiteral("%1 já tem professor nesta turma").arg(quoted(m_school.subjects[*subject].name)));
                continue;
            }
            teacherPlaces.insert(load, member(itemPlace, "teacher"));
            schoolClass.teachers[load] = *teacher;
        }
    }

    // "room_kind" of a subject or a load: empty when absent; that some room has it is a rule of the school
    // (SchoolChecks).
    std::optional<QString> roomKind(const Json& entry, const QString& place) {
        const Json* value = field(entry, place, "room_kind", false);
        if (!value)
            return QString();
        return text(*value, member(place, "room_kind"), kRoomKindLength);
    }

    // "rooms": [{"name", "kind", "capacity" (1 when absent), "unavailable"}], optional.
    void readRooms(const Json& root) {
        const Json* rooms = list(root, QString(), "rooms", false);
        if (!rooms)
            return;
        for (size_t i = 0; i < rooms->size(); ++i) {
            const QString place = element(QStringLiteral("rooms"), i);
            const Json& entry = (*rooms)[i];
            if (!checkKeys(entry, place, {"name", "kind", "capacity", "unavailable"}))
                continue;
            SchoolRoom room;
            const auto name = text(entry, place, "name", kRoomNameLength, true);
            const auto kind = text(entry, place, "kind", kRoomKindLength, true);
            std::optional<int> capacity = 1;
            if (const Json* value = field(entry, place, "capacity", false))
                capacity = integer(*value, member(place, "capacity"), 1, kMostLessons);
            if (const Json* unavailable = list(entry, place, "unavailable", false))
                room.unavailable = slotDays(*unavailable, member(place, "unavailable"), std::nullopt);
            if (!name || !kind || !capacity)
                continue;
            room.name = *name;
            room.kind = *kind;
            room.capacity = *capacity;
            if (registerName(m_rooms, *name, int(m_school.rooms.size()), member(place, "name"))) {
                m_school.rooms.append(room);
                m_entryPlaces[size_t(Part::Room)].append(place);
            }
        }
    }

    // "meetings": [{"name", "course" or "teachers" (neither: every teacher), "slots", "needed"}], optional.
    void readMeetings(const Json& root) {
        const Json* meetings = list(root, QString(), "meetings", false);
        if (!meetings)
            return;
        QHash<QString, int> names;
        for (size_t i = 0; i < meetings->size(); ++i) {
            const QString place = element(QStringLiteral("meetings"), i);
            const Json& entry = (*meetings)[i];
            if (!checkKeys(entry, place, {"name", "course", "teachers", "slots", "needed"}))
                continue;
            SchoolMeeting meeting;
            bool sound = true;
            const auto name = text(entry, place, "name", length::kMeetingName, true);
            if (entry.contains("course") && entry.contains("teachers")) {
                problem(place, QStringLiteral("uma reunião tem \"course\" (os professores de um curso) ou "
                                              "\"teachers\" (professores escolhidos), não os dois"));
                sound = false;
            }
            if (entry.contains("course")) {
                const auto course =
                    reference(entry, place, "course", m_courses, kCourseNameLength, QStringLiteral("curso"));
                sound = sound && course.has_value();
                meeting.course = course.value_or(-1);
            }
            if (const Json* teachers = list(entry, place, "teachers", false)) {
                if (teachers->empty()) {
                    problem(member(place, "teachers"), QStringLiteral("escolha pelo menos um professor"));
                    sound = false;
                }
                for (size_t t = 0; t < teachers->size(); ++t) {
                    const QString teacherPlace = element(member(place, "teachers"), t);
                    const auto teacher = reference((*teachers)[t], teacherPlace, m_teachers, kTeacherNameLength,
                                                   QStringLiteral("professor"));
                    if (!teacher) {
                        sound = false;
                    } else if (meeting.teachers.contains(*teacher)) {
                        problem(teacherPlace, QStringLiteral("%1 consta duas vezes na reunião")
                                                  .arg(quoted(m_school.teachers[*teacher].name)));
                        sound = false;
                    } else {
                        meeting.teachers.append(*teacher);
                    }
                }
            }
            if (const Json* marked = list(entry, place, "slots", true)) {
                meeting.marked = slotDays(*marked, member(place, "slots"), std::nullopt);
                if (meeting.marked.isEmpty()) {
                    problem(member(place, "slots"), QStringLiteral("marque pelo menos um horário da reunião"));
                    sound = false;
                }
            } else {
                sound = false;
            }
            if (const Json* value = field(entry, place, "needed", false)) {
                const auto needed = integer(*value, member(place, "needed"), 1, 20);
                if (!needed) {
                    sound = false;
                } else if (*needed > int(meeting.marked.size()) && !meeting.marked.isEmpty()) {
                    problem(member(place, "needed"),
                            QStringLiteral("a reunião precisa de %1 horários, mas \"slots\" tem só %2")
                                .arg(*needed)
                                .arg(meeting.marked.size()));
                    sound = false;
                } else {
                    meeting.needed = *needed;
                }
            }
            if (!name || !sound)
                continue;
            meeting.name = *name;
            if (registerName(names, *name, int(m_school.meetings.size()), member(place, "name"))) {
                m_school.meetings.append(meeting);
                m_entryPlaces[size_t(Part::Meeting)].append(place);
            }
        }
    }

    SchoolFileOptions m_options;
    School m_school;
    QList<SchoolFileProblem> m_problems;
    std::array<QHash<QString, int>, kShiftCount> m_slotIndex;
    std::array<QString, kShiftCount> m_shiftPlaces;
    QHash<QString, int> m_courses;
    QHash<QString, int> m_subjects;
    QHash<QString, int> m_teachers;
    QHash<QString, int> m_series; // by course and name
    QHash<QString, int> m_rooms;
    QHash<const QHash<QString, int>*, QHash<QString, QString>> m_firstPlaces;
    std::array<QStringList, 9> m_entryPlaces;          // by Part: where the file has each entry of m_school's lists
    std::array<QStringList, kShiftCount> m_slotPlaces; // each slot of a shift, in start order
    QStringList m_loadPlaces;                          // each load of the series being read
    QList<QStringList> m_seriesLoadPlaces;             // per series of m_school
    QList<QHash<int, QString>> m_classTeacherPlaces;   // per class of m_school: load to the place of its own teacher
    QList<QStringList> m_keptOffPlaces;                // per subject of m_school: each slot of its kept_off
};

} // namespace

SchoolFileReader::Result SchoolFileReader::read(const QByteArray& json, const SchoolFileOptions& options) {
    return Reader(options).run(json);
}

SchoolFileReader::Result readSchoolDocument(const nlohmann::json& root, const SchoolFileOptions& options) {
    return Reader(options).read(root);
}

} // namespace db
