#include "schoolfile/SchoolSheets.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include <QHash>
#include <QRegularExpression>

#include "schoolfile/Names.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/SchoolDocument.hpp"

namespace db {
namespace {

using Json = nlohmann::json;
using sheets::Row;
using sheets::Sheet;

enum class Kind { Text, Integer, Flag, Clock };

struct Column {
    const char* header;
    Kind kind = Kind::Text;
};

struct Layout {
    const char* name;
    bool required;
    std::vector<Column> columns;
};

// The sheets in the order they are written. A field added to a registry is one more column here.
const char* const kSchool = "Escola";
const char* const kShifts = "Turnos";
const char* const kSlots = "Horários";
const char* const kCourses = "Cursos";
const char* const kSubjects = "Disciplinas";
const char* const kTied = "Disciplinas vinculadas";
const char* const kTeachers = "Professores";
const char* const kTaught = "Professores disciplinas";
const char* const kUnavailable = "Indisponibilidades";
const char* const kUndesirable = "Horários indesejáveis";
const char* const kSeries = "Séries";
const char* const kMarked = "Horários das séries";
const char* const kLoads = "Cargas";
const char* const kClasses = "Turmas";
const char* const kClassTeachers = "Professores das turmas";
const char* const kRules = "Regras";
const char* const kTeacherRules = "Regras dos professores";
const char* const kKeptOff = "Lugar das disciplinas";
const char* const kRooms = "Salas";
const char* const kRoomsUnavailable = "Indisponibilidades das salas";
const char* const kMeetings = "Reuniões";
const char* const kMeetingSlots = "Horários das reuniões";
const char* const kMeetingTeachers = "Professores das reuniões";

// The room columns of other sheets, written only for a school that has rooms.
const char* const kRoomKindHeader = "Tipo de sala";
const char* const kRoomHeader = "Sala";
const char* const kOwnRoomHeader = "Sala própria";

// The headers of the rules' weights in the sheet Escola, by generation::RuleKind.
const char* const kRuleWeightHeaders[generation::kRuleKinds] = {
    "Peso aulas por dia", "Peso aulas seguidas", "Peso mínimo de aulas no dia", "Peso descanso entre jornadas",
    "Peso lugar da disciplina"};

const char* const kDayHeaders[kDayCount] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
const char* const kLessonHeaders[kShiftCount] = {"Aulas matutino", "Aulas vespertino", "Aulas noturno"};

const std::vector<Layout>& layouts() {
    static const std::vector<Layout> all = {
        {kSchool,
         false,
         {{"Período", Kind::Integer},
          {"Ano", Kind::Integer},
          {"Peso janelas", Kind::Integer},
          {"Peso dias", Kind::Integer},
          {"Peso duplas", Kind::Integer},
          {"Peso indesejáveis", Kind::Integer},
          {"Dupla atravessa o intervalo", Kind::Flag},
          {"Peso aulas por dia", Kind::Integer},
          {"Peso aulas seguidas", Kind::Integer},
          {"Peso mínimo de aulas no dia", Kind::Integer},
          {"Peso descanso entre jornadas", Kind::Integer},
          {"Peso lugar da disciplina", Kind::Integer}}},
        {kShifts,
         true,
         {{"Turno"},
          {kDayHeaders[0], Kind::Flag},
          {kDayHeaders[1], Kind::Flag},
          {kDayHeaders[2], Kind::Flag},
          {kDayHeaders[3], Kind::Flag},
          {kDayHeaders[4], Kind::Flag},
          {kDayHeaders[5], Kind::Flag},
          {kDayHeaders[6], Kind::Flag}}},
        {kSlots, true, {{"Turno"}, {"Início", Kind::Clock}, {"Fim", Kind::Clock}}},
        {kRooms, false, {{"Sala"}, {"Tipo"}, {"Capacidade", Kind::Integer}}},
        {kRoomsUnavailable, false, {{"Sala"}, {"Turno"}, {"Dia"}, {"Horário"}}},
        {kCourses, true, {{"Curso"}, {"Sigla"}}},
        {kSubjects, true, {{"Disciplina"}, {"Sigla"}, {kRoomKindHeader}}},
        {kTied, false, {{"Disciplina"}, {"Turno"}, {"Dia"}, {"Horário"}}},
        {kTeachers,
         true,
         {{"Professor"},
          {kLessonHeaders[0], Kind::Integer},
          {kLessonHeaders[1], Kind::Integer},
          {kLessonHeaders[2], Kind::Integer},
          {"Dias mínimos", Kind::Integer},
          {"Dias máximos", Kind::Integer}}},
        {kTaught, false, {{"Professor"}, {"Disciplina"}}},
        {kUnavailable, false, {{"Professor"}, {"Turno"}, {"Dia"}, {"Horário"}}},
        {kUndesirable, false, {{"Professor"}, {"Turno"}, {"Dia"}, {"Horário"}}},
        {kSeries, true, {{"Curso"}, {"Série"}, {"Turno"}}},
        {kMarked, false, {{"Curso"}, {"Série"}, {"Dia"}, {"Horário"}}},
        {kLoads,
         true,
         {{"Curso"},
          {"Série"},
          {"Disciplina"},
          {"Aulas", Kind::Integer},
          {"Professor"},
          {"Aulas duplas", Kind::Integer},
          {kRoomKindHeader},
          {kRoomHeader}}},
        {kClasses, true, {{"Curso"}, {"Série"}, {"Turma"}, {kOwnRoomHeader}}},
        {kClassTeachers, false, {{"Curso"}, {"Série"}, {"Turma"}, {"Disciplina"}, {"Professor"}}},
        {kRules, false, {{"Regra"}, {"Exigência", Kind::Flag}, {"Valor", Kind::Integer}}},
        {kTeacherRules, false, {{"Professor"}, {"Regra"}, {"Valor", Kind::Integer}}},
        {kKeptOff, false, {{"Disciplina"}, {"Turno"}, {"Posição", Kind::Integer}}},
        {kMeetings, false, {{"Reunião"}, {"Curso"}, {"Horários necessários", Kind::Integer}}},
        {kMeetingSlots, false, {{"Reunião"}, {"Turno"}, {"Dia"}, {"Horário"}}},
        {kMeetingTeachers, false, {{"Reunião"}, {"Professor"}}},
    };
    return all;
}

const Layout& layout(const char* name) {
    for (const Layout& entry : layouts()) {
        if (qstrcmp(entry.name, name) == 0)
            return entry;
    }
    qFatal("no sheet %s", name);
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// The form in which headers, sheet names, days and yes/no cells are compared: the name's key without accents.
QString folded(const QString& text) {
    const QString decomposed = names::key(text).normalized(QString::NormalizationForm_D);
    QString result;
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            result += c;
    }
    return result;
}

// ---- writing ----

Sheet emptySheet(const char* name) {
    Sheet sheet;
    sheet.name = utf8(name);
    QStringList headers;
    for (const Column& column : layout(name).columns) {
        headers << utf8(column.header);
        sheet.numeric << (column.kind == Kind::Integer);
    }
    sheet.rows.append({1, headers});
    return sheet;
}

void add(Sheet& sheet, const QStringList& cells) {
    sheet.rows.append({int(sheet.rows.size()) + 1, cells});
}

QString dayName(int day) {
    return utf8(kDayHeaders[day]);
}

QString slotText(const School& school, const SlotDay& cell) {
    return school.shifts[size_t(cell.shift)].timeSlots[cell.slot].text();
}

QString number(std::optional<int> value) {
    return value ? QString::number(*value) : QString();
}

QString roomName(const School& school, int room) {
    return room >= 0 ? school.rooms[room].name : QString();
}

// Takes a column out of a sheet written with every column of its layout.
void dropColumn(Sheet& sheet, const char* header) {
    const qsizetype column = sheet.rows[0].cells.indexOf(utf8(header));
    for (sheets::Row& row : sheet.rows) {
        if (column < row.cells.size())
            row.cells.removeAt(column);
    }
    sheet.numeric.removeAt(column);
}

void addCells(Sheet& sheet, const School& school, const QString& owner, const QList<SlotDay>& cells) {
    for (const SlotDay& cell : cells)
        add(sheet, {owner, shiftName(cell.shift), dayName(cell.day), slotText(school, cell)});
}

// ---- reading ----

struct Place {
    QString sheet;
    int row = 0;
    int column = -1; // the whole row
    QString header;

    QString text() const {
        if (row == 0)
            return QStringLiteral("planilha %1").arg(sheet);
        if (column < 0 && !header.isEmpty())
            return QStringLiteral("planilha %1, linha %2, coluna %3 (ausente na planilha)")
                .arg(sheet)
                .arg(row)
                .arg(header);
        if (column < 0)
            return QStringLiteral("planilha %1, linha %2").arg(sheet).arg(row);
        return QStringLiteral("planilha %1, linha %2, coluna %3 (%4)")
            .arg(sheet)
            .arg(row)
            .arg(sheets::columnName(column), header);
    }
};

struct Cell {
    QString text; // trimmed
    Place place;
};

// A data row of a sheet, its cells by header.
struct Record {
    int row = 0;
    QString sheet;
    QHash<QString, Cell> cells;

    const Cell& operator[](const char* header) const { return cells.find(utf8(header)).value(); }
    Place place() const { return {sheet, row, -1, {}}; }
};

class Reader {
public:
    explicit Reader(const SchoolFileOptions& options)
        : m_options(options) {}

    SchoolFileReader::Result run(const QList<Sheet>& given) {
        readStructure(given);
        if (m_problems.isEmpty())
            build();
        SchoolFileReader::Result result;
        if (!m_problems.isEmpty()) {
            result.problems = m_problems;
            return result;
        }
        result = readSchoolDocument(m_json, m_options);
        for (SchoolFileProblem& problem : result.problems) {
            problem.place = placeOf(problem.place);
            problem.message = withPlaces(problem.message);
        }
        return result;
    }

private:
    void problem(const Place& place, const QString& message) { m_problems.append({place.text(), message}); }

    // Finds each known sheet and its columns by their headers; everything else is refused, not dropped.
    void readStructure(const QList<Sheet>& given) {
        QHash<QString, const Layout*> known;
        QStringList names;
        for (const Layout& entry : layouts()) {
            known.insert(folded(utf8(entry.name)), &entry);
            names << utf8(entry.name);
        }
        QHash<const Layout*, const Sheet*> found;
        for (const Sheet& sheet : given) {
            const Layout* entry = known.value(folded(sheet.name));
            if (!entry) {
                bool empty = true;
                for (const Row& row : sheet.rows)
                    empty = empty && row.cells.join(QString()).trimmed().isEmpty();
                if (!empty)
                    problem({sheet.name, 0}, QStringLiteral("planilha desconhecida; as planilhas de uma escola são ") +
                                                 names.join(QStringLiteral(", ")));
                continue;
            }
            found.insert(entry, &sheet);
        }
        for (const Layout& entry : layouts()) {
            const Sheet* sheet = found.value(&entry);
            if (!sheet) {
                if (entry.required)
                    problem({utf8(entry.name), 0},
                            QStringLiteral("ausente; uma escola tem as planilhas ") + names.join(QStringLiteral(", ")));
                continue;
            }
            readSheet(entry, *sheet);
        }
    }

    void readSheet(const Layout& entry, const Sheet& sheet) {
        QList<Record>& records = m_records[utf8(entry.name)];
        int header = -1;
        std::vector<const Column*> columnOf;
        for (const Row& row : sheet.rows) {
            if (row.cells.join(QString()).trimmed().isEmpty())
                continue;
            if (header < 0) {
                header = row.number;
                columnOf = headers(entry, sheet.name, row);
                continue;
            }
            Record record{row.number, sheet.name, {}};
            for (int c = 0; c < row.cells.size(); ++c) {
                const QString text = row.cells[c].trimmed();
                if (c < int(columnOf.size()) && columnOf[size_t(c)]) {
                    record.cells.insert(utf8(columnOf[size_t(c)]->header),
                                        {text, {sheet.name, row.number, c, utf8(columnOf[size_t(c)]->header)}});
                } else if (!text.isEmpty()) {
                    problem({sheet.name, row.number, c, QStringLiteral("sem cabeçalho")},
                            QStringLiteral("célula preenchida em uma coluna sem cabeçalho; apague-a ou dê à coluna "
                                           "um dos cabeçalhos da planilha"));
                }
            }
            // Columns the sheet lacks are empty cells, placed under the header row's end.
            for (const Column& column : entry.columns) {
                const QString name = utf8(column.header);
                if (!record.cells.contains(name))
                    record.cells.insert(name, {QString(), {sheet.name, row.number, -1, name}});
            }
            records.append(record);
        }
    }

    std::vector<const Column*> headers(const Layout& entry, const QString& sheet, const Row& row) {
        std::vector<const Column*> columnOf(size_t(row.cells.size()), nullptr);
        QStringList expected;
        for (const Column& column : entry.columns)
            expected << utf8(column.header);
        QSet<const Column*> seen;
        for (int c = 0; c < row.cells.size(); ++c) {
            const QString text = row.cells[c].trimmed();
            if (text.isEmpty())
                continue;
            const Place place{sheet, row.number, c, text};
            const Column* match = nullptr;
            for (const Column& column : entry.columns) {
                if (folded(utf8(column.header)) == folded(text))
                    match = &column;
            }
            if (!match) {
                problem(place, QStringLiteral("cabeçalho desconhecido; as colunas desta planilha são ") +
                                   expected.join(QStringLiteral(", ")));
            } else if (seen.contains(match)) {
                problem(place, QStringLiteral("a coluna %1 aparece duas vezes").arg(utf8(match->header)));
            } else {
                seen.insert(match);
                columnOf[size_t(c)] = match;
            }
        }
        return columnOf;
    }

    // ---- cells ----

    void map(const QString& path, const Place& place) { m_places.insert(path, place); }

    // A text cell given to the school-file rules as it is: an empty required one is refused there.
    Json text(const Cell& cell, const QString& path) {
        map(path, cell.place);
        return cell.text.toStdString();
    }

    std::optional<int> integer(const Cell& cell) {
        if (cell.text.isEmpty())
            return std::nullopt;
        bool ok = false;
        QString written = cell.text;
        written.replace(QLatin1Char(','), QLatin1Char('.'));
        const double value = written.toDouble(&ok);
        if (!ok || !std::isfinite(value) || std::floor(value) != value || std::abs(value) > 1e9) {
            problem(
                cell.place,
                QStringLiteral("%1 não é um número inteiro; escreva só algarismos, como 5").arg(quotedText(cell.text)));
            return std::nullopt;
        }
        return int(value);
    }

    std::optional<bool> flag(const Cell& cell) {
        static const QStringList yes = {QStringLiteral("S"), QStringLiteral("SIM"),        QStringLiteral("X"),
                                        QStringLiteral("1"), QStringLiteral("VERDADEIRO"), QStringLiteral("TRUE")};
        static const QStringList no = {QString(),           QStringLiteral("N"),     QStringLiteral("NAO"),
                                       QStringLiteral("0"), QStringLiteral("FALSO"), QStringLiteral("FALSE")};
        const QString value = folded(cell.text);
        if (yes.contains(value))
            return true;
        if (no.contains(value))
            return false;
        problem(cell.place, QStringLiteral("%1 não é sim nem não; escreva S ou N").arg(quotedText(cell.text)));
        return std::nullopt;
    }

    // A time of day: "07:30", "7:30:00", or the fraction of a day a spreadsheet keeps for a cell typed as a time.
    std::optional<QString> clock(const Cell& cell) {
        static const QRegularExpression written(QStringLiteral("^([0-9]{1,2}):([0-9]{2})(:([0-9]{2}))?$"));
        int minutes = -1;
        const auto match = written.match(cell.text);
        bool ok = false;
        QString decimal = cell.text;
        const double fraction = decimal.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (match.hasMatch() && match.captured(1).toInt() < 24 && match.captured(2).toInt() < 60)
            minutes = match.captured(1).toInt() * 60 + match.captured(2).toInt();
        else if (ok && fraction >= 0 && fraction < 1)
            minutes = int(std::lround(fraction * 24 * 60)) % (24 * 60);
        if (minutes < 0) {
            problem(cell.place,
                    cell.text.isEmpty()
                        ? QStringLiteral("vazia; escreva a hora como 07:30")
                        : QStringLiteral("%1 não é uma hora do dia; escreva-a como 07:30").arg(quotedText(cell.text)));
            return std::nullopt;
        }
        return QStringLiteral("%1:%2")
            .arg(minutes / 60, 2, 10, QLatin1Char('0'))
            .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    }

    // A weekday as the school file names it; an unknown one is given as it is and refused there.
    Json day(const Cell& cell, const QString& path) {
        map(path, cell.place);
        for (int d = 0; d < kDayCount; ++d) {
            if (folded(cell.text) == folded(utf8(kDayHeaders[d])) || folded(cell.text) == dayColumn(d))
                return dayColumn(d).toStdString();
        }
        return cell.text.toStdString();
    }

    static QString quotedText(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

    // The row of an earlier sheet a reference names (the shift of a slot, the teacher of an unavailable slot).
    std::optional<int> owner(const QHash<QString, int>& rows, const QString& key, const Cell& cell, const char* sheet,
                             const char* what) {
        const auto it = rows.constFind(key);
        if (it != rows.constEnd())
            return *it;
        if (!cell.text.isEmpty())
            problem(
                cell.place,
                QStringLiteral("%1 %2 não consta na planilha %3").arg(utf8(what), quotedText(cell.text), utf8(sheet)));
        else
            problem(
                cell.place,
                QStringLiteral("vazia; diga a que %1 da planilha %2 a linha se refere").arg(utf8(what), utf8(sheet)));
        return std::nullopt;
    }

    static QString seriesKey(const Record& record) {
        return names::key(record["Curso"].text) + QLatin1Char('\n') + names::key(record["Série"].text);
    }

    // A slot-day of a grid sheet ("Turno" when the sheet has one, "Dia", "Horário").
    Json slotDay(const Record& record, const QString& path, bool withShift) {
        Json cell = Json::object();
        if (withShift)
            cell["shift"] = text(record["Turno"], path + QStringLiteral(".shift"));
        cell["day"] = day(record["Dia"], path + QStringLiteral(".day"));
        cell["slot"] = text(record["Horário"], path + QStringLiteral(".slot"));
        map(path, record.place());
        return cell;
    }

    // ---- the school ----

    void build() {
        buildSchool();
        buildShifts();
        buildRooms();
        buildCourses();
        buildSubjects();
        buildTeachers();
        buildSeries();
        buildClasses();
        buildRules();
        buildMeetings();
    }

    void buildSchool() {
        const QList<Record>& rows = m_records[utf8(kSchool)];
        if (rows.isEmpty())
            return;
        for (int extra = 1; extra < rows.size(); ++extra)
            problem(rows[extra].place(), QStringLiteral("a planilha Escola tem uma só linha, abaixo dos cabeçalhos"));
        const Record& row = rows.first();
        const std::pair<const char*, const char*> fields[] = {{"Período", "period"}, {"Ano", "year"}};
        for (const auto& [header, key] : fields) {
            if (const auto value = integer(row[header])) {
                m_json[key] = *value;
                map(utf8(key), row[header].place);
            }
        }
        const std::pair<const char*, const char*> weights[] = {{"Peso janelas", "gaps"},
                                                               {"Peso dias", "days"},
                                                               {"Peso duplas", "doubles"},
                                                               {"Peso indesejáveis", "undesirable"}};
        for (const auto& [header, key] : weights) {
            if (const auto value = integer(row[header])) {
                m_json["weights"][key] = *value;
                map(QStringLiteral("weights.") + utf8(key), row[header].place);
            }
        }
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            const char* header = kRuleWeightHeaders[size_t(kind)];
            if (const auto value = integer(row[header])) {
                m_json["weights"][ruleFileKey(kind)] = *value;
                map(QStringLiteral("weights.") + utf8(ruleFileKey(kind)), row[header].place);
            }
        }
        if (const auto across = flag(row["Dupla atravessa o intervalo"]); across && *across) {
            m_json["weights"]["doubleAcrossBreak"] = true;
            map(QStringLiteral("weights.doubleAcrossBreak"), row["Dupla atravessa o intervalo"].place);
        }
    }

    void buildShifts() {
        Json shifts = Json::array();
        QHash<QString, int> shiftRows;
        const QList<Record>& rows = m_records[utf8(kShifts)];
        for (int i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const QString path = QStringLiteral("shifts[%1]").arg(i);
            map(path, row.place());
            Json days = Json::array();
            for (int d = 0; d < kDayCount; ++d) {
                if (flag(row[kDayHeaders[d]]).value_or(false))
                    days.push_back(dayColumn(d).toStdString());
            }
            map(path + QStringLiteral(".days"), row[kDayHeaders[1]].place);
            shifts.push_back({{"name", text(row["Turno"], path + QStringLiteral(".name"))},
                              {"days", days},
                              {"slots", Json::array()}});
            shiftRows.insert(names::key(row["Turno"].text), i);
        }
        for (const Record& row : m_records[utf8(kSlots)]) {
            const auto shift = owner(shiftRows, names::key(row["Turno"].text), row["Turno"], kShifts, "turno");
            const auto start = clock(row["Início"]);
            const auto end = clock(row["Fim"]);
            if (!shift || !start || !end)
                continue;
            Json& slotList = shifts[size_t(*shift)]["slots"];
            map(QStringLiteral("shifts[%1].slots[%2]").arg(*shift).arg(slotList.size()), row["Início"].place);
            slotList.push_back((*start + QStringLiteral(" - ") + *end).toStdString());
        }
        m_json["shifts"] = shifts;
    }

    // A text cell that is a key of the school file only when filled.
    void optionalText(Json& entry, const char* key, const Cell& cell, const QString& path) {
        if (!cell.text.isEmpty())
            entry[key] = text(cell, path + QLatin1Char('.') + utf8(key));
    }

    // The sheets Salas (a room, its kind and capacity) and Indisponibilidades das salas (its unavailable slots).
    void buildRooms() {
        const QList<Record>& rows = m_records[utf8(kRooms)];
        if (rows.isEmpty() && m_records[utf8(kRoomsUnavailable)].isEmpty())
            return;
        Json rooms = Json::array();
        QHash<QString, int> roomRows;
        for (int i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const QString path = QStringLiteral("rooms[%1]").arg(i);
            map(path, row.place());
            Json entry = {{"name", text(row["Sala"], path + QStringLiteral(".name"))},
                          {"kind", text(row["Tipo"], path + QStringLiteral(".kind"))}};
            if (const auto capacity = integer(row["Capacidade"])) {
                entry["capacity"] = *capacity;
                map(path + QStringLiteral(".capacity"), row["Capacidade"].place);
            }
            rooms.push_back(entry);
            roomRows.insert(names::key(row["Sala"].text), i);
        }
        attach(kRoomsUnavailable, "Sala", roomRows, kRooms, "sala", [&](int room, const Record& row) {
            Json& cells = rooms[size_t(room)]["unavailable"];
            if (cells.is_null())
                cells = Json::array();
            cells.push_back(
                slotDay(row, QStringLiteral("rooms[%1].unavailable[%2]").arg(room).arg(cells.size()), true));
        });
        m_json["rooms"] = rooms;
    }

    // The sheets Reuniões (a meeting, the course whose teachers it gathers and how many of its slots it needs),
    // Horários das reuniões (its slots) and Professores das reuniões (its chosen teachers).
    void buildMeetings() {
        const QList<Record>& rows = m_records[utf8(kMeetings)];
        if (rows.isEmpty() && m_records[utf8(kMeetingSlots)].isEmpty() && m_records[utf8(kMeetingTeachers)].isEmpty())
            return;
        Json meetings = Json::array();
        QHash<QString, int> meetingRows;
        for (int i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const QString path = QStringLiteral("meetings[%1]").arg(i);
            map(path, row.place());
            map(path + QStringLiteral(".slots"), row.place());
            Json entry = {{"name", text(row["Reunião"], path + QStringLiteral(".name"))}};
            optionalText(entry, "course", row["Curso"], path);
            entry["slots"] = Json::array();
            if (const auto needed = integer(row["Horários necessários"])) {
                entry["needed"] = *needed;
                map(path + QStringLiteral(".needed"), row["Horários necessários"].place);
            }
            meetings.push_back(entry);
            meetingRows.insert(names::key(row["Reunião"].text), i);
        }
        attach(kMeetingSlots, "Reunião", meetingRows, kMeetings, "reunião", [&](int meeting, const Record& row) {
            Json& cells = meetings[size_t(meeting)]["slots"];
            cells.push_back(
                slotDay(row, QStringLiteral("meetings[%1].slots[%2]").arg(meeting).arg(cells.size()), true));
        });
        attach(kMeetingTeachers, "Reunião", meetingRows, kMeetings, "reunião", [&](int meeting, const Record& row) {
            Json& teachers = meetings[size_t(meeting)]["teachers"];
            if (teachers.is_null())
                teachers = Json::array();
            teachers.push_back(
                text(row["Professor"], QStringLiteral("meetings[%1].teachers[%2]").arg(meeting).arg(teachers.size())));
        });
        m_json["meetings"] = meetings;
    }

    void buildCourses() {
        Json courses = Json::array();
        const QList<Record>& rows = m_records[utf8(kCourses)];
        for (int i = 0; i < rows.size(); ++i) {
            const QString path = QStringLiteral("courses[%1]").arg(i);
            map(path, rows[i].place());
            Json entry = {{"name", text(rows[i]["Curso"], path + QStringLiteral(".name"))}};
            if (!rows[i]["Sigla"].text.isEmpty())
                entry["abbreviation"] = text(rows[i]["Sigla"], path + QStringLiteral(".abbreviation"));
            courses.push_back(entry);
        }
        m_json["courses"] = courses;
    }

    // Rows of a sheet that add to entries of an earlier one: (entry index, row), in the sheet's order.
    template <typename Add>
    void attach(const char* sheet, const char* ownerHeader, const QHash<QString, int>& owners, const char* ownerSheet,
                const char* what, Add&& addRow) {
        for (const Record& row : m_records[utf8(sheet)]) {
            if (const auto index = owner(owners, names::key(row[ownerHeader].text), row[ownerHeader], ownerSheet, what))
                addRow(*index, row);
        }
    }

    void buildSubjects() {
        Json subjects = Json::array();
        QHash<QString, int> subjectRows;
        const QList<Record>& rows = m_records[utf8(kSubjects)];
        for (int i = 0; i < rows.size(); ++i) {
            const QString path = QStringLiteral("subjects[%1]").arg(i);
            map(path, rows[i].place());
            subjects.push_back({{"name", text(rows[i]["Disciplina"], path + QStringLiteral(".name"))},
                                {"abbreviation", text(rows[i]["Sigla"], path + QStringLiteral(".abbreviation"))}});
            optionalText(subjects.back(), "room_kind", rows[i][kRoomKindHeader], path);
            subjectRows.insert(names::key(rows[i]["Disciplina"].text), i);
        }
        attach(kTied, "Disciplina", subjectRows, kSubjects, "disciplina", [&](int subject, const Record& row) {
            Json& tied = subjects[size_t(subject)]["tied"];
            if (tied.is_null())
                tied = Json::array();
            tied.push_back(slotDay(row, QStringLiteral("subjects[%1].tied[%2]").arg(subject).arg(tied.size()), true));
        });
        m_json["subjects"] = subjects;
    }

    void buildTeachers() {
        Json teachers = Json::array();
        QHash<QString, int> teacherRows;
        const QList<Record>& rows = m_records[utf8(kTeachers)];
        for (int i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const QString path = QStringLiteral("teachers[%1]").arg(i);
            map(path, row.place());
            Json lessons = Json::object();
            map(path + QStringLiteral(".lessons"), row[kLessonHeaders[0]].place);
            for (int shift = 0; shift < kShiftCount; ++shift) {
                if (const auto count = integer(row[kLessonHeaders[shift]])) {
                    lessons[shiftName(shift).toStdString()] = *count;
                    map(path + QStringLiteral(".lessons.") + shiftName(shift), row[kLessonHeaders[shift]].place);
                }
            }
            Json entry = {{"name", text(row["Professor"], path + QStringLiteral(".name"))}, {"lessons", lessons}};
            const std::pair<const char*, const char*> bounds[] = {{"Dias mínimos", "min"}, {"Dias máximos", "max"}};
            map(path + QStringLiteral(".days"), row["Dias mínimos"].place);
            for (const auto& [header, key] : bounds) {
                if (const auto days = integer(row[header])) {
                    entry["days"][key] = *days;
                    map(path + QStringLiteral(".days.") + utf8(key), row[header].place);
                }
            }
            teachers.push_back(entry);
            teacherRows.insert(names::key(row["Professor"].text), i);
        }
        attach(kTaught, "Professor", teacherRows, kTeachers, "professor", [&](int teacher, const Record& row) {
            Json& subjects = teachers[size_t(teacher)]["subjects"];
            if (subjects.is_null())
                subjects = Json::array();
            subjects.push_back(
                text(row["Disciplina"], QStringLiteral("teachers[%1].subjects[%2]").arg(teacher).arg(subjects.size())));
        });
        const std::pair<const char*, const char*> grids[] = {{kUnavailable, "unavailable"},
                                                             {kUndesirable, "undesirable"}};
        for (const auto& [sheet, key] : grids) {
            attach(sheet, "Professor", teacherRows, kTeachers, "professor", [&](int teacher, const Record& row) {
                Json& cells = teachers[size_t(teacher)][key];
                if (cells.is_null())
                    cells = Json::array();
                cells.push_back(slotDay(
                    row, QStringLiteral("teachers[%1].%2[%3]").arg(teacher).arg(utf8(key)).arg(cells.size()), true));
            });
        }
        m_json["teachers"] = teachers;
    }

    void buildSeries() {
        Json series = Json::array();
        QHash<QString, int> seriesRows;
        const QList<Record>& rows = m_records[utf8(kSeries)];
        for (int i = 0; i < rows.size(); ++i) {
            const Record& row = rows[i];
            const QString path = QStringLiteral("series[%1]").arg(i);
            map(path, row.place());
            map(path + QStringLiteral(".loads"), row["Série"].place);
            series.push_back({{"name", text(row["Série"], path + QStringLiteral(".name"))},
                              {"course", text(row["Curso"], path + QStringLiteral(".course"))},
                              {"shift", text(row["Turno"], path + QStringLiteral(".shift"))},
                              {"loads", Json::array()}});
            seriesRows.insert(seriesKey(row), i);
        }
        const auto ofSeries = [&](const char* sheet, auto&& addRow) {
            for (const Record& row : m_records[utf8(sheet)]) {
                if (const auto index = owner(seriesRows, seriesKey(row), row["Série"], kSeries, "série"))
                    addRow(*index, row);
            }
        };
        ofSeries(kMarked, [&](int index, const Record& row) {
            Json& slotList = series[size_t(index)]["slots"];
            if (slotList.is_null())
                slotList = Json::array();
            slotList.push_back(
                slotDay(row, QStringLiteral("series[%1].slots[%2]").arg(index).arg(slotList.size()), false));
        });
        ofSeries(kLoads, [&](int index, const Record& row) {
            Json& loads = series[size_t(index)]["loads"];
            const QString path = QStringLiteral("series[%1].loads[%2]").arg(index).arg(loads.size());
            map(path, row.place());
            Json load = {{"subject", text(row["Disciplina"], path + QStringLiteral(".subject"))}};
            map(path + QStringLiteral(".lessons"), row["Aulas"].place);
            if (row["Aulas"].text.isEmpty())
                problem(row["Aulas"].place, QStringLiteral("vazia; diga quantas aulas semanais a série tem"));
            else if (const auto lessons = integer(row["Aulas"]))
                load["lessons"] = *lessons;
            if (!row["Professor"].text.isEmpty())
                load["teacher"] = text(row["Professor"], path + QStringLiteral(".teacher"));
            if (const auto doubles = integer(row["Aulas duplas"])) {
                load["doubles"] = *doubles;
                map(path + QStringLiteral(".doubles"), row["Aulas duplas"].place);
            }
            optionalText(load, "room_kind", row[kRoomKindHeader], path);
            optionalText(load, "room", row[kRoomHeader], path);
            loads.push_back(load);
        });
        m_json["series"] = series;
    }

    static QString classKey(const Record& record) {
        return seriesKey(record) + QLatin1Char('\n') + names::key(record["Turma"].text);
    }

    void buildClasses() {
        Json classes = Json::array();
        QHash<QString, int> classRows;
        const QList<Record>& rows = m_records[utf8(kClasses)];
        for (int i = 0; i < rows.size(); ++i) {
            const QString path = QStringLiteral("classes[%1]").arg(i);
            map(path, rows[i].place());
            classes.push_back({{"name", text(rows[i]["Turma"], path + QStringLiteral(".name"))},
                               {"course", text(rows[i]["Curso"], path + QStringLiteral(".course"))},
                               {"series", text(rows[i]["Série"], path + QStringLiteral(".series"))}});
            optionalText(classes.back(), "room", rows[i][kOwnRoomHeader], path);
            classRows.insert(classKey(rows[i]), i);
        }
        // A class's own teacher of a load of its series; an empty teacher: none in that class.
        for (const Record& row : m_records[utf8(kClassTeachers)]) {
            const auto index = owner(classRows, classKey(row), row["Turma"], kClasses, "turma");
            if (!index)
                continue;
            Json& teachers = classes[size_t(*index)]["teachers"];
            if (teachers.is_null())
                teachers = Json::array();
            const QString path = QStringLiteral("classes[%1].teachers[%2]").arg(*index).arg(teachers.size());
            map(path, row.place());
            Json own = {{"subject", text(row["Disciplina"], path + QStringLiteral(".subject"))}};
            if (!row["Professor"].text.isEmpty())
                own["teacher"] = text(row["Professor"], path + QStringLiteral(".teacher"));
            teachers.push_back(own);
        }
        m_json["classes"] = classes;
    }

    // A rule named in a cell, as the rules window names it.
    std::optional<generation::RuleKind> rule(const Cell& cell, bool ofTeacher) {
        QStringList known;
        for (const generation::RuleKind kind : generation::kRuleOrder) {
            if (ofTeacher && kind == generation::RuleKind::LugarDisciplina)
                continue;
            const QString name = SchoolChecks::ruleName(kind);
            known << name;
            if (folded(cell.text) == folded(name))
                return kind;
        }
        problem(cell.place,
                QStringLiteral("%1 não é uma regra %2; as regras são %3")
                    .arg(quotedText(cell.text),
                         ofTeacher ? QStringLiteral("com valor por professor") : QStringLiteral("da escola"),
                         known.join(QStringLiteral(", "))));
        return std::nullopt;
    }

    // The sheets Regras (one row per registered rule), Regras dos professores (a teacher's own value of a rule)
    // and Lugar das disciplinas (a slot of the day a subject is kept off).
    void buildRules() {
        QHash<int, int> ruleRows; // by generation::RuleKind
        for (const Record& row : m_records[utf8(kRules)]) {
            const auto kind = rule(row["Regra"], false);
            if (!kind)
                continue;
            if (ruleRows.contains(int(*kind))) {
                problem(row["Regra"].place,
                        QStringLiteral("a regra já consta na linha %1").arg(ruleRows.value(int(*kind))));
                continue;
            }
            ruleRows.insert(int(*kind), row.row);
            const QString path = QStringLiteral("rules.") + utf8(ruleFileKey(*kind));
            map(path, row.place());
            Json entry = {{"required", flag(row["Exigência"]).value_or(false)}};
            map(path + QStringLiteral(".required"), row["Exigência"].place);
            map(path + QStringLiteral(".value"), row["Valor"].place);
            if (*kind == generation::RuleKind::LugarDisciplina) {
                if (!row["Valor"].text.isEmpty())
                    problem(row["Valor"].place, QStringLiteral("a regra %1 não tem valor; deixe a célula vazia")
                                                    .arg(SchoolChecks::ruleName(*kind)));
            } else if (const auto value = integer(row["Valor"])) {
                entry["value"] = *value;
            }
            m_json["rules"][ruleFileKey(*kind)] = entry;
        }
        QHash<QString, int> teacherRows;
        for (int t = 0; t < m_records[utf8(kTeachers)].size(); ++t)
            teacherRows.insert(names::key(m_records[utf8(kTeachers)][t]["Professor"].text), t);
        attach(kTeacherRules, "Professor", teacherRows, kTeachers, "professor", [&](int teacher, const Record& row) {
            const auto kind = rule(row["Regra"], true);
            if (!kind)
                return;
            const QString path = QStringLiteral("teachers[%1].rules.").arg(teacher) + utf8(ruleFileKey(*kind));
            if (m_json["teachers"][size_t(teacher)]["rules"].contains(ruleFileKey(*kind))) {
                problem(row["Regra"].place, QStringLiteral("o professor já tem um valor desta regra"));
                return;
            }
            if (row["Valor"].text.isEmpty()) {
                problem(row["Valor"].place, QStringLiteral("vazia; diga o valor do professor para a regra"));
                return;
            }
            if (const auto value = integer(row["Valor"])) {
                m_json["teachers"][size_t(teacher)]["rules"][ruleFileKey(*kind)] = *value;
                map(path, row["Valor"].place);
            }
        });
        QHash<QString, int> subjectRows;
        for (int s = 0; s < m_records[utf8(kSubjects)].size(); ++s)
            subjectRows.insert(names::key(m_records[utf8(kSubjects)][s]["Disciplina"].text), s);
        attach(kKeptOff, "Disciplina", subjectRows, kSubjects, "disciplina", [&](int subject, const Record& row) {
            Json& keptOff = m_json["subjects"][size_t(subject)]["kept_off"];
            if (keptOff.is_null())
                keptOff = Json::array();
            const QString path = QStringLiteral("subjects[%1].kept_off[%2]").arg(subject).arg(keptOff.size());
            map(path, row.place());
            Json slot = {{"shift", text(row["Turno"], path + QStringLiteral(".shift"))}};
            map(path + QStringLiteral(".position"), row["Posição"].place);
            if (row["Posição"].text.isEmpty())
                problem(row["Posição"].place,
                        QStringLiteral("vazia; diga a posição do horário no turno (1 é o primeiro)"));
            else if (const auto position = integer(row["Posição"]))
                slot["position"] = *position;
            keptOff.push_back(slot);
        });
    }

    // ---- places ----

    // The cell or row of a school-file place: the place itself, else the nearest enclosing one that has a row.
    QString placeOf(const QString& path) const {
        QString rest = path;
        while (!rest.isEmpty()) {
            const auto it = m_places.constFind(rest);
            if (it != m_places.constEnd())
                return it->text();
            const qsizetype cut = std::max(rest.lastIndexOf(QLatin1Char('.')), rest.lastIndexOf(QLatin1Char('[')));
            if (cut <= 0)
                break;
            rest.truncate(cut);
        }
        static const QHash<QString, const char*> lists = {
            {QStringLiteral("shifts"), kShifts},     {QStringLiteral("courses"), kCourses},
            {QStringLiteral("subjects"), kSubjects}, {QStringLiteral("teachers"), kTeachers},
            {QStringLiteral("series"), kSeries},     {QStringLiteral("classes"), kClasses},
            {QStringLiteral("period"), kSchool},     {QStringLiteral("year"), kSchool},
            {QStringLiteral("weights"), kSchool},    {QStringLiteral("rules"), kRules},
            {QStringLiteral("rooms"), kRooms},       {QStringLiteral("meetings"), kMeetings}};
        const auto list = lists.constFind(rest);
        if (list != lists.constEnd())
            return QStringLiteral("planilha ") + utf8(*list);
        return path;
    }

    // The school-file places a message quotes ("já consta em courses[0].name"), said as cells.
    QString withPlaces(const QString& message) const {
        static const QRegularExpression path(
            QStringLiteral("\\b(shifts|courses|subjects|teachers|series|classes|weights|rules|rooms|meetings)((\\[[0-9]"
                           "+\\])|(\\.[A-Za-z_]+)"
                           ")*(?![A-Za-z_])"));
        QString result;
        qsizetype last = 0;
        for (auto it = path.globalMatch(message); it.hasNext();) {
            const auto match = it.next();
            result += message.mid(last, match.capturedStart() - last) + placeOf(match.captured());
            last = match.capturedEnd();
        }
        return result + message.mid(last);
    }

    SchoolFileOptions m_options;
    QList<SchoolFileProblem> m_problems;
    QHash<QString, QList<Record>> m_records;
    QHash<QString, Place> m_places;
    Json m_json = Json::object();
};

} // namespace

QList<Sheet> SchoolSheets::write(const School& school) {
    Sheet info = emptySheet(kSchool);
    const SchoolWeights& weights = school.weights;
    add(info,
        {QString::number(school.period), QString::number(school.year), QString::number(weights.gaps),
         QString::number(weights.days), QString::number(weights.doubles), QString::number(weights.undesirable),
         weights.doubleAcrossBreak ? QStringLiteral("S") : QStringLiteral("N"), QString::number(weights.lessonsPerDay),
         QString::number(weights.lessonsInARow), QString::number(weights.fewestLessons),
         QString::number(weights.restHours), QString::number(weights.subjectPlaces)});
    Sheet shifts = emptySheet(kShifts);
    Sheet slotList = emptySheet(kSlots);
    for (int shift = 0; shift < kShiftCount; ++shift) {
        const SchoolShift& entry = school.shifts[size_t(shift)];
        if (!entry.listed)
            continue;
        QStringList cells = {shiftName(shift)};
        for (int d = 0; d < kDayCount; ++d)
            cells << (entry.days[size_t(d)] ? QStringLiteral("S") : QStringLiteral("N"));
        add(shifts, cells);
        for (const TimeSlot& slot : entry.timeSlots)
            add(slotList, {shiftName(shift), slot.start.toString(QStringLiteral("HH:mm")),
                           slot.end.toString(QStringLiteral("HH:mm"))});
    }
    Sheet courses = emptySheet(kCourses);
    for (const SchoolCourse& course : school.courses)
        add(courses, {course.name, course.abbreviation});
    Sheet subjects = emptySheet(kSubjects);
    Sheet tied = emptySheet(kTied);
    for (const SchoolSubject& subject : school.subjects) {
        add(subjects, {subject.name, subject.abbreviation, subject.roomKind});
        addCells(tied, school, subject.name, subject.tied);
    }
    Sheet teachers = emptySheet(kTeachers);
    Sheet taught = emptySheet(kTaught);
    Sheet unavailable = emptySheet(kUnavailable);
    Sheet undesirable = emptySheet(kUndesirable);
    for (const SchoolTeacher& teacher : school.teachers) {
        QStringList cells = {teacher.name};
        for (int shift = 0; shift < kShiftCount; ++shift)
            cells << (teacher.worksIn(shift) ? QString::number(teacher.lessons[size_t(shift)]) : QString());
        cells << number(teacher.minDays) << number(teacher.maxDays);
        add(teachers, cells);
        for (int subject : teacher.subjects)
            add(taught, {teacher.name, school.subjects[subject].name});
        addCells(unavailable, school, teacher.name, teacher.unavailable);
        addCells(undesirable, school, teacher.name, teacher.undesirable);
    }
    Sheet series = emptySheet(kSeries);
    Sheet marked = emptySheet(kMarked);
    Sheet loads = emptySheet(kLoads);
    for (const SchoolSeries& entry : school.series) {
        const QString course = school.courses[entry.course].name;
        add(series, {course, entry.name, shiftName(entry.shift)});
        for (const SlotDay& cell : entry.marked)
            add(marked, {course, entry.name, dayName(cell.day), slotText(school, cell)});
        for (const SchoolLoad& load : entry.loads) {
            add(loads, {course, entry.name, school.subjects[load.subject].name, QString::number(load.lessons),
                        load.teacher >= 0 ? school.teachers[load.teacher].name : QString(),
                        load.doubles > 0 ? QString::number(load.doubles) : QString(), load.roomKind,
                        roomName(school, load.room)});
        }
    }
    Sheet classes = emptySheet(kClasses);
    Sheet classTeachers = emptySheet(kClassTeachers);
    for (const SchoolClass& schoolClass : school.classes) {
        const SchoolSeries& entry = school.series[schoolClass.series];
        const QString course = school.courses[entry.course].name;
        add(classes, {course, entry.name, schoolClass.name, roomName(school, schoolClass.room)});
        for (int l = 0; l < entry.loads.size(); ++l) {
            const int teacher = schoolClass.teacherOf(entry, l);
            if (teacher != entry.loads[l].teacher)
                add(classTeachers, {course, entry.name, schoolClass.name, school.subjects[entry.loads[l].subject].name,
                                    teacher >= 0 ? school.teachers[teacher].name : QString()});
        }
    }
    // A school without rooms is written as before rooms existed: no room sheets, no room columns.
    Sheet rooms = emptySheet(kRooms);
    Sheet roomsUnavailable = emptySheet(kRoomsUnavailable);
    for (const SchoolRoom& room : school.rooms) {
        add(rooms, {room.name, room.kind, QString::number(room.capacity)});
        addCells(roomsUnavailable, school, room.name, room.unavailable);
    }
    QList<Sheet> all = {info, shifts, slotList};
    if (school.rooms.isEmpty()) {
        dropColumn(subjects, kRoomKindHeader);
        dropColumn(loads, kRoomKindHeader);
        dropColumn(loads, kRoomHeader);
        dropColumn(classes, kOwnRoomHeader);
    } else {
        all << rooms;
        if (roomsUnavailable.rows.size() > 1)
            all << roomsUnavailable;
    }
    all << courses << subjects << tied << teachers << taught << unavailable << undesirable << series << marked << loads
        << classes << classTeachers;
    // The rules' sheets of a school that has rules.
    Sheet rules = emptySheet(kRules);
    for (const generation::RuleKind kind : generation::kRuleOrder) {
        const SchoolRuleValue& rule = school.rule(kind);
        if (rule.registered)
            add(rules, {SchoolChecks::ruleName(kind), rule.required ? QStringLiteral("S") : QStringLiteral("N"),
                        kind == generation::RuleKind::LugarDisciplina ? QString() : QString::number(rule.value)});
    }
    Sheet teacherRules = emptySheet(kTeacherRules);
    for (const SchoolTeacher& teacher : school.teachers)
        for (const auto& [kind, value] : teacher.ownRules)
            add(teacherRules, {teacher.name, SchoolChecks::ruleName(kind), QString::number(value)});
    Sheet keptOff = emptySheet(kKeptOff);
    for (const SchoolSubject& subject : school.subjects)
        for (const KeptOffSlot& slot : subject.keptOff)
            add(keptOff, {subject.name, shiftName(slot.shift), QString::number(slot.position)});
    for (const Sheet& sheet : {rules, teacherRules, keptOff})
        if (sheet.rows.size() > 1)
            all.append(sheet);
    // The meetings' sheets of a school that has meetings.
    Sheet meetings = emptySheet(kMeetings);
    Sheet meetingSlots = emptySheet(kMeetingSlots);
    Sheet meetingTeachers = emptySheet(kMeetingTeachers);
    for (const SchoolMeeting& meeting : school.meetings) {
        add(meetings, {meeting.name, meeting.course >= 0 ? school.courses[meeting.course].name : QString(),
                       meeting.needed > 0 ? QString::number(meeting.needed) : QString()});
        addCells(meetingSlots, school, meeting.name, meeting.marked);
        for (const int teacher : meeting.teachers)
            add(meetingTeachers, {meeting.name, school.teachers[teacher].name});
    }
    if (!school.meetings.isEmpty())
        all << meetings << meetingSlots;
    if (meetingTeachers.rows.size() > 1)
        all << meetingTeachers;
    return all;
}

SchoolFileReader::Result SchoolSheets::read(const QList<Sheet>& sheets, const SchoolFileOptions& options) {
    return Reader(options).run(sheets);
}

} // namespace db
