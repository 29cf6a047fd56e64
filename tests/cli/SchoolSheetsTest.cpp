#include "schoolfile/SchoolSheets.hpp"

#include <functional>
#include <random>
#include <zip.h>

#include <QDate>
#include <QTest>

#include "newschool/DemoSchool.hpp"
#include "schoolfile/SchoolChecks.hpp"
#include "schoolfile/SchoolFileWriter.hpp"
#include "schoolfile/SchoolFormats.hpp"

#include "SchoolFiles.hpp"

using db::sheets::Sheet;

namespace {

db::SchoolFileOptions options() {
    db::SchoolFileOptions result;
    result.year = 2026;
    result.lastYear = QDate::currentDate().year() + 1;
    return result;
}

db::School schoolOf(const QByteArray& json) {
    const auto read = db::SchoolFileReader::read(json, options());
    if (!read.school)
        qFatal("school not read: %s", qPrintable(read.problems.first().line()));
    return *read.school;
}

// small_school.json: tied, unavailable and undesirable slots, a partial series grid, a load without teacher,
// week wishes, double lessons, accents and a quote.
db::School smallSchool() {
    nlohmann::json json = testsupport::smallSchool();
    json["teachers"][0]["days"] = {{"min", 2}, {"max", 4}};
    json["weights"] = {{"gaps", 5}, {"days", 0}, {"doubleAcrossBreak", true}, {"rest_hours", 4}};
    // The school's rules, a teacher's own value and a subject kept off a slot.
    json["rules"] = {{"lessons_per_day", {{"required", true}, {"value", 5}}},
                     {"lessons_in_a_row", {{"required", false}, {"value", 3}}},
                     {"subject_places", {{"required", true}}}};
    json["teachers"][1]["rules"] = {{"lessons_in_a_row", 2}};
    json["subjects"][1]["kept_off"] = {{{"shift", "MATUTINO"}, {"position", 2}}};
    // A second class of the first series, without teachers of its own (none yet for any load).
    nlohmann::json second = json["classes"][0];
    second["name"] = "1º B";
    second["teachers"] = nlohmann::json::array();
    for (const auto& load : json["series"][0]["loads"])
        second["teachers"].push_back({{"subject", load["subject"]}});
    json["classes"].push_back(second);
    // Rooms (one unavailable in a slot) needed by a subject, a load by kind, a load by name and a class's own.
    json["rooms"] = {{{"name", "LABORATÓRIO 1"},
                      {"kind", "LABORATÓRIO"},
                      {"capacity", 2},
                      {"unavailable", {{{"shift", "NOTURNO"}, {"day", "QUINTA"}, {"slot", "19:00 - 19:50"}}}}},
                     {{"name", "SALA 3"}, {"kind", "SALA DE AULA"}}};
    json["subjects"][2]["room_kind"] = "LABORATÓRIO";
    json["series"][0]["loads"][0]["room_kind"] = "SALA DE AULA";
    json["series"][1]["loads"][0]["room"] = "LABORATÓRIO 1";
    json["classes"][1]["room"] = "SALA 3";
    // Meetings of every teacher, of a course choosing one of two slots, and of chosen teachers.
    json["meetings"] = {
        {{"name", "REUNIÃO GERAL"}, {"slots", {{{"shift", "NOTURNO"}, {"day", "SEGUNDA"}, {"slot", "19:00 - 19:50"}}}}},
        {{"name", "ATPC"},
         {"course", "ENSINO MÉDIO"},
         {"slots",
          {{{"shift", "MATUTINO"}, {"day", "QUARTA"}, {"slot", "07:00 - 07:50"}},
           {{"shift", "MATUTINO"}, {"day", "QUINTA"}, {"slot", "07:00 - 07:50"}}}},
         {"needed", 1}},
        {{"name", "CONSELHO"},
         {"teachers", {"JOÃO D'ÁVILA", "ANA SOUZA"}},
         {"slots", {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}}}}};
    return schoolOf(testsupport::bytesOf(json));
}

QString problemsOf(const QList<db::SchoolFileProblem>& problems) {
    QStringList lines;
    for (const auto& problem : problems)
        lines << problem.line();
    return lines.join(u'\n');
}

Sheet& sheet(QList<Sheet>& sheets, const QString& name) {
    for (Sheet& entry : sheets) {
        if (entry.name == name)
            return entry;
    }
    qFatal("no sheet %s", qPrintable(name));
}

// The cell of a sheet's data row (1: the first row under the headers) under a header.
QString& cell(QList<Sheet>& sheets, const QString& name, int row, const QString& header) {
    Sheet& entry = sheet(sheets, name);
    const int column = int(entry.rows[0].cells.indexOf(header));
    if (column < 0)
        qFatal("no column %s in %s", qPrintable(header), qPrintable(name));
    QStringList& cells = entry.rows[row].cells;
    while (cells.size() <= column)
        cells << QString();
    return cells[column];
}

QByteArray writtenAs(db::sheets::Kind kind, const QList<Sheet>& sheets, const QTemporaryDir& dir) {
    const QString path =
        dir.filePath(kind == db::sheets::Kind::Xlsx ? QStringLiteral("escola.xlsx") : QStringLiteral("escola.ods"));
    const QString failure = db::sheets::write(kind, sheets, path);
    if (!failure.isEmpty())
        qFatal("not written: %s", qPrintable(failure));
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The members of a zip archive in memory, by name, in their order.
QList<std::pair<QString, QByteArray>> unpacked(const QByteArray& bytes) {
    QList<std::pair<QString, QByteArray>> members;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    zip_error_fini(&error);
    if (!zip)
        qFatal("not a zip archive");
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, zip_uint64_t(i), 0, &stat);
        QByteArray data(qsizetype(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_fread(file, data.data(), stat.size);
        zip_fclose(file);
        members.append({QString::fromUtf8(stat.name), data});
    }
    zip_discard(zip);
    return members;
}

QByteArray packed(const QList<std::pair<QString, QByteArray>>& members, const QString& path) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        qFatal("zip not created");
    for (const auto& [name, data] : members)
        zip_file_add(zip, name.toUtf8().constData(),
                     zip_source_buffer(zip, data.constData(), zip_uint64_t(data.size()), 0), ZIP_FL_OVERWRITE);
    if (zip_close(zip) != 0)
        qFatal("zip not written");
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// A few changes of the kinds a damaged or hand-edited file shows: bytes changed, a run cut out, a run doubled.
QByteArray mutated(QByteArray bytes, std::mt19937& random) {
    const int changes = 1 + int(random() % 4);
    for (int change = 0; change < changes && !bytes.isEmpty(); ++change) {
        const qsizetype at = qsizetype(random() % quint32(bytes.size()));
        const qsizetype length = std::min<qsizetype>(1 + qsizetype(random() % 40), bytes.size() - at);
        static const char kinds[] = "<>\"/=&;0123456789 -:xAZ\xC3\x00";
        switch (random() % 3) {
        case 0:
            bytes[at] = kinds[random() % (sizeof kinds - 1)];
            break;
        case 1:
            bytes.remove(at, length);
            break;
        default:
            bytes.insert(at, bytes.mid(at, length));
            break;
        }
    }
    return bytes;
}

struct BadSheet {
    const char* name;
    std::function<void(QList<Sheet>&)> change; // applied to the sample school's sheets
    const char* place;
    const char* message;
};

const std::vector<BadSheet>& badSheets() {
    static const std::vector<BadSheet> cases = {
        {"unknown teacher of a load",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Cargas"), 1, QStringLiteral("Professor")) = "PEDRO"; },
         "planilha Cargas, linha 2, coluna E (Professor)", "professor \"PEDRO\" não consta no arquivo"},
        {"lessons not a number",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Cargas"), 3, QStringLiteral("Aulas")) = "duas"; },
         "planilha Cargas, linha 4, coluna D (Aulas)", "\"duas\" não é um número inteiro"},
        {"lessons not whole",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Professores"), 2, QStringLiteral("Aulas matutino")) = "2.5"; },
         "planilha Professores, linha 3, coluna B (Aulas matutino)", "não é um número inteiro"},
        {"a teacher's lessons above the shift",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Professores"), 1, QStringLiteral("Aulas matutino")) = "99"; },
         "planilha Professores, linha 2, coluna B (Aulas matutino)", "acima da capacidade do turno"},
        {"a subject listed twice",
         [](QList<Sheet>& s) {
             cell(s, QStringLiteral("Disciplinas"), 2, QStringLiteral("Disciplina")) =
                 cell(s, QStringLiteral("Disciplinas"), 1, QStringLiteral("Disciplina"));
         },
         "planilha Disciplinas, linha 3, coluna A (Disciplina)",
         "já consta em planilha Disciplinas, linha 2, coluna A (Disciplina)"},
        {"a name too long",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Cursos"), 1, QStringLiteral("Sigla")) = "ABCDEFGHIJKL"; },
         "planilha Cursos, linha 2, coluna B (Sigla)", "tem 12 caracteres; cabem no máximo 10"},
        {"an empty required cell",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Turmas"), 1, QStringLiteral("Turma")) = ""; },
         "planilha Turmas, linha 2, coluna C (Turma)", "não pode ficar vazio"},
        {"a time that is not one",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Horários"), 2, QStringLiteral("Fim")) = "25:00"; },
         "planilha Horários, linha 3, coluna C (Fim)", "não é uma hora do dia"},
        {"a slot of another shift",
         [](QList<Sheet>& s) {
             cell(s, QStringLiteral("Indisponibilidades"), 1, QStringLiteral("Horário")) = "23:00 - 23:50";
         },
         "planilha Indisponibilidades, linha 2, coluna D (Horário)", "não é um horário de"},
        {"a day that is not one",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Indisponibilidades"), 1, QStringLiteral("Dia")) = "Feriado"; },
         "planilha Indisponibilidades, linha 2, coluna C (Dia)", "dia desconhecido"},
        {"a yes/no cell that is neither",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Turnos"), 1, QStringLiteral("Sábado")) = "talvez"; },
         "planilha Turnos, linha 2, coluna H (Sábado)", "não é sim nem não"},
        {"a row of an unknown series",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Cargas"), 1, QStringLiteral("Série")) = "9º ANO"; },
         "planilha Cargas, linha 2, coluna B (Série)", "série \"9º ANO\" não consta na planilha Séries"},
        {"loads that do not fill the series' slots",
         [](QList<Sheet>& s) { cell(s, QStringLiteral("Cargas"), 1, QStringLiteral("Aulas")) = "1"; },
         "planilha Séries, linha 2, coluna B (Série)", "devem igualar os 25 horários marcados"},
        {"a misspelt header",
         [](QList<Sheet>& s) { sheet(s, QStringLiteral("Cargas")).rows[0].cells[5] = "Aulas dupla"; },
         "planilha Cargas, linha 1, coluna F (Aulas dupla)", "cabeçalho desconhecido"},
        {"a cell under no header",
         [](QList<Sheet>& s) {
             sheet(s, QStringLiteral("Cursos")).rows[2].cells << ""
                                                              << ""
                                                              << "nota";
         },
         "planilha Cursos, linha 3, coluna E (sem cabeçalho)", "coluna sem cabeçalho"},
        {"a sheet missing",
         [](QList<Sheet>& s) { s.removeIf([](const Sheet& e) { return e.name == QLatin1String("Turmas"); }); },
         "planilha Turmas", "ausente"},
        {"an unknown sheet",
         [](QList<Sheet>& s) {
             s.append(Sheet{QStringLiteral("Notas"), {{1, {QStringLiteral("Nota")}}}, {}});
         },
         "planilha Notas", "planilha desconhecida"},
        {"a subject's kind of room no room has",
         [](QList<Sheet>& s) {
             Sheet& subjects = sheet(s, QStringLiteral("Disciplinas"));
             subjects.rows[0].cells << QStringLiteral("Tipo de sala");
             subjects.rows[1].cells << QStringLiteral("QUADRA");
             s.append(Sheet{QStringLiteral("Salas"),
                            {{1, {QStringLiteral("Sala"), QStringLiteral("Tipo"), QStringLiteral("Capacidade")}},
                             {2, {QStringLiteral("SALA 1"), QStringLiteral("SALA DE AULA"), QStringLiteral("1")}}},
                            {}});
         },
         "planilha Disciplinas, linha 2, coluna C (Tipo de sala)",
         "nenhuma sala do tipo \"QUADRA\" consta em planilha Salas"},
        {"an unavailable slot of a room not listed",
         [](QList<Sheet>& s) {
             s.append(Sheet{
                 QStringLiteral("Indisponibilidades das salas"),
                 {{1,
                   {QStringLiteral("Sala"), QStringLiteral("Turno"), QStringLiteral("Dia"), QStringLiteral("Horário")}},
                  {2,
                   {QStringLiteral("SALA 9"), cell(s, QStringLiteral("Turnos"), 1, QStringLiteral("Turno")),
                    QStringLiteral("Segunda"), QStringLiteral("07:00 - 07:50")}}},
                 {}});
         },
         "planilha Indisponibilidades das salas, linha 2, coluna A (Sala)",
         "sala \"SALA 9\" não consta na planilha Salas"},
        {"a meeting without slots",
         [](QList<Sheet>& s) {
             s.append(Sheet{
                 QStringLiteral("Reuniões"),
                 {{1, {QStringLiteral("Reunião"), QStringLiteral("Curso"), QStringLiteral("Horários necessários")}},
                  {2, {QStringLiteral("ATPC")}}},
                 {}});
         },
         "planilha Reuniões, linha 2", "marque pelo menos um horário da reunião"},
        {"a meeting's teacher not listed",
         [](QList<Sheet>& s) {
             s.append(Sheet{
                 QStringLiteral("Reuniões"), {{1, {QStringLiteral("Reunião")}}, {2, {QStringLiteral("ATPC")}}}, {}});
             s.append(
                 Sheet{QStringLiteral("Horários das reuniões"),
                       {{1,
                         {QStringLiteral("Reunião"), QStringLiteral("Turno"), QStringLiteral("Dia"),
                          QStringLiteral("Horário")}},
                        {2,
                         {QStringLiteral("ATPC"), cell(s, QStringLiteral("Horários"), 1, QStringLiteral("Turno")),
                          QStringLiteral("Segunda"),
                          cell(s, QStringLiteral("Horários"), 1, QStringLiteral("Início")) + QStringLiteral(" - ") +
                              cell(s, QStringLiteral("Horários"), 1, QStringLiteral("Fim"))}}},
                       {}});
             s.append(Sheet{QStringLiteral("Professores das reuniões"),
                            {{1, {QStringLiteral("Reunião"), QStringLiteral("Professor")}},
                             {2, {QStringLiteral("atpc"), QStringLiteral("PEDRO")}}},
                            {}});
         },
         "planilha Professores das reuniões, linha 2, coluna B (Professor)", "professor \"PEDRO\" não consta"},
        {"a class's teacher of a subject its series has not",
         [](QList<Sheet>& s) {
             sheet(s, QStringLiteral("Professores das turmas"))
                 .rows.append({2,
                               {cell(s, QStringLiteral("Turmas"), 1, QStringLiteral("Curso")),
                                cell(s, QStringLiteral("Turmas"), 1, QStringLiteral("Série")),
                                cell(s, QStringLiteral("Turmas"), 1, QStringLiteral("Turma")),
                                QStringLiteral("ESPANHOL"), QString()}});
         },
         "planilha Professores das turmas, linha 2, coluna D (Disciplina)", "disciplina \"ESPANHOL\" não consta"},
        {"a rule that is not one",
         [](QList<Sheet>& s) {
             s.append(Sheet{QStringLiteral("Regras"),
                            {{1, {QStringLiteral("Regra"), QStringLiteral("Exigência"), QStringLiteral("Valor")}},
                             {2, {QStringLiteral("Aulas por semana"), QStringLiteral("S"), QStringLiteral("3")}}},
                            {}});
         },
         "planilha Regras, linha 2, coluna A (Regra)", "\"Aulas por semana\" não é uma regra da escola"},
        {"a teacher's value of a rule out of range",
         [](QList<Sheet>& s) {
             s.append(Sheet{QStringLiteral("Regras"),
                            {{1, {QStringLiteral("Regra"), QStringLiteral("Exigência"), QStringLiteral("Valor")}},
                             {2, {QStringLiteral("Aulas por dia"), QStringLiteral("N"), QStringLiteral("6")}}},
                            {}});
             s.append(Sheet{QStringLiteral("Regras dos professores"),
                            {{1, {QStringLiteral("Professor"), QStringLiteral("Regra"), QStringLiteral("Valor")}},
                             {2,
                              {cell(s, QStringLiteral("Professores"), 1, QStringLiteral("Professor")),
                               QStringLiteral("aulas por dia"), QStringLiteral("30")}}},
                            {}});
         },
         "planilha Regras dos professores, linha 2, coluna C (Valor)",
         "precisa de um número inteiro de aulas de 1 a 20"},
        {"a subject kept off a slot its shift has not",
         [](QList<Sheet>& s) {
             s.append(Sheet{QStringLiteral("Lugar das disciplinas"),
                            {{1, {QStringLiteral("Disciplina"), QStringLiteral("Turno"), QStringLiteral("Posição")}},
                             {2,
                              {cell(s, QStringLiteral("Disciplinas"), 1, QStringLiteral("Disciplina")),
                               cell(s, QStringLiteral("Turnos"), 1, QStringLiteral("Turno")), QStringLiteral("99")}}},
                            {}});
         },
         "planilha Lugar das disciplinas, linha 2, coluna C (Posição)", "a posição 99 não é um horário do"},
        {"two rows on the school sheet",
         [](QList<Sheet>& s) {
             sheet(s, QStringLiteral("Escola")).rows.append(sheet(s, QStringLiteral("Escola")).rows[1]);
         },
         "planilha Escola, linha 2", "uma só linha"},
    };
    return cases;
}

} // namespace

class SchoolSheetsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Written as sheets, then as an .xlsx and an .ods file (and the small school, with its rooms and meetings, as
    // a school file), read back: the same school, field for field.
    void roundTrip_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("sample");
        QTest::newRow("sample school, xlsx") << int(db::sheets::Kind::Xlsx) << true;
        QTest::newRow("sample school, ods") << int(db::sheets::Kind::Ods) << true;
        QTest::newRow("small school, xlsx") << int(db::sheets::Kind::Xlsx) << false;
        QTest::newRow("small school, ods") << int(db::sheets::Kind::Ods) << false;
        QTest::newRow("small school, json") << -1 << false;
    }
    void roundTrip() {
        QFETCH(int, kind);
        QFETCH(bool, sample);
        const db::School school = sample ? newschool::DemoSchool::build(1, 2026) : smallSchool();
        const QByteArray bytes = kind < 0 ? db::SchoolFileWriter::write(school)
                                          : writtenAs(db::sheets::Kind(kind), db::SchoolSheets::write(school), m_dir);
        QCOMPARE(db::schoolFormatOf(bytes), kind < 0                              ? db::SchoolFormat::Json
                                            : kind == int(db::sheets::Kind::Xlsx) ? db::SchoolFormat::Xlsx
                                                                                  : db::SchoolFormat::Ods);
        const db::SchoolRead read = db::readSchool(bytes, options());
        QVERIFY2(read.school, qPrintable(problemsOf(read.problems)));
        QCOMPARE(QString::fromUtf8(db::SchoolFileWriter::write(*read.school)),
                 QString::fromUtf8(db::SchoolFileWriter::write(school)));
    }

    // A few cells changed as a user would in a spreadsheet (typed with other case, accents left out of a day,
    // a time typed as a time), columns moved: the school with those changes and nothing else.
    void editedCells_giveThatSchool() {
        const db::School school = newschool::DemoSchool::build(1, 2026);
        QList<Sheet> sheets = db::SchoolSheets::write(school);
        cell(sheets, QStringLiteral("Turmas"), 1, QStringLiteral("Turma")) = QStringLiteral("1º ano a (manhã)");
        cell(sheets, QStringLiteral("Professores"), 1, QStringLiteral("Dias máximos")) = QStringLiteral("4");
        cell(sheets, QStringLiteral("Horários"), 1, QStringLiteral("Início")) = QStringLiteral("0.2916666666666667");
        cell(sheets, QStringLiteral("Indisponibilidades"), 1, QStringLiteral("Dia")) = QStringLiteral("terca");
        // The loads' columns in another order, the headers in capitals.
        for (db::sheets::Row& row : sheet(sheets, QStringLiteral("Cargas")).rows)
            row.cells.move(0, 3);
        for (QString& header : sheet(sheets, QStringLiteral("Cargas")).rows[0].cells)
            header = header.toUpper();
        const auto read = db::SchoolSheets::read(sheets, options());
        QVERIFY2(read.school, qPrintable(problemsOf(read.problems)));

        db::School expected = school;
        expected.classes[0].name = QStringLiteral("1º ANO A (MANHÃ)");
        expected.teachers[0].maxDays = 4;
        expected.shifts[0].timeSlots[0].start = QTime(7, 0);
        // The first unavailable row is the first unavailable slot of its teacher; its day becomes Tuesday.
        const QString owner = sheet(sheets, QStringLiteral("Indisponibilidades")).rows[1].cells[0];
        for (db::SchoolTeacher& teacher : expected.teachers) {
            if (teacher.name == owner) {
                teacher.unavailable[0].day = 2;
                break;
            }
        }
        QCOMPARE(QString::fromUtf8(db::SchoolFileWriter::write(*read.school)),
                 QString::fromUtf8(db::SchoolFileWriter::write(expected)));
    }

    // Each refusal names the sheet, the row and the column, and says what is expected; no school comes back.
    void refusal_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < badSheets().size(); ++i)
            QTest::newRow(badSheets()[i].name) << int(i);
    }
    void refusal() {
        QFETCH(int, index);
        const BadSheet& bad = badSheets()[size_t(index)];
        QList<Sheet> sheets = db::SchoolSheets::write(newschool::DemoSchool::build(1, 2026));
        bad.change(sheets);
        const auto read = db::SchoolSheets::read(sheets, options());
        QVERIFY(!read.school);
        const QString all = problemsOf(read.problems);
        bool found = false;
        for (const db::SchoolFileProblem& problem : read.problems)
            found = found || (problem.place == QString::fromUtf8(bad.place) &&
                              problem.message.contains(QString::fromUtf8(bad.message)));
        QVERIFY2(found, qPrintable(all));
    }

    // The file's own bounds: members, their unpacked size, a sheet's rows, broken or foreign zip contents.
    void hostileFile_isRefusedUnread_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("bound");
        QTest::addColumn<QString>("message");
        for (const int kind : {int(db::sheets::Kind::Xlsx), int(db::sheets::Kind::Ods)}) {
            const QString name = kind == int(db::sheets::Kind::Xlsx) ? QStringLiteral("xlsx") : QStringLiteral("ods");
            QTest::newRow(qPrintable(name + QStringLiteral(" rows")))
                << kind << QStringLiteral("rows") << QStringLiteral("passa de 5 linhas");
            QTest::newRow(qPrintable(name + QStringLiteral(" member size")))
                << kind << QStringLiteral("entryBytes") << QStringLiteral("descompactado");
            QTest::newRow(qPrintable(name + QStringLiteral(" members")))
                << kind << QStringLiteral("entries") << QStringLiteral("mais de 2 membros");
            QTest::newRow(qPrintable(name + QStringLiteral(" columns")))
                << kind << QStringLiteral("columns") << QStringLiteral("passa de 2 colunas");
        }
    }
    void hostileFile_isRefusedUnread() {
        QFETCH(int, kind);
        QFETCH(QString, bound);
        QFETCH(QString, message);
        const QByteArray bytes =
            writtenAs(db::sheets::Kind(kind), db::SchoolSheets::write(newschool::DemoSchool::build(1, 2026)), m_dir);
        db::sheets::Limits limits;
        if (bound == QLatin1String("rows"))
            limits.rows = 5;
        else if (bound == QLatin1String("entryBytes"))
            limits.entryBytes = 2000;
        else if (bound == QLatin1String("entries"))
            limits.entries = 2;
        else
            limits.columns = 2;
        const db::sheets::ReadResult read = db::sheets::read(bytes, limits);
        QVERIFY(!read.sheets);
        QVERIFY2(read.problem.contains(message), qPrintable(read.problem));
        if (bound == QLatin1String("rows") || bound == QLatin1String("columns"))
            QVERIFY2(read.problem.contains(QStringLiteral("planilha ")) &&
                         read.problem.contains(QStringLiteral(", coluna ")),
                     qPrintable(read.problem));
    }

    // A member that unpacks far beyond the bound (80 MB of spaces in 80 kB) is stopped while it is read, under the
    // default bounds.
    void zipBomb_isStoppedWhileRead() {
        const QString path = m_dir.filePath(QStringLiteral("bomb.xlsx"));
        const QByteArray workbook =
            QByteArrayLiteral("<workbook><sheets><sheet name=\"Turnos\" r:id=\"rId1\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
                              "</sheets></workbook>");
        const QByteArray rels = QByteArrayLiteral("<Relationships><Relationship Id=\"rId1\" "
                                                  "Target=\"worksheets/sheet1.xml\" Type=\"x/worksheet\"/>"
                                                  "</Relationships>");
        const QByteArray sheet = QByteArrayLiteral("<worksheet><sheetData>") + QByteArray(80 << 20, ' ');
        int error = 0;
        zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        QVERIFY(zip);
        const std::pair<const char*, const QByteArray*> members[] = {{"xl/workbook.xml", &workbook},
                                                                     {"xl/_rels/workbook.xml.rels", &rels},
                                                                     {"xl/worksheets/sheet1.xml", &sheet}};
        for (const auto& [name, data] : members)
            QVERIFY(zip_file_add(zip, name, zip_source_buffer(zip, data->constData(), zip_uint64_t(data->size()), 0),
                                 0) >= 0);
        QCOMPARE(zip_close(zip), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() < 1 << 20);
        const db::SchoolRead read = db::readSchool(bytes, options());
        QVERIFY(!read.school);
        QVERIFY2(problemsOf(read.problems)
                     .contains(QStringLiteral("xl/worksheets/sheet1.xml do arquivo zip passa de 64 MB")),
                 qPrintable(problemsOf(read.problems)));
    }

    // Exported files with their contents changed at random (the XML inside a spreadsheet, re-zipped, or the JSON
    // text), from a fixed seed: each is refused with problems of one line at a place, or read as a school that
    // obeys every rule of a school; never a crash, a hang or an unchecked school.
    void mutatedContents_areRefusedOrObeyTheRules() {
        const db::School school = newschool::DemoSchool::build(1, 2026);
        std::mt19937 random(2027);
        int read = 0;
        int refused = 0;
        for (const auto format : {db::SchoolFormat::Xlsx, db::SchoolFormat::Ods, db::SchoolFormat::Json}) {
            const char* suffix = format == db::SchoolFormat::Xlsx  ? "xlsx"
                                 : format == db::SchoolFormat::Ods ? "ods"
                                                                   : "json";
            const QString path = m_dir.filePath(QStringLiteral("mutated.") + QString::fromLatin1(suffix));
            QCOMPARE(db::writeSchool(school, path), QString());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray exported = file.readAll();
            file.close();
            const auto members =
                format == db::SchoolFormat::Json ? QList<std::pair<QString, QByteArray>>() : unpacked(exported);
            for (int round = 0; round < 150; ++round) {
                QByteArray bytes;
                if (format == db::SchoolFormat::Json) {
                    bytes = mutated(exported, random);
                } else {
                    auto changed = members;
                    // The sheets' XML (and an .xlsx file's shared texts) are the members worth changing.
                    QList<int> xml;
                    for (int m = 0; m < changed.size(); ++m) {
                        if (changed[m].first.endsWith(QLatin1String(".xml")))
                            xml << m;
                    }
                    auto& member = changed[xml[int(random() % quint32(xml.size()))]].second;
                    member = mutated(member, random);
                    bytes = packed(changed, m_dir.filePath(QStringLiteral("changed.zip")));
                }
                const db::SchoolRead result = db::readSchool(bytes, options());
                QVERIFY(result.school.has_value() != !result.problems.isEmpty());
                for (const db::SchoolFileProblem& problem : result.problems) {
                    QVERIFY(!problem.place.isEmpty());
                    QVERIFY2(!problem.line().contains(u'\n') && !problem.line().contains(u'\r'),
                             qPrintable(problem.line()));
                }
                if (result.school) {
                    ++read;
                    QCOMPARE(problemsOf(db::SchoolChecks::check(*result.school)), QString());
                } else {
                    ++refused;
                }
            }
        }
        qInfo("%d mutated files read as schools, %d refused", read, refused);
        QVERIFY(refused > 0);
    }

    // Damaged files (cut short, bytes changed) are refused with a reason or read; never a crash or a hang.
    void damagedFile_isRefusedOrRead() {
        for (const auto kind : {db::sheets::Kind::Xlsx, db::sheets::Kind::Ods}) {
            const QByteArray bytes =
                writtenAs(kind, db::SchoolSheets::write(newschool::DemoSchool::build(1, 2026)), m_dir);
            std::mt19937 random(27);
            for (int round = 0; round < 200; ++round) {
                QByteArray damaged = bytes;
                if (round % 2 == 0) {
                    damaged.truncate(qsizetype(random() % quint32(bytes.size())));
                } else {
                    for (int flip = 0; flip < 4; ++flip)
                        damaged[qsizetype(random() % quint32(bytes.size()))] = char(random());
                }
                const db::SchoolRead read = db::readSchool(damaged, options());
                QVERIFY(read.school || !read.problems.isEmpty());
            }
        }
    }

    void foreignContents_areRefused() {
        // A zip that holds no spreadsheet, and a spreadsheet whose XML is cut short.
        const QString path = m_dir.filePath(QStringLiteral("other.ods"));
        QVERIFY(db::sheets::write(db::sheets::Kind::Ods, {}, path).isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray ods = file.readAll();
        const QByteArray mime = QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet");
        QByteArray other = ods;
        other.replace(mime, QByteArray(mime.size(), 'x'));
        const db::SchoolRead read = db::readSchool(other, options());
        QVERIFY(!read.school);
        QVERIFY2(problemsOf(read.problems).contains(QStringLiteral("não uma planilha")),
                 qPrintable(problemsOf(read.problems)));
    }
};

QTEST_GUILESS_MAIN(SchoolSheetsTest)
#include "SchoolSheetsTest.moc"
