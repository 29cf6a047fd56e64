#include <functional>

#include <QDate>
#include <QTest>

#include "db/SnapshotLoader.hpp"

#include "SchoolFiles.hpp"
#include "support/TestDatabase.hpp"

using Json = nlohmann::json;
using testsupport::runCli;

namespace {

const QStringList kRegistryTables = {QStringLiteral("TURNO_HORARIO"),
                                     QStringLiteral("CURSOS"),
                                     QStringLiteral("DISCIPLINAS"),
                                     QStringLiteral("DISCIPLINAS_HORARIO"),
                                     QStringLiteral("PROFESSOR"),
                                     QStringLiteral("PROFESSOR_DISCIPLINA"),
                                     QStringLiteral("PROFESSOR_HOR_INV"),
                                     QStringLiteral("PROFESSOR_HOR_IND"),
                                     QStringLiteral("SERIE_MODULO"),
                                     QStringLiteral("SERIE_MODULO_HORARIOS"),
                                     QStringLiteral("SERIE_MODULO_DISCIPLINA"),
                                     QStringLiteral("TURMA")};

int count(db::Connection& connection, const QString& table, const QString& where = QString(),
          const QVariantList& values = {}) {
    const QString sql = QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where);
    return connection.query(sql, values).integer(0, QStringLiteral("QTD"));
}

// Every registry table's row count and the shifts' day flags: what an import may change.
QStringList snapshot(db::Connection& connection) {
    QStringList result;
    for (const QString& table : kRegistryTables)
        result << table + QLatin1Char('=') + QString::number(count(connection, table));
    const auto shifts = connection.query(QStringLiteral("SELECT * FROM TURNO ORDER BY COD"));
    for (const QVariantList& row : shifts.rows()) {
        QStringList values;
        for (const QVariant& value : row)
            values << value.toString();
        result << values.join(QLatin1Char(','));
    }
    return result;
}

Json& at(Json& json, const char* pointer) {
    return json[Json::json_pointer(pointer)];
}

// Appends a copy of the list's entry under another name.
std::function<void(Json&)> listedAgain(const char* list, int entry, const char* name) {
    return [=](Json& j) {
        Json again = at(j, list)[size_t(entry)];
        again["name"] = name;
        at(j, list).push_back(again);
    };
}

struct BadFile {
    const char* name;
    std::function<void(Json&)> change; // applied to small_school.json
    const char* raw;                   // the whole file instead, when given
    const char* place;
    const char* message;
};

std::string longName(size_t length) {
    return std::string(length, 'A');
}

const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> files = {
        {"unknown subject of a teacher", [](Json& j) { at(j, "/teachers/0/subjects/1") = "QUÍMICA"; }, nullptr,
         "teachers[0].subjects[1]", "disciplina \"QUÍMICA\" não consta no arquivo"},
        {"unknown teacher of a load", [](Json& j) { at(j, "/series/0/loads/0/teacher") = "PEDRO"; }, nullptr,
         "series[0].loads[0].teacher", "professor \"PEDRO\" não consta no arquivo"},
        {"unknown course of a class", [](Json& j) { at(j, "/classes/1/course") = "DIREITO"; }, nullptr,
         "classes[1].course", "curso \"DIREITO\" não consta no arquivo"},
        {"series of another course", [](Json& j) { at(j, "/classes/1/course") = "ENSINO MÉDIO"; }, nullptr,
         "classes[1].series", "série desconhecida \"MÓDULO I\" do curso \"ENSINO MÉDIO\""},
        {"unknown shift", [](Json& j) { at(j, "/shifts/1/name") = "TARDE"; }, nullptr, "shifts[1].name",
         "turno desconhecido \"TARDE\""},
        {"series in a shift not listed", [](Json& j) { at(j, "/series/0/shift") = "VESPERTINO"; }, nullptr,
         "series[0].shift", "VESPERTINO não consta em shifts"},
        {"unknown day", [](Json& j) { at(j, "/series/1/slots/0/day") = "SEGUNDA-FEIRA"; }, nullptr,
         "series[1].slots[0].day", "dia desconhecido \"SEGUNDA-FEIRA\""},
        {"day the shift does not run", [](Json& j) { at(j, "/series/1/slots/0/day") = "SEXTA"; }, nullptr,
         "series[1].slots[0].day", "NOTURNO não tem aulas em SEXTA"},
        {"time text without two digits", [](Json& j) { at(j, "/shifts/0/slots/0") = "7:50 - 8:40"; }, nullptr,
         "shifts[0].slots[0]", "\"7:50 - 8:40\" não é um horário escrito \"HH:mm - HH:mm\""},
        {"time text without blanks", [](Json& j) { at(j, "/shifts/0/slots/0") = "07:50-08:40"; }, nullptr,
         "shifts[0].slots[0]", "não é um horário escrito"},
        {"hour out of range", [](Json& j) { at(j, "/shifts/0/slots/1") = "07:00 - 25:50"; }, nullptr,
         "shifts[0].slots[1]", "25:50 não é uma hora do dia (00:00 a 23:59)"},
        {"minute out of range", [](Json& j) { at(j, "/shifts/1/slots/0") = "19:60 - 20:50"; }, nullptr,
         "shifts[1].slots[0]", "19:60 não é uma hora do dia"},
        {"slot listed twice", [](Json& j) { at(j, "/shifts/0/slots").push_back("07:00 - 07:50"); }, nullptr,
         "shifts[0].slots[2]", "\"07:00 - 07:50\" já consta em shifts[0].slots[1]"},
        {"slot ending before it starts", [](Json& j) { at(j, "/shifts/0/slots").push_back("12:00 - 11:10"); }, nullptr,
         "shifts[0].slots[2]", "o horário final (11:10) deve ser depois do horário inicial (12:00)"},
        {"slots of a shift that overlap", [](Json& j) { at(j, "/shifts/0/slots").push_back("07:30 - 08:20"); }, nullptr,
         "shifts[0].slots[2]", "o horário 07:30 - 08:20 coincide com o horário 07:00 - 07:50, em shifts[0].slots[1]"},
        {"tied to a slot the shift lacks", [](Json& j) { at(j, "/subjects/0/tied/0/slot") = "08:40 - 09:30"; }, nullptr,
         "subjects[0].tied[0].slot", "\"08:40 - 09:30\" não é um horário de MATUTINO"},
        {"tied in two shifts",
         [](Json& j) {
             at(j, "/subjects/0/tied").push_back({{"shift", "NOTURNO"}, {"day", "SEGUNDA"}, {"slot", "19:00 - 19:50"}});
         },
         nullptr, "subjects[0].tied[1].shift", "seus horários vinculados ficam em um só turno"},
        {"load total below the marked slot-days", [](Json& j) { at(j, "/series/0/loads/0/lessons") = 3; }, nullptr,
         "series[0].loads", "as cargas somam 9 aulas; devem igualar os 10 horários marcados da série"},
        {"load total above the marked slot-days", [](Json& j) { at(j, "/series/1/loads/0/lessons") = 4; }, nullptr,
         "series[1].loads", "somam 4 aulas; devem igualar os 3 horários marcados da série"},
        {"teacher who does not teach the subject", [](Json& j) { at(j, "/series/0/loads/2/teacher") = "ANA SOUZA"; },
         nullptr, "series[0].loads[2].teacher", "\"ANA SOUZA\" não leciona \"INTRODUÇÃO"},
        {"teacher outside the series' shift",
         [](Json& j) {
             at(j, "/teachers/0/subjects").push_back("REDES");
             at(j, "/series/1/loads/0/teacher") = "ANA SOUZA";
         },
         nullptr, "series[1].loads[0].teacher", "\"ANA SOUZA\" não trabalha no NOTURNO, o turno da série"},
        {"teacher over the wanted lessons", [](Json& j) { at(j, "/teachers/0/lessons/MATUTINO") = 7; }, nullptr,
         "series[0].loads[1].teacher", "\"ANA SOUZA\" daria 8 aulas no MATUTINO, acima das 7 desejadas"},
        {"teacher over the wanted lessons, with a place holder in the name",
         [](Json& j) {
             at(j, "/teachers/0/name") = "ANA %2 SOUZA";
             at(j, "/teachers/0/lessons/MATUTINO") = 7;
             at(j, "/series/0/loads/0/teacher") = "ANA %2 SOUZA";
             at(j, "/series/0/loads/1/teacher") = "ANA %2 SOUZA";
         },
         nullptr, "series[0].loads[1].teacher", "\"ANA %2 SOUZA\" daria 8 aulas no MATUTINO, acima das 7 desejadas"},
        {"wanted lessons over the shift's capacity", [](Json& j) { at(j, "/teachers/1/lessons/NOTURNO") = 5; }, nullptr,
         "teachers[1].lessons.NOTURNO", "5 aulas desejadas, acima da capacidade do turno, 4 (1 horários em 4 dias)"},
        {"teacher in no shift",
         [](Json& j) {
             at(j, "/teachers/1/lessons") = {{"MATUTINO", 0}};
             at(j, "/series/0/loads/2").erase("teacher");
             at(j, "/series/1/loads/0").erase("teacher");
         },
         nullptr, "teachers[1].lessons", "o professor não trabalha em nenhum turno"},
        {"duplicate class",
         [](Json& j) {
             at(j, "/classes").push_back({{"name", "1º a"}, {"course", "ENSINO MÉDIO"}, {"series", "1ª SÉRIE A"}});
         },
         nullptr, "classes[2]", "turma repetida: classes[0] já é a turma \"1º A\" da série \"1ª SÉRIE A\""},
        {"second class of a series over the teacher's wanted lessons",
         [](Json& j) {
             at(j, "/classes").push_back({{"name", "1º B"}, {"course", "ENSINO MÉDIO"}, {"series", "1ª SÉRIE A"}});
         },
         nullptr, "series[0].loads[0].teacher", "\"ANA SOUZA\" daria 12 aulas no MATUTINO, acima das 8 desejadas"},
        {"class teacher who does not teach the subject",
         [](Json& j) {
             at(j, "/classes")
                 .push_back({{"name", "1º B"},
                             {"course", "ENSINO MÉDIO"},
                             {"series", "1ª SÉRIE A"},
                             {"teachers", {{{"subject", "MATEMÁTICA"}, {"teacher", "JOÃO D'ÁVILA"}}}}});
         },
         nullptr, "classes[2].teachers[0].teacher", "\"JOÃO D'ÁVILA\" não leciona \"MATEMÁTICA\""},
        {"class teacher of a subject the series lacks",
         [](Json& j) {
             at(j, "/classes/0/teachers") = {{{"subject", "REDES"}, {"teacher", "JOÃO D'ÁVILA"}}};
         },
         nullptr, "classes[0].teachers[0].subject", "a série \"1ª SÉRIE A\" não tem a disciplina \"REDES\""},
        {"class of a series without loads",
         [](Json& j) {
             at(j, "/series/2/loads") = Json::array();
             at(j, "/classes").push_back({{"name", "2º A"}, {"course", "ENSINO MÉDIO"}, {"series", "2ª SÉRIE A"}});
         },
         nullptr, "classes[2].series", "a série \"2ª SÉRIE A\" não tem cargas de disciplinas"},
        {"teacher listed twice", [](Json& j) { at(j, "/teachers").push_back(at(j, "/teachers/0")); }, nullptr,
         "teachers[2].name", "\"ANA SOUZA\" já consta em teachers[0].name"},
        {"teacher listed again with other spaces", listedAgain("/teachers", 0, "ana\u00A0 souza\t"), nullptr,
         "teachers[2].name", "\"ANA SOUZA\" já consta em teachers[0].name"},
        {"subject listed again with decomposed accents", listedAgain("/subjects", 3, "Matema\u0301tica"), nullptr,
         "subjects[4].name", "\"MATEMÁTICA\" já consta em subjects[0].name"},
        {"teacher name over 50 characters", [](Json& j) { at(j, "/teachers/0/name") = longName(51); }, nullptr,
         "teachers[0].name", "tem 51 caracteres; cabem no máximo 50"},
        {"subject name over 80 characters",
         [](Json& j) { at(j, "/subjects/2/name") = at(j, "/subjects/2/name").get<std::string>() + "S"; }, nullptr,
         "subjects[2].name", "tem 81 caracteres; cabem no máximo 80"},
        {"control character in a name", [](Json& j) { at(j, "/teachers/0/name") = "ANA\nSOUZA"; }, nullptr,
         "teachers[0].name", "contém um caractere de controle"},
        {"empty name", [](Json& j) { at(j, "/courses/1/name") = "   "; }, nullptr, "courses[1].name",
         "não pode ficar vazio"},
        {"missing name", [](Json& j) { at(j, "/courses/0").erase("name"); }, nullptr, "courses[0].name", "ausente"},
        {"misspelt key", [](Json& j) { at(j, "/teachers/0/unavailble") = Json::array(); }, nullptr,
         "teachers[0].unavailble", "chave desconhecida; as chaves aqui são name, lessons, subjects, unavailable"},
        {"lessons as text", [](Json& j) { at(j, "/series/0/loads/0/lessons") = "4"; }, nullptr,
         "series[0].loads[0].lessons", "esperado um número inteiro"},
        {"load of no lessons", [](Json& j) { at(j, "/series/0/loads/0/lessons") = 0; }, nullptr,
         "series[0].loads[0].lessons", "0 está fora do intervalo (1 a 99)"},
        {"period out of range", [](Json& j) { j["period"] = 11; }, nullptr, "period",
         "11 está fora do intervalo (1 a 10)"},
        {"year the period tab does not offer", [](Json& j) { j["year"] = 1999; }, nullptr, "year",
         "1999 está fora do intervalo (2012 a"},
        {"minimum days above the maximum",
         [](Json& j) {
             at(j, "/teachers/0/days") = {{"min", 4}, {"max", 2}};
         },
         nullptr, "teachers[0].days", "o mínimo de dias (4) é maior que o máximo (2)"},
        {"minimum days above the days of the teacher's shifts", [](Json& j) { at(j, "/teachers/0/days/min") = 6; },
         nullptr, "teachers[0].days", "o mínimo de dias (6) é maior que os 5 dias"},
        {"days out of the week", [](Json& j) { at(j, "/teachers/1/days/max") = 8; }, nullptr, "teachers[1].days.max",
         "8 está fora do intervalo (1 a 7)"},
        {"days given as a number", [](Json& j) { at(j, "/teachers/1/days") = 3; }, nullptr, "teachers[1].days",
         "esperado um objeto"},
        {"misspelt days key", [](Json& j) { at(j, "/teachers/1/days/maximum") = 3; }, nullptr,
         "teachers[1].days.maximum", "chave desconhecida; as chaves aqui são min, max"},
        {"undesirable slot the shift lacks",
         [](Json& j) {
             at(j, "/teachers/0/undesirable") = {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "09:30 - 10:20"}}};
         },
         nullptr, "teachers[0].undesirable[0].slot", "\"09:30 - 10:20\" não é um horário de MATUTINO"},
        {"undesirable slot without its shift",
         [](Json& j) {
             at(j, "/teachers/0/undesirable") = {{{"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}};
         },
         nullptr, "teachers[0].undesirable[0].shift", "ausente"},
        {"more doubles than the lessons allow", [](Json& j) { at(j, "/series/0/loads/2/doubles") = 2; }, nullptr,
         "series[0].loads[2].doubles", "2 aulas duplas precisam de 4 aulas; a carga tem 2 (no máximo 1 aulas duplas)"},
        {"negative doubles", [](Json& j) { at(j, "/series/0/loads/0/doubles") = -1; }, nullptr,
         "series[0].loads[0].doubles", "-1 está fora do intervalo (0 a 49)"},
        {"weight out of range",
         [](Json& j) {
             j["weights"] = {{"gaps", 3}, {"days", 1001}};
         },
         nullptr, "weights.days", "1001 está fora do intervalo (0 a 1000)"},
        {"misspelt weight",
         [](Json& j) {
             j["weights"] = {{"idle", 3}};
         },
         nullptr, "weights.idle",
         "chave desconhecida; as chaves aqui são gaps, days, doubles, undesirable, doubleAcrossBreak"},
        {"double across the break not true or false",
         [](Json& j) {
             j["weights"] = {{"doubleAcrossBreak", "sim"}};
         },
         nullptr, "weights.doubleAcrossBreak", "deve ser true ou false"},
        {"malformed JSON", nullptr, "{\n \"period\": 1,\n \"shifts\": [}\n", "linha 3, coluna 13",
         "JSON malformado: erro de sintaxe ao ler valor"},
        {"number too large for any type", nullptr, "{\"period\": 1, \"shif\": 222221229e22222222222}", "(arquivo)",
         "JSON malformado: número grande demais: '222221229e22222222222'"},
        {"not an object", nullptr, "[]", "(arquivo)", "esperado um objeto JSON com a escola"},
    };
    return files;
}

} // namespace

class ImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

    QString smallSchoolPath() {
        return testsupport::writeTemporary(m_files, QStringLiteral("small.json"),
                                           testsupport::bytesOf(testsupport::smallSchool()));
    }

private slots:
    void import_storesEveryRegistryInCapitals() {
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), smallSchoolPath()});
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains(QStringLiteral("2 turmas, 13 aulas semanais")), qPrintable(run.out));
        auto connection = fixture.connect();
        const QStringList expected = {QStringLiteral("TURNO_HORARIO=3"),
                                      QStringLiteral("CURSOS=2"),
                                      QStringLiteral("DISCIPLINAS=4"),
                                      QStringLiteral("DISCIPLINAS_HORARIO=12"),
                                      QStringLiteral("PROFESSOR=2"),
                                      QStringLiteral("PROFESSOR_DISCIPLINA=4"),
                                      QStringLiteral("PROFESSOR_HOR_INV=6"),
                                      QStringLiteral("PROFESSOR_HOR_IND=6"),
                                      QStringLiteral("SERIE_MODULO=3"),
                                      QStringLiteral("SERIE_MODULO_HORARIOS=9"),
                                      QStringLiteral("SERIE_MODULO_DISCIPLINA=5"),
                                      QStringLiteral("TURMA=2")};
        QCOMPARE(snapshot(*connection).mid(0, kRegistryTables.size()), expected);

        const auto courses = connection->query(QStringLiteral("SELECT * FROM CURSOS ORDER BY COD"));
        QCOMPARE(courses.text(1, QStringLiteral("CURSO")), QStringLiteral("TÉCNICO EM INFORMÁTICA"));
        QVERIFY(courses.value(1, QStringLiteral("SIGLA")).isNull());
        Json school = testsupport::smallSchool();
        const QString longSubject = QString::fromStdString(at(school, "/subjects/2/name").get<std::string>()).toUpper();
        QCOMPARE(longSubject.size(), 80);
        const auto subjects = connection->query(QStringLiteral("SELECT * FROM DISCIPLINAS ORDER BY COD"));
        QCOMPARE(subjects.text(1, QStringLiteral("DISCIPLINA")), QStringLiteral("LÍNGUA PORTUGUESA"));
        QCOMPARE(subjects.text(1, QStringLiteral("SIGLA")), QStringLiteral("PORT"));
        QCOMPARE(subjects.text(2, QStringLiteral("DISCIPLINA")), longSubject);

        const auto joao = connection->query(QStringLiteral("SELECT * FROM PROFESSOR WHERE PROFESSOR = ?"),
                                            {QStringLiteral("JOÃO D'ÁVILA")});
        QCOMPARE(joao.size(), 1);
        QCOMPARE(joao.integer(0, QStringLiteral("MAT_AULA")), 2);
        QCOMPARE(joao.integer(0, QStringLiteral("VESP_AULA")), 0);
        QCOMPARE(joao.integer(0, QStringLiteral("NOT_AULA")), 4);
        QCOMPARE(joao.text(0, QStringLiteral("MATUTINO")) + joao.text(0, QStringLiteral("VESPERTINO")) +
                     joao.text(0, QStringLiteral("NOTURNO")) + joao.text(0, QStringLiteral("DESATIVADO")),
                 QStringLiteral("SNSN"));
        const int joaoKey = joao.integer(0, QStringLiteral("COD"));
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR_DISCIPLINA"),
                       QStringLiteral("COD = ? AND DISCIPLINA = ?"), {joaoKey, longSubject}),
                 1);

        const auto classes = connection->query(QStringLiteral("SELECT * FROM TURMA ORDER BY COD"));
        QCOMPARE(classes.text(1, QStringLiteral("NOME")), QStringLiteral("INFO 1"));
        QCOMPARE(classes.text(1, QStringLiteral("TURNO")), QStringLiteral("NOTURNO"));
        QCOMPARE(classes.text(1, QStringLiteral("SERIE")), QStringLiteral("MÓDULO I"));
        QCOMPARE(classes.text(0, QStringLiteral("SIGLA_CURSO")), QStringLiteral("EM"));
        QCOMPARE(classes.integer(0, QStringLiteral("SEM_PER")), 2);
        QCOMPARE(classes.integer(0, QStringLiteral("ANO")), 2025);

        const auto loads = connection->query(
            QStringLiteral("SELECT SMD.*, SM.NOME, SM.TURNO, TP.COD_PROFESSOR AS PROFESSOR_TURMA, TP.COD_TURMA AS "
                           "TURMA_PROFESSOR FROM SERIE_MODULO_DISCIPLINA SMD JOIN SERIE_MODULO SM ON SM.COD = SMD.COD "
                           "JOIN TURMA_PROFESSOR TP ON TP.COD_CARGA = SMD.COD_CARGA WHERE TP.NOME_PROFESSOR = ? "
                           "ORDER BY SMD.COD_CARGA"),
            {QStringLiteral("JOÃO D'ÁVILA")});
        QCOMPARE(loads.size(), 2);
        for (int row = 0; row < loads.size(); ++row) {
            QCOMPARE(loads.integer(row, QStringLiteral("PROFESSOR_TURMA")), joaoKey);
            QCOMPARE(loads.integer(row, QStringLiteral("SEM_PER")), 2);
            QCOMPARE(loads.integer(row, QStringLiteral("ANO")), 2025);
        }
        QCOMPARE(loads.integer(0, QStringLiteral("TURMA_PROFESSOR")), classes.integer(0, QStringLiteral("COD")));
        QCOMPARE(loads.text(1, QStringLiteral("SIGLA_DISC")), QStringLiteral("RED"));
        QCOMPARE(loads.text(1, QStringLiteral("TURNO")), QStringLiteral("NOTURNO"));
        // The series without a class keeps its load unallocated.
        const auto open = connection->query(
            QStringLiteral("SELECT * FROM SERIE_MODULO_DISCIPLINA SMD WHERE NOT EXISTS (SELECT 1 FROM TURMA_PROFESSOR "
                           "TP WHERE TP.COD_CARGA = SMD.COD_CARGA)"));
        QCOMPARE(open.size(), 1);
        // The teachers are the classes' own: the loads' old teacher columns stay empty.
        QCOMPARE(count(*connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"),
                       QStringLiteral("COD_PROFESSOR IS NOT NULL OR COD_TURMA IS NOT NULL")),
                 0);
    }

    void import_setsShiftsAndCreatesMarkedGridRows() {
        testsupport::TestDatabase fixture;
        QCOMPARE(runCli({QStringLiteral("import"), fixture.path(), smallSchoolPath()}).status, 0);
        auto connection = fixture.connect();
        const auto night = connection->query(QStringLiteral("SELECT * FROM TURNO WHERE NOME = 'NOTURNO'"));
        QCOMPARE(night.text(0, QStringLiteral("QUINTA")), QStringLiteral("S"));
        QCOMPARE(night.text(0, QStringLiteral("SEXTA")), QStringLiteral("N"));
        const auto timeSlots = connection->query(
            QStringLiteral("SELECT TH.* FROM TURNO_HORARIO TH JOIN TURNO T ON T.COD = TH.COD WHERE T.NOME = "
                           "'MATUTINO' ORDER BY TH.COD_AUTO"));
        QCOMPARE(timeSlots.value(0, QStringLiteral("HORA_INICIAL")).toTime(), QTime(7, 0));
        QCOMPARE(timeSlots.value(1, QStringLiteral("HORA_FINAL")).toTime(), QTime(8, 40));

        // A teacher's unavailable grid: a row per slot of every shift, in start order, times on running days.
        const int joao = connection
                             ->query(QStringLiteral("SELECT COD FROM PROFESSOR WHERE PROFESSOR = ?"),
                                     {QStringLiteral("JOÃO D'ÁVILA")})
                             .integer(0, QStringLiteral("COD"));
        const auto grid = connection->query(QStringLiteral("SELECT * FROM PROFESSOR_HOR_INV WHERE COD = ?"), {joao});
        QCOMPARE(grid.size(), 3);
        QCOMPARE(grid.text(0, QStringLiteral("TURNO")), QStringLiteral("MATUTINO"));
        QCOMPARE(grid.text(0, QStringLiteral("MATUTINO")), QStringLiteral("S"));
        QVERIFY(grid.value(0, QStringLiteral("NOTURNO")).isNull());
        QCOMPARE(grid.text(0, QStringLiteral("SEGUNDA")), QStringLiteral("07:00 - 07:50"));
        QCOMPARE(grid.text(1, QStringLiteral("SEXTA")), QStringLiteral("07:50 - 08:40"));
        QVERIFY(grid.value(0, QStringLiteral("DOMINGO")).isNull());
        QCOMPARE(grid.text(1, QStringLiteral("CHECK_SEX")), QStringLiteral("S"));
        QCOMPARE(grid.text(2, QStringLiteral("TURNO")), QStringLiteral("NOTURNO"));
        QVERIFY(grid.value(2, QStringLiteral("SEXTA")).isNull());
        QCOMPARE(grid.text(2, QStringLiteral("CHECK_QUI")), QStringLiteral("S"));
        const QString anyMark =
            QStringLiteral("(CHECK_DOM = 'S' OR CHECK_SEG = 'S' OR CHECK_TER = 'S' OR CHECK_QUA = 'S' OR "
                           "CHECK_QUI = 'S' OR CHECK_SEX = 'S' OR CHECK_SAB = 'S')");
        QCOMPARE(
            count(*connection, QStringLiteral("PROFESSOR_HOR_INV"), QStringLiteral("COD = ? AND ") + anyMark, {joao}),
            2);
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR_HOR_IND"), anyMark), 0);
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR_HOR_IND"), QStringLiteral("CHECK_SEG = 'N'")), 6);

        // The tied subject is marked at its one slot-day; the others are free (all "N").
        QCOMPARE(count(*connection, QStringLiteral("DISCIPLINAS_HORARIO"), anyMark), 1);
        QCOMPARE(count(*connection, QStringLiteral("DISCIPLINAS_HORARIO"),
                       QStringLiteral("CHECK_TER = 'S' AND TERCA = '07:50 - 08:40'")),
                 1);

        // Series grids: every slot-day when the file lists none, else the listed ones.
        auto marks = [&](const QString& series) {
            const auto rows = connection->query(
                QStringLiteral("SELECT SMH.* FROM SERIE_MODULO_HORARIOS SMH JOIN SERIE_MODULO SM ON SM.COD = SMH.COD "
                               "WHERE SM.NOME = ?"),
                {series});
            int total = 0;
            for (int row = 0; row < rows.size(); ++row) {
                for (const char* column :
                     {"CHECK_DOM", "CHECK_SEG", "CHECK_TER", "CHECK_QUA", "CHECK_QUI", "CHECK_SEX", "CHECK_SAB"})
                    total += rows.text(row, QString::fromLatin1(column)) == QLatin1String("S");
            }
            return total;
        };
        QCOMPARE(marks(QStringLiteral("1ª SÉRIE A")), 10);
        QCOMPARE(marks(QStringLiteral("MÓDULO I")), 3);
        QCOMPARE(marks(QStringLiteral("2ª SÉRIE A")), 2);
    }

    void import_withoutPeriodAndYear_takesTheStoredOnes() {
        testsupport::TestDatabase fixture;
        Json school = testsupport::smallSchool();
        school.erase("period");
        school.erase("year");
        const QString path =
            testsupport::writeTemporary(m_files, QStringLiteral("noperiod.json"), testsupport::bytesOf(school));
        QCOMPARE(runCli({QStringLiteral("import"), fixture.path(), path}).status, 0);
        auto connection = fixture.connect();
        QCOMPARE(count(*connection, QStringLiteral("TURMA"), QStringLiteral("SEM_PER = 1 AND ANO = ?"),
                       {QDate::currentDate().year()}),
                 2);
        QCOMPARE(count(*connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"), QStringLiteral("SEM_PER = 1")), 5);
    }

    // A second class of a series with teachers of its own: each class's teachers are stored for it.
    void import_classesOfOneSeries_eachWithItsTeachers() {
        Json school = testsupport::smallSchool();
        at(school, "/teachers")
            .push_back(
                {{"name", "CAIO"}, {"lessons", {{"MATUTINO", 8}}}, {"subjects", {"MATEMÁTICA", "LÍNGUA PORTUGUESA"}}});
        at(school, "/classes")
            .push_back({{"name", "1º B"},
                        {"course", "ENSINO MÉDIO"},
                        {"series", "1ª SÉRIE A"},
                        {"teachers",
                         {{{"subject", "MATEMÁTICA"}, {"teacher", "CAIO"}},
                          {{"subject", "LÍNGUA PORTUGUESA"}, {"teacher", "CAIO"}},
                          {{"subject", "INTRODUÇÃO À PROGRAMAÇÃO ORIENTADA A OBJETOS E ESTRUTURAS DE DADOS AVANÇADAS "
                                       "INT"}}}}});
        testsupport::TestDatabase fixture;
        const QString path =
            testsupport::writeTemporary(m_files, QStringLiteral("two.json"), testsupport::bytesOf(school));
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        auto connection = fixture.connect();
        const auto rows = connection->query(
            QStringLiteral("SELECT T.NOME, SMD.DISCIPLINA, TP.NOME_PROFESSOR FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA "
                           "SMD ON SMD.COD = T.COD_SERIE LEFT JOIN TURMA_PROFESSOR TP ON TP.COD_TURMA = T.COD AND "
                           "TP.COD_CARGA = SMD.COD_CARGA WHERE T.SERIE = ? ORDER BY T.NOME, SMD.COD_CARGA"),
            {QStringLiteral("1ª SÉRIE A")});
        QStringList found;
        for (int r = 0; r < rows.size(); ++r)
            found << rows.text(r, QStringLiteral("NOME")) + QLatin1Char('=') +
                         rows.text(r, QStringLiteral("NOME_PROFESSOR"));
        QCOMPARE(found, (QStringList{"1º A=ANA SOUZA", "1º A=ANA SOUZA", "1º A=JOÃO D'ÁVILA", "1º B=CAIO", "1º B=CAIO",
                                     "1º B="}));
        QCOMPARE(count(*connection, QStringLiteral("SERIE_MODULO_DISCIPLINA")), 5); // the series' loads, once
    }

    void import_refusesBadFile_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < badFiles().size(); ++i)
            QTest::newRow(badFiles()[i].name) << int(i);
    }
    void import_refusesBadFile() {
        QFETCH(int, index);
        const BadFile& bad = badFiles()[size_t(index)];
        QByteArray bytes;
        if (bad.raw) {
            bytes = bad.raw;
        } else {
            Json school = testsupport::smallSchool();
            bad.change(school);
            bytes = testsupport::bytesOf(school);
        }
        testsupport::TestDatabase fixture;
        const QStringList before = snapshot(*fixture.connect());
        const QString path = testsupport::writeTemporary(m_files, QStringLiteral("bad.json"), bytes);
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QCOMPARE(run.status, 2);
        const QString place = QString::fromUtf8(bad.place) + QStringLiteral(": ");
        const QString message = QString::fromUtf8(bad.message);
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(place) && line.contains(message);
        });
        QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1...%2\" in:\n%3").arg(place, message, run.err)));
        QVERIFY(lines.last().endsWith(QStringLiteral("nada foi gravado")));
        QCOMPARE(snapshot(*fixture.connect()), before);
    }

    void import_storesTheWeekWishesDoublesAndWeights() {
        Json school = testsupport::smallSchool();
        at(school, "/teachers/0/days") = {{"min", 2}, {"max", 3}};
        at(school, "/teachers/1/days") = {{"max", 4}};
        at(school,
           "/teachers/0/undesirable") = {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:50 - 08:40"}},
                                         {{"shift", "MATUTINO"}, {"day", "SEGUNDA"}, {"slot", "07:00 - 07:50"}}};
        at(school, "/series/0/loads/0/doubles") = 2;
        school["weights"] = {{"gaps", 4}, {"undesirable", 2}, {"doubleAcrossBreak", true}};
        testsupport::TestDatabase fixture;
        const QString path =
            testsupport::writeTemporary(m_files, QStringLiteral("wishes.json"), testsupport::bytesOf(school));
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(run.status == 0, qPrintable(run.err));

        const generation::Snapshot snapshot = db::SnapshotLoader(fixture.database().connection()).load(2, 2025);
        const auto teacher = [&](const char* name) {
            return *std::find_if(snapshot.professores.begin(), snapshot.professores.end(),
                                 [&](const generation::TeacherInfo& t) { return t.professor == name; });
        };
        const generation::TeacherInfo ana = teacher("ANA SOUZA");
        QCOMPARE(ana.diasMin, std::optional<int>(2));
        QCOMPARE(ana.diasMax, std::optional<int>(3));
        QStringList marks;
        for (const generation::AvailabilityRow& row : ana.horariosIndesejaveis) {
            for (int day = 0; day < generation::kDayCount; ++day) {
                if (row.check[day] == "S")
                    marks << QString::fromStdString(row.turno + " " + row.horario[day]) + QLatin1Char(' ') +
                                 QString::number(day);
            }
        }
        marks.sort();
        QCOMPARE(marks,
                 (QStringList{QStringLiteral("MATUTINO 07:00 - 07:50 1"), QStringLiteral("MATUTINO 07:50 - 08:40 5")}));
        const generation::TeacherInfo joao = teacher("JOÃO D'ÁVILA");
        QVERIFY(!joao.diasMin);
        QCOMPARE(joao.diasMax, std::optional<int>(4));
        QVERIFY(joao.horariosIndesejaveis.size() == 3); // one row per slot, none marked
        int doubles = 0;
        for (const generation::SeriesInfo& series : snapshot.series) {
            for (const generation::SeriesLoad& load : series.disciplinas)
                doubles += load.aulasDuplas * 100 + (load.aulasDuplas > 0 ? load.qtdAula : 0);
        }
        QCOMPARE(doubles, 204); // two doubles, in the load of four lessons only
        QCOMPARE((std::array{snapshot.pesos.janelas, snapshot.pesos.dias, snapshot.pesos.duplas,
                             snapshot.pesos.indesejaveis}),
                 (std::array{4, 9, 1, 2}));
        QVERIFY(snapshot.pesos.duplaAtravessaIntervalo);
    }

    // The rooms land in their registry with their grids, and the keys asking for a kind or a room on subjects,
    // loads and classes point at them.
    void import_storesTheRoomsAndWhatNeedsThem() {
        Json school = testsupport::smallSchool();
        school["rooms"] = {{{"name", "LAB 1"}, {"kind", "LABORATÓRIO"}},
                           {{"name", "QUADRA"},
                            {"kind", "QUADRA"},
                            {"capacity", 2},
                            {"unavailable", {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}}}},
                           {{"name", "SALA 1"}, {"kind", "SALA DE MÚSICA"}}};
        at(school, "/subjects/3/room_kind") = "LABORATÓRIO";
        at(school, "/series/0/loads/0/room_kind") = "QUADRA";
        at(school, "/series/0/loads/1/room") = "LAB 1";
        at(school, "/classes/0/room") = "SALA 1";
        testsupport::TestDatabase fixture;
        const QString path =
            testsupport::writeTemporary(m_files, QStringLiteral("rooms.json"), testsupport::bytesOf(school));
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        db::Connection& connection = fixture.database().connection();
        const auto rooms =
            connection.query(QStringLiteral("SELECT COD, NOME, TIPO, CAPACIDADE FROM SALA ORDER BY NOME"));
        QCOMPARE(rooms.size(), 3);
        QCOMPARE(rooms.integer(1, "CAPACIDADE"), 2);
        const QVariant court = rooms.value(1, "COD");
        QCOMPARE(count(connection, QStringLiteral("SALA_HORARIO"), QStringLiteral("COD = ?"), {court}), 3);
        QCOMPARE(
            count(connection, QStringLiteral("SALA_HORARIO"), QStringLiteral("COD = ? AND CHECK_SEX = 'S'"), {court}),
            1);
        // A kind of the school's own joins the list the tabs offer.
        QCOMPARE(count(connection, QStringLiteral("TIPO_SALA"), QStringLiteral("NOME = 'SALA DE MÚSICA'")), 1);
        QCOMPARE(connection.query(QStringLiteral("SELECT TIPO_SALA FROM DISCIPLINAS WHERE DISCIPLINA = 'REDES'"))
                     .text(0, "TIPO_SALA"),
                 QStringLiteral("LABORATÓRIO"));
        QCOMPARE(count(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"),
                       QStringLiteral("DISCIPLINA = 'MATEMÁTICA' AND TIPO_SALA = 'QUADRA' AND COD_SALA IS NULL")),
                 1);
        QCOMPARE(count(connection, QStringLiteral("SERIE_MODULO_DISCIPLINA"),
                       QStringLiteral("COD_SALA = ? AND DISCIPLINA = 'LÍNGUA PORTUGUESA'"), {rooms.value(0, "COD")}),
                 1);
        QCOMPARE(count(connection, QStringLiteral("TURMA"), QStringLiteral("COD_SALA = ?"), {rooms.value(2, "COD")}),
                 1);
        QCOMPARE(count(connection, QStringLiteral("TURMA"), QStringLiteral("COD_SALA IS NULL")), 1);
    }

    void import_refusesADatabaseThatHoldsASchool() {
        testsupport::TestDatabase fixture;
        QCOMPARE(runCli({QStringLiteral("import"), fixture.path(), smallSchoolPath()}).status, 0);
        const QStringList before = snapshot(*fixture.connect());
        const auto again = runCli({QStringLiteral("import"), fixture.path(), smallSchoolPath()});
        QCOMPARE(again.status, 2);
        QVERIFY(again.err.contains(QStringLiteral("já contém uma escola")));
        QCOMPARE(snapshot(*fixture.connect()), before);
    }

    void import_failingMidway_writesNothing() {
        testsupport::TestDatabase fixture;
        // Classes are stored after every other registry: a class the database rejects fails the last steps.
        fixture.connect()->execute(
            QStringLiteral("ALTER TABLE TURMA ADD CONSTRAINT TURMA_NOT_INFO CHECK (NOME <> 'INFO 1')"));
        const QStringList before = snapshot(*fixture.connect());
        const auto run = runCli({QStringLiteral("import"), fixture.path(), smallSchoolPath()});
        QCOMPARE(run.status, 1);
        QVERIFY(run.err.contains(QStringLiteral("nada foi gravado")));
        QCOMPARE(snapshot(*fixture.connect()), before);
    }

    void import_unreadableFileOrMissingDatabase_isRefused() {
        testsupport::TestDatabase fixture;
        QCOMPARE(
            runCli({QStringLiteral("import"), fixture.path(), m_files.filePath(QStringLiteral("none.json"))}).status,
            2);
        QCOMPARE(
            runCli({QStringLiteral("import"), m_files.filePath(QStringLiteral("NONE.FDB")), smallSchoolPath()}).status,
            2);
        QVERIFY(!QFile::exists(m_files.filePath(QStringLiteral("NONE.FDB"))));
    }

    void import_realSchools_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("classes");
        QTest::addColumn<int>("teachers");
        QTest::addColumn<int>("lessons");
        QTest::newRow("brazil1") << "brazil1.json" << 3 << 8 << 75;
        QTest::newRow("brazil5") << "brazil5.json" << 13 << 31 << 325;
    }
    void import_realSchools() {
        QFETCH(QString, file);
        QFETCH(int, classes);
        QFETCH(int, teachers);
        QFETCH(int, lessons);
        const QString path = QStringLiteral(ZAVONTE_SHARED_DATA "/xhstt-brazil/") + file;
        if (!QFile::exists(path))
            QSKIP("the shared data folder is not beside the repository");
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        auto connection = fixture.connect();
        QCOMPARE(count(*connection, QStringLiteral("TURMA")), classes);
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR")), teachers);
        QCOMPARE(connection
                     ->query(QStringLiteral("SELECT SUM(SMD.QTD_AULA) AS QTD FROM SERIE_MODULO_DISCIPLINA SMD JOIN "
                                            "TURMA_PROFESSOR TP ON TP.COD_CARGA = SMD.COD_CARGA"))
                     .integer(0, QStringLiteral("QTD")),
                 lessons);
        // Every grid has one row per slot of the one shift: 25 slot-days in five rows.
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR_HOR_INV")), teachers * 5);
    }

    void demo_createsTheSampleSchool() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DEMO.FDB"));
        const auto run = runCli({QStringLiteral("demo"), path});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        auto connection = db::Connection::open({path, QStringLiteral("SYSDBA"), QString()});
        QCOMPARE(count(*connection, QStringLiteral("TURMA")), 12);
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR")), 25);
        QCOMPARE(connection->query(QStringLiteral("SELECT DISTINCT TURNO FROM TURMA")).size(), 3);
        QCOMPARE(connection->query(QStringLiteral("SELECT DISTINCT COD FROM TURNO_HORARIO")).size(), 3);
        QVERIFY(count(*connection, QStringLiteral("DISCIPLINAS_HORARIO"), QStringLiteral("CHECK_SEG = 'S'")) > 0);
        QVERIFY(count(*connection, QStringLiteral("PROFESSOR_HOR_INV"), QStringLiteral("CHECK_SEX = 'S'")) > 0);
        QCOMPARE(count(*connection, QStringLiteral("PROFESSOR"), QStringLiteral("PROFESSOR = ?"),
                       {QStringLiteral("JOÃO BATISTA D'ÁVILA")}),
                 1);
        // Every class is of the stored period and year, and every load has its teacher.
        QCOMPARE(count(*connection, QStringLiteral("TURMA"), QStringLiteral("SEM_PER = 1 AND ANO = ?"),
                       {QDate::currentDate().year()}),
                 12);
        QCOMPARE(count(*connection,
                       QStringLiteral("SERIE_MODULO_DISCIPLINA SMD JOIN TURMA T ON T.COD_SERIE = SMD.COD LEFT JOIN "
                                      "TURMA_PROFESSOR TP ON TP.COD_TURMA = T.COD AND TP.COD_CARGA = SMD.COD_CARGA"),
                       QStringLiteral("TP.COD_TURMA IS NULL")),
                 0);
        // The 6º ANO has two classes sharing its loads, each with its own teacher of Portuguese and Mathematics.
        const auto sixth = connection->query(
            QStringLiteral("SELECT T.NOME, SMD.DISCIPLINA, TP.NOME_PROFESSOR FROM TURMA T JOIN SERIE_MODULO_DISCIPLINA "
                           "SMD ON SMD.COD = T.COD_SERIE JOIN TURMA_PROFESSOR TP ON TP.COD_TURMA = T.COD AND "
                           "TP.COD_CARGA = SMD.COD_CARGA WHERE T.SERIE = ? AND SMD.DISCIPLINA IN ('MATEMÁTICA', "
                           "'LÍNGUA PORTUGUESA') ORDER BY T.NOME, SMD.DISCIPLINA"),
            {QStringLiteral("6º ANO")});
        QStringList taught;
        for (int r = 0; r < sixth.size(); ++r)
            taught << sixth.text(r, QStringLiteral("NOME")) + QLatin1Char(' ') +
                          sixth.text(r, QStringLiteral("DISCIPLINA")) + QLatin1Char('=') +
                          sixth.text(r, QStringLiteral("NOME_PROFESSOR"));
        QCOMPARE(taught,
                 (QStringList{"6º A LÍNGUA PORTUGUESA=FRANCISCO DE ASSIS", "6º A MATEMÁTICA=CARLOS EDUARDO LIMA",
                              "6º B LÍNGUA PORTUGUESA=LUCIANA FERREIRA", "6º B MATEMÁTICA=JOÃO BATISTA D'ÁVILA"}));
    }

    void demo_refusesAnExistingPath() {
        testsupport::TestDatabase fixture;
        const QStringList before = snapshot(*fixture.connect());
        QCOMPARE(runCli({QStringLiteral("demo"), fixture.path()}).status, 2);
        QCOMPARE(snapshot(*fixture.connect()), before);
    }
};

QTEST_GUILESS_MAIN(ImportTest)
#include "ImportTest.moc"
