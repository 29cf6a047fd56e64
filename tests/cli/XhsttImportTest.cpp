#include <list>

#include <QDate>
#include <QFile>
#include <QTest>

#include "db/SnapshotLoader.hpp"
#include "db/StoredClassGrid.hpp"
#include "db/TimetableStore.hpp"
#include "generation/Meetings.hpp"
#include "generation/Quality.hpp"

#include "SchoolFiles.hpp"
#include "support/TestDatabase.hpp"

using testsupport::runCli;

namespace {

// The year the sample school and an imported XHSTT instance are made for: the current one.
QString sampleYear() {
    return QString::number(QDate::currentDate().year());
}

// Two days of two times; teachers A (two lessons in each class) and B (two in C1, never at Tu_2); class C1 all
// week, class C2 at the first times only. A's lessons in C1 want a double and A wants one day at most: the solution
// "GOOD" gives A two days (9) and C1 no double (1), cost 10. "CLASH" gives A two lessons at Mo_1.
const char* const kInstance = R"(<HighSchoolTimetableArchive>
 <Instances>
  <Instance Id="Tiny">
   <MetaData><Name>Tiny</Name></MetaData>
   <Times>
    <TimeGroups>
     <Day Id="gr_Mo"><Name>Mo</Name></Day>
     <Day Id="gr_Tu"><Name>Tu</Name></Day>
     <TimeGroup Id="gr_Two"><Name>Two</Name></TimeGroup>
    </TimeGroups>
    <Time Id="Mo_1"><Name>Mo_1</Name><Day Reference="gr_Mo"/><TimeGroups><TimeGroup Reference="gr_Two"/></TimeGroups></Time>
    <Time Id="Mo_2"><Name>Mo_2</Name><Day Reference="gr_Mo"/></Time>
    <Time Id="Tu_1"><Name>Tu_1</Name><Day Reference="gr_Tu"/><TimeGroups><TimeGroup Reference="gr_Two"/></TimeGroups></Time>
    <Time Id="Tu_2"><Name>Tu_2</Name><Day Reference="gr_Tu"/></Time>
    <!--TIME-->
   </Times>
   <Resources>
    <ResourceTypes>
     <ResourceType Id="Teacher"><Name>Teacher</Name></ResourceType>
     <ResourceType Id="Class"><Name>Class</Name></ResourceType>
     <ResourceType Id="Room"><Name>Room</Name></ResourceType>
    </ResourceTypes>
    <ResourceGroups>
     <ResourceGroup Id="gr_Teachers"><Name>allTeachers</Name><ResourceType Reference="Teacher"/></ResourceGroup>
    </ResourceGroups>
    <Resource Id="A"><Name>Ana</Name><ResourceType Reference="Teacher"/><ResourceGroups><ResourceGroup Reference="gr_Teachers"/></ResourceGroups></Resource>
    <Resource Id="B"><Name>Bruno</Name><ResourceType Reference="Teacher"/><ResourceGroups><ResourceGroup Reference="gr_Teachers"/></ResourceGroups></Resource>
    <Resource Id="C1"><Name>C1</Name><ResourceType Reference="Class"/></Resource>
    <Resource Id="C2"><Name>C2</Name><ResourceType Reference="Class"/></Resource>
    <Resource Id="R1"><Name>Sala 1</Name><ResourceType Reference="Room"/></Resource>
   </Resources>
   <Events>
    <EventGroups>
     <Course Id="gr_Mat"><Name>Matemática</Name></Course>
     <Course Id="gr_Por"><Name>Português</Name></Course>
     <EventGroup Id="gr_All"><Name>All</Name></EventGroup>
    </EventGroups>
    <Event Id="A-C1"><Name>A-C1</Name><Duration>2</Duration><Course Reference="gr_Mat"/><EventGroups><EventGroup Reference="gr_All"/></EventGroups>
     <Resources><Resource Reference="C1"><Role>Class</Role></Resource><Resource Reference="A"><Role>Teacher</Role></Resource><!--RESOURCE--></Resources><!--EVENT--></Event>
    <Event Id="B-C1"><Name>B-C1</Name><Duration>2</Duration><Course Reference="gr_Por"/><EventGroups><EventGroup Reference="gr_All"/></EventGroups>
     <Resources><Resource Reference="C1"><Role>Class</Role></Resource><Resource Reference="B"><Role>Teacher</Role></Resource></Resources></Event>
    <Event Id="A-C2"><Name>A-C2</Name><Duration>2</Duration><Course Reference="gr_Mat"/><EventGroups><EventGroup Reference="gr_All"/></EventGroups>
     <Resources><Resource Reference="C2"><Role>Class</Role></Resource><Resource Reference="A"><Role>Teacher</Role></Resource></Resources></Event>
   </Events>
   <Constraints>
    <AssignTimeConstraint Id="Assign"><Name>AssignTimes</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><EventGroups><EventGroup Reference="gr_All"/></EventGroups></AppliesTo></AssignTimeConstraint>
    <SplitEventsConstraint Id="Split"><Name>Split</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><EventGroups><EventGroup Reference="gr_All"/></EventGroups></AppliesTo>
     <MinimumDuration>1</MinimumDuration><MaximumDuration><!--SPLIT-->2</MaximumDuration><MinimumAmount>1</MinimumAmount><MaximumAmount>9</MaximumAmount></SplitEventsConstraint>
    <SpreadEventsConstraint Id="Spread"><Name>Spread</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><EventGroups><EventGroup Reference="gr_All"/></EventGroups></AppliesTo>
     <TimeGroups><TimeGroup Reference="gr_Mo"><Minimum>0</Minimum><Maximum>1</Maximum></TimeGroup><TimeGroup Reference="gr_Tu"><Minimum>0</Minimum><Maximum>1</Maximum></TimeGroup></TimeGroups></SpreadEventsConstraint>
    <PreferTimesConstraint Id="Prefer"><Name>Times for duration 2</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><EventGroups><EventGroup Reference="gr_All"/></EventGroups></AppliesTo>
     <TimeGroups><TimeGroup Reference="gr_Two"/></TimeGroups><Duration>2</Duration></PreferTimesConstraint>
    <AvoidClashesConstraint Id="Clashes"><Name>NoClashes</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><ResourceGroups><ResourceGroup Reference="gr_Teachers"/></ResourceGroups></AppliesTo></AvoidClashesConstraint>
    <AvoidUnavailableTimesConstraint Id="Unavailable_B"><Name>ForbiddenTimesOfB</Name><Required><!--UNAVAILABLE-->true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><Resources><Resource Reference="B"/></Resources></AppliesTo><Times><Time Reference="Tu_2"/></Times></AvoidUnavailableTimesConstraint>
    <AvoidUnavailableTimesConstraint Id="Unavailable_C2"><Name>C2 at first times</Name><Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><Resources><Resource Reference="C2"/></Resources></AppliesTo><Times><Time Reference="Mo_2"/><Time Reference="Tu_2"/></Times></AvoidUnavailableTimesConstraint>
    <LimitIdleTimesConstraint Id="Idle"><Name>No idle times</Name><Required>false</Required><Weight>3</Weight><CostFunction><!--IDLECOST-->Linear</CostFunction>
     <AppliesTo><ResourceGroups><ResourceGroup Reference="gr_Teachers"/></ResourceGroups></AppliesTo>
     <TimeGroups><TimeGroup Reference="gr_Mo"/><TimeGroup Reference="gr_Tu"/></TimeGroups><Minimum>0</Minimum><Maximum>0</Maximum></LimitIdleTimesConstraint>
    <ClusterBusyTimesConstraint Id="Days_A"><Name>Not more than 1 day</Name><Required><!--CLUSTER-->false</Required><Weight>9</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><Resources><Resource Reference="A"/></Resources></AppliesTo>
     <TimeGroups><TimeGroup Reference="gr_Mo"/><TimeGroup Reference="gr_Tu"/></TimeGroups><Minimum>0</Minimum><Maximum>1</Maximum></ClusterBusyTimesConstraint>
    <DistributeSplitEventsConstraint Id="Doubles"><Name>At least 1 double lesson</Name><Required>false</Required><Weight><!--DOUBLESWEIGHT-->1</Weight><CostFunction>Linear</CostFunction>
     <AppliesTo><Events><Event Reference="A-C1"/></Events></AppliesTo><Duration>2</Duration><Minimum>1</Minimum><Maximum>1</Maximum></DistributeSplitEventsConstraint>
    <!--CONSTRAINT-->
   </Constraints>
  </Instance>
  <!--INSTANCE-->
 </Instances>
 <SolutionGroups>
  <SolutionGroup Id="GOOD"><MetaData/>
   <Solution Reference="Tiny"><Events>
    <Event Reference="A-C1"><Duration>1</Duration><Time Reference="Mo_2"/></Event>
    <Event Reference="A-C1"><Duration>1</Duration><Time Reference="Tu_2"/></Event>
    <Event Reference="B-C1"><Duration>1</Duration><Time Reference="Mo_1"/></Event>
    <Event Reference="B-C1"><Duration>1</Duration><Time Reference="Tu_1"/></Event>
    <Event Reference="A-C2"><Duration>1</Duration><Time Reference="Mo_1"/></Event>
    <Event Reference="A-C2"><Duration>1</Duration><Time Reference="Tu_1"/></Event>
    <!--BLOCK-->
   </Events></Solution>
  </SolutionGroup>
  <SolutionGroup Id="CLASH"><MetaData/>
   <Solution Reference="Tiny"><Events>
    <Event Reference="A-C1"><Duration>2</Duration><Time Reference="Mo_1"/></Event>
    <Event Reference="A-C2"><Duration>1</Duration><Time Reference="Mo_1"/></Event>
   </Events></Solution>
  </SolutionGroup>
 </SolutionGroups>
</HighSchoolTimetableArchive>
)";

// A LimitBusyTimesConstraint over each day for one resource, kept for the whole run.
const char* busyTimes(const std::vector<std::array<const char*, 6>>& constraints) {
    static std::list<std::string> texts;
    std::string text;
    for (const auto& [id, required, weight, resource, minimum, maximum] : constraints)
        text += std::string("<LimitBusyTimesConstraint Id=\"") + id + "\"><Name>" + id + "</Name><Required>" +
                required + "</Required><Weight>" + weight +
                "</Weight><CostFunction>Linear</CostFunction><AppliesTo><Resources>" + "<Resource Reference=\"" +
                resource + "\"/></Resources></AppliesTo><TimeGroups><TimeGroup " +
                "Reference=\"gr_Mo\"/><TimeGroup Reference=\"gr_Tu\"/></TimeGroups><Minimum>" + minimum +
                "</Minimum><Maximum>" + maximum + "</Maximum></LimitBusyTimesConstraint>";
    return texts.emplace_back(text).c_str();
}

QByteArray instance(const QList<std::pair<const char*, const char*>>& changes = {}) {
    QString text = QString::fromUtf8(kInstance);
    for (const auto& [marker, replacement] : changes)
        text.replace(QString::fromUtf8(marker), QString::fromUtf8(replacement));
    return text.toUtf8();
}

int count(db::Connection& connection, const QString& table) {
    return connection.query(QStringLiteral("SELECT COUNT(*) AS QTD FROM ") + table).integer(0, QStringLiteral("QTD"));
}

// Rows of the registry and timetable tables an import may write.
QStringList rowCounts(db::Connection& connection) {
    QStringList result;
    for (const char* table : {"TURNO_HORARIO", "DISCIPLINAS", "PROFESSOR", "SERIE_MODULO", "SERIE_MODULO_DISCIPLINA",
                              "TURMA", "CABECALHO", "GERAR_HORARIOS"})
        result << QString::fromLatin1(table) + QLatin1Char('=') +
                      QString::number(count(connection, QString::fromLatin1(table)));
    return result;
}

// The program's cost of the timetable stored for the database's period and year, from its stored class grids.
generation::QualityReport storedQuality(db::Connection& connection) {
    const auto period = connection.query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
    const int semPer = period.integer(0, QStringLiteral("PERIODO"));
    const int ano = period.integer(0, QStringLiteral("ANO"));
    const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(semPer, ano);
    return generation::evaluateQuality(
        snapshot, db::TimetableStore(connection).view(QString::number(semPer), QString::number(ano)));
}

struct BadInstance {
    const char* name;
    QList<std::pair<const char*, const char*>> changes;
    const char* solution;
    const char* place;
    const char* message;
};

// Hostile files: nesting far deeper than any instance, more elements than any school has, a file too large.
const std::string& deepNesting() {
    static const std::string text = [] {
        std::string nested;
        for (int i = 0; i < 130000; ++i)
            nested += "<a>";
        for (int i = 0; i < 130000; ++i)
            nested += "</a>";
        return nested;
    }();
    return text;
}
const std::string& manyElements() {
    static const std::string text = [] {
        std::string elements;
        for (int i = 0; i <= 500000; ++i)
            elements += "<a/>";
        return elements;
    }();
    return text;
}
const std::string& largeFile() {
    static const std::string text = "<!--" + std::string(33 << 20, ' ') + "-->";
    return text;
}

const std::vector<BadInstance>& badInstances() {
    static const std::vector<BadInstance> cases = {
        {"nested 130000 deep",
         {{"<!--CONSTRAINT-->", deepNesting().c_str()}},
         "",
         "(arquivo)",
         "elementos aninhados em mais de 64 níveis"},
        {"500001 elements",
         {{"<!--CONSTRAINT-->", manyElements().c_str()}},
         "",
         "(arquivo)",
         "mais de 500000 elementos"},
        {"33 MiB", {{"<!--CONSTRAINT-->", largeFile().c_str()}}, "", "(arquivo)", "o arquivo tem 34 MiB"},
        {"external entity in a name",
         {{"<HighSchoolTimetableArchive>",
           "<!DOCTYPE HighSchoolTimetableArchive [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]>"
           "<HighSchoolTimetableArchive>"},
          {"<Name>Ana</Name>", "<Name>An&ext;a</Name>"}},
         "",
         "(arquivo)",
         "a referência à entidade &ext; não é lida"},
        {"an event Id twice",
         {{"<Event Id=\"B-C1\">", "<Event Id=\"A-C1\">"}},
         "",
         "(Event \"A-C1\")",
         "o Id \"A-C1\" já é de outro Event do arquivo"},
        {"weight not a number",
         {{"<!--DOUBLESWEIGHT-->1", "abc"}},
         "",
         "(Weight)",
         "\"abc\" não é um número inteiro válido em Weight"},
        {"weight beyond any integer",
         {{"<!--DOUBLESWEIGHT-->1", "99999999999"}},
         "",
         "(Weight)",
         "\"99999999999\" não é um número inteiro válido em Weight"},
        {"weight too large",
         {{"<!--DOUBLESWEIGHT-->1", "2000000000"}},
         "",
         "(Weight)",
         "peso 2000000000 fora do intervalo"},
        {"negative weight", {{"<!--DOUBLESWEIGHT-->1", "-5"}}, "", "(Weight)", "peso -5 fora do intervalo"},
        {"subject name longer than 80",
         {{"<Name>Matemática</Name>",
           "<Name>Matemática aplicada às ciências da natureza e às suas tecnologias no ensino médio integrado</Name>"}},
         "",
         "(Event \"A-C1\")",
         "tem 91 caracteres; cabem no máximo 80"},
        {"malformed XML", {{"<Events>", "<Events"}}, "", "(arquivo)", "XML malformado"},
        {"two instances",
         {{"<!--INSTANCE-->", "<Instance Id=\"Other\"/>"}},
         "",
         "(arquivo)",
         "o arquivo tem 2 instâncias"},
        {"two rooms of an event",
         {{"<!--RESOURCE-->",
           "<Resource Reference=\"R1\"><Role>Room</Role></Resource><Resource><Role>Other</Role><ResourceType "
           "Reference=\"Room\"/></Resource>"}},
         "",
         "(Event \"A-C1\")",
         "o evento tem mais de uma sala"},
        {"room to assign from no rooms said",
         {{"<!--RESOURCE-->", "<Resource><Role>Room</Role><ResourceType Reference=\"Room\"/></Resource>"}},
         "",
         "(Event \"A-C1\")",
         "o evento pede uma sala a atribuir (papel \"Room\") sem dizer de quais salas"},
        {"room preferred, not required",
         {{"<!--RESOURCE-->", "<Resource><Role>Room</Role><ResourceType Reference=\"Room\"/></Resource>"},
          {"<!--CONSTRAINT-->",
           "<PreferResourcesConstraint Id=\"Rooms\"><Name>Rooms</Name><Required>false</Required><Weight>1</Weight>"
           "<AppliesTo><Events><Event Reference=\"A-C1\"/></Events></AppliesTo><Resources><Resource "
           "Reference=\"R1\"/></Resources><Role>Room</Role></PreferResourcesConstraint>"}},
         "",
         "(PreferResourcesConstraint \"Rooms\")",
         "salas preferidas; no programa a sala pedida é uma regra"},
        {"room of a resource type the program has not",
         {{"<ResourceType Id=\"Room\"><Name>Room</Name></ResourceType>",
           "<ResourceType Id=\"Room\"><Name>Room</Name></ResourceType><ResourceType "
           "Id=\"Bus\"><Name>Bus</Name></ResourceType>"},
          {"<!--RESOURCE-->", "<Resource Reference=\"V1\"><Role>Bus</Role></Resource>"},
          {"<Resource Id=\"R1\">",
           "<Resource Id=\"V1\"><Name>Van</Name><ResourceType Reference=\"Bus\"/></Resource><Resource Id=\"R1\">"}},
         "",
         "(Event \"A-C1\")",
         "o recurso \"V1\" é do tipo \"Bus\"; o programa só representa turmas, professores e salas"},
        {"resource to assign",
         {{"<!--RESOURCE-->", "<Resource><Role>Teacher</Role></Resource>"}},
         "",
         "(Event \"A-C1\")",
         "o evento pede um recurso a atribuir"},
        {"preassigned time",
         {{"<!--EVENT-->", "<Time Reference=\"Mo_1\"/>"}},
         "",
         "(Event \"A-C1\")",
         "horário pré-atribuído"},
        {"days of different lengths",
         {{"<!--TIME-->", "<Time Id=\"Tu_3\"><Day Reference=\"gr_Tu\"/></Time>"}},
         "",
         "(Times)",
         "os dias têm números de horários diferentes (gr_Mo tem 2, gr_Tu tem 3)"},
        {"blocks of three",
         {{"<!--SPLIT-->2", "3"}},
         "",
         "(SplitEventsConstraint \"Split\")",
         "blocos de 1 a 3 aulas; o programa (modo DISTRIBUÍDA) forma blocos de 1 ou 2 aulas"},
        {"required days limit",
         {{"<!--CLUSTER-->false", "true"}},
         "",
         "(ClusterBusyTimesConstraint \"Days_A\")",
         "limite de dias obrigatório; no programa é um desejo"},
        {"quadratic idle times",
         {{"<!--IDLECOST-->Linear", "Quadratic"}},
         "",
         "(LimitIdleTimesConstraint \"Idle\")",
         "função de custo Quadratic"},
        {"soft unavailable times of a class",
         {{"<Resource Reference=\"B\"/></Resources></AppliesTo><Times>",
           "<Resource Reference=\"C1\"/></Resources></AppliesTo><Times>"},
          {"<!--UNAVAILABLE-->true", "false"}},
         "",
         "(AvoidUnavailableTimesConstraint \"Unavailable_B\")",
         "horários indesejáveis de uma turma"},
        {"constraint the program lacks",
         {{"<!--CONSTRAINT-->", "<LimitWorkloadConstraint Id=\"Work\"><Name>Workload</Name><Required>true</Required>"
                                "<Weight>1</Weight></LimitWorkloadConstraint>"}},
         "",
         "(LimitWorkloadConstraint \"Work\")",
         "o programa não tem este tipo de restrição"},
        {"two weights for one criterion",
         {{"<!--CONSTRAINT-->",
           "<DistributeSplitEventsConstraint Id=\"More\"><Name>More</Name><Required>false</Required><Weight>2</Weight>"
           "<AppliesTo><Events><Event Reference=\"B-C1\"/></Events></AppliesTo><Duration>2</Duration><Minimum>1"
           "</Minimum></DistributeSplitEventsConstraint>"}},
         "",
         "(DistributeSplitEventsConstraint \"More\")",
         "peso 2, diferente do peso 1"},
        {"more doubles than lessons",
         {{"<Minimum>1</Minimum><Maximum>1</Maximum></DistributeSplitEventsConstraint>",
           "<Minimum>2</Minimum><Maximum>2</Maximum></DistributeSplitEventsConstraint>"}},
         "",
         "(DistributeSplitEventsConstraint \"Doubles\")",
         "2 aulas duplas para o evento \"A-C1\" de 2 aulas"},
        {"busy times of a class per day",
         {{"<!--CONSTRAINT-->", busyTimes({{"Busy", "false", "3", "C1", "0", "1"}})}},
         "",
         "(LimitBusyTimesConstraint \"Busy\")",
         "limite de aulas por dia de uma turma"},
        {"a day's maximum both required and a wish",
         {{"<!--CONSTRAINT-->",
           busyTimes({{"MostA", "false", "3", "A", "0", "1"}, {"MostB", "true", "1", "B", "0", "1"}})}},
         "",
         "(LimitBusyTimesConstraint \"MostB\")",
         "a regra \"Aulas por dia\" é fraca em outra restrição"},
        {"a teacher's day limited twice",
         {{"<!--CONSTRAINT-->",
           busyTimes({{"MostA", "false", "3", "A", "0", "1"}, {"MostAgain", "false", "3", "A", "0", "1"}})}},
         "",
         "(LimitBusyTimesConstraint \"MostAgain\")",
         "o professor \"Ana\" já tem a regra \"Aulas por dia\""},
        {"a day's minimum above its maximum",
         {{"<!--CONSTRAINT-->",
           busyTimes({{"MostB", "false", "3", "B", "0", "1"}, {"FewestB", "false", "3", "B", "2", "2"}})}},
         "",
         "(LimitBusyTimesConstraint \"MostB\")",
         "o mínimo de 2 aulas num dia é maior que o máximo de 1 aulas por dia"},
        // A rule of the school file is said at the XML's line, naming the field.
        {"teacher name longer than 50",
         {{"<Name>Ana</Name>", "<Name>Ana Maria Ana Maria Ana Maria Ana Maria Ana Maria Ana Maria</Name>"}},
         "",
         "linha 26 (Resource \"A\"), nome",
         "tem 59 caracteres; cabem no máximo 50"},
        {"loads beyond the class's times",
         {{"<Resource Reference=\"C1\"><Role>Class</Role></Resource><Resource Reference=\"B\">",
           "<Resource Reference=\"C2\"><Role>Class</Role></Resource><Resource Reference=\"B\">"}},
         "",
         "linha 29 (Resource \"C2\"), cargas",
         "as cargas somam 4 aulas; devem igualar os 2 horários marcados da série"},
        {"two teachers of one name",
         {{"<Name>Ana</Name>", "<Name>José Sá</Name>"}, {"<Name>Bruno</Name>", "<Name>jose\u0301\u00A0 sá</Name>"}},
         "",
         "(Resource \"B\")",
         "o nome \"JOSÉ SÁ\" é o mesmo do recurso \"A\"; no programa cada professor tem um nome só"},
        {"solution not in the file",
         {},
         "BEST",
         "--solution",
         "o arquivo não tem a solução \"BEST\"; as soluções são: GOOD, CLASH"},
        {"block past the end of the day",
         {{"<!--BLOCK-->", "<Event Reference=\"B-C1\"><Duration>2</Duration><Time Reference=\"Tu_2\"/></Event>"}},
         "GOOD",
         "(Event)",
         "um bloco de 2 aulas a partir de \"Tu_2\" passa do fim do dia"},
        {"lock of an unknown event",
         {{"<SolutionGroup Id=\"GOOD\"><MetaData/>", "<SolutionGroup Id=\"GOOD\"><MetaData><Remarks>Grade DISTRIBUÍDA; "
                                                     "aulas fixadas: A-C1 X9</Remarks></MetaData>"}},
         "GOOD",
         "(Remarks)",
         "aula fixada do evento desconhecido \"X9\""},
        {"solution of an unknown event",
         {{"<!--BLOCK-->", "<Event Reference=\"X\"><Time Reference=\"Mo_1\"/></Event>"}},
         "GOOD",
         "(Event)",
         "a solução cita o evento desconhecido \"X\""},
    };
    return cases;
}

// A one-shift school of two courses whose classes a GEMINADA and a NÃO GEMINADA run can fill: Monday to Friday,
// three times a day, five subjects of three lessons in each class.
const char* const kTwoCourses = R"({
 "period": 1, "year": 2026,
 "shifts": [{"name": "MATUTINO", "days": ["SEGUNDA", "TERCA", "QUARTA", "QUINTA", "SEXTA"],
             "slots": ["07:00 - 07:50", "07:50 - 08:40", "08:40 - 09:30"]}],
 "courses": [{"name": "ENSINO MÉDIO", "abbreviation": "EM"}, {"name": "TÉCNICO EM INFORMÁTICA", "abbreviation": "TI"}],
 "subjects": [{"name": "MATEMÁTICA", "abbreviation": "MAT"}, {"name": "PORTUGUÊS", "abbreviation": "POR"},
              {"name": "HISTÓRIA", "abbreviation": "HIS"}, {"name": "REDES", "abbreviation": "RED"},
              {"name": "GEOGRAFIA", "abbreviation": "GEO"}, {"name": "ARTES", "abbreviation": "ART"}],
 "teachers": [{"name": "ANA", "lessons": {"MATUTINO": 6}, "subjects": ["MATEMÁTICA"]},
              {"name": "CARLA", "lessons": {"MATUTINO": 6}, "subjects": ["PORTUGUÊS"]},
              {"name": "BRUNO", "lessons": {"MATUTINO": 6}, "subjects": ["HISTÓRIA", "REDES"]},
              {"name": "DANI", "lessons": {"MATUTINO": 6}, "subjects": ["GEOGRAFIA"]},
              {"name": "EVA", "lessons": {"MATUTINO": 6}, "subjects": ["ARTES"]}],
 "series": [{"name": "1ª SÉRIE", "course": "ENSINO MÉDIO", "shift": "MATUTINO", "loads": [
              {"subject": "MATEMÁTICA", "lessons": 3, "teacher": "ANA"},
              {"subject": "PORTUGUÊS", "lessons": 3, "teacher": "CARLA"},
              {"subject": "HISTÓRIA", "lessons": 3, "teacher": "BRUNO"},
              {"subject": "GEOGRAFIA", "lessons": 3, "teacher": "DANI"},
              {"subject": "ARTES", "lessons": 3, "teacher": "EVA"}]},
            {"name": "MÓDULO I", "course": "TÉCNICO EM INFORMÁTICA", "shift": "MATUTINO", "loads": [
              {"subject": "REDES", "lessons": 3, "teacher": "BRUNO"},
              {"subject": "MATEMÁTICA", "lessons": 3, "teacher": "ANA"},
              {"subject": "PORTUGUÊS", "lessons": 3, "teacher": "CARLA"},
              {"subject": "GEOGRAFIA", "lessons": 3, "teacher": "DANI"},
              {"subject": "ARTES", "lessons": 3, "teacher": "EVA"}]}],
 "classes": [{"name": "1º A", "course": "ENSINO MÉDIO", "series": "1ª SÉRIE"},
             {"name": "INFO 1", "course": "TÉCNICO EM INFORMÁTICA", "series": "MÓDULO I"}]
})";

// Each lesson of the stored timetable (class, day, slot, subject, teacher), each locked cell (class, subject,
// day, slot) and each class's course, by name: two databases hold the same timetable when these are equal.
QStringList timetableByName(db::Connection& connection) {
    const auto period = connection.query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
    const int semPer = period.integer(0, QStringLiteral("PERIODO"));
    const int ano = period.integer(0, QStringLiteral("ANO"));
    QStringList result;
    for (const db::ClassGridRow& row : db::readClassGrid(connection, semPer, ano)) {
        for (int day = 0; day < generation::kDayCount; ++day) {
            if (row.codDisc[day])
                result << QString::fromStdString("lesson " + row.nivelCurso + "|" + std::to_string(day) + "|" +
                                                 row.horario + "|" + row.dias[day] + "|" + row.prof[day]);
        }
    }
    const generation::Snapshot snapshot = db::SnapshotLoader(connection).load(semPer, ano);
    const auto nameOf = [](const auto& rows, int cod, auto field) {
        for (const auto& row : rows) {
            if (row.cod == cod)
                return row.*field;
        }
        return std::string();
    };
    for (const generation::LockedLesson& lock : snapshot.fixadas) {
        for (const generation::LockedLesson::Cell& cell : lock.cells)
            result << QString::fromStdString(
                "locked " + nameOf(snapshot.turmas, lock.codTurma, &generation::ClassInfo::nome) + "|" +
                nameOf(snapshot.disciplinas, lock.codDisciplina, &generation::SubjectInfo::disciplina) + "|" +
                std::to_string(cell.day) + "|" + cell.horario);
    }
    for (const generation::ClassInfo& turma : snapshot.turmas)
        result << QString::fromStdString("class " + turma.nome + "|" + turma.curso);
    result.sort();
    return result;
}

} // namespace

class XhsttImportTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_files;

    QString write(const QByteArray& bytes) {
        return testsupport::writeTemporary(m_files, QStringLiteral("instance.xml"), bytes);
    }

private slots:
    void import_mapsTimesResourcesEventsAndSoftConstraints() {
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), write(instance())});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("2 disciplinas, 2 professores, 2 séries, 2 turmas, 6 aulas semanais")),
                 qPrintable(run.out));
        db::Connection& connection = fixture.database().connection();
        QCOMPARE(count(connection, QStringLiteral("CABECALHO")), 0); // no solution asked for
        const auto slotRows = connection.query(QStringLiteral(
            "SELECT TH.HORA_INICIAL, TH.HORA_FINAL FROM TURNO_HORARIO TH JOIN TURNO T ON T.COD = TH.COD WHERE "
            "T.NOME = 'MATUTINO' ORDER BY TH.HORA_INICIAL"));
        QCOMPARE(slotRows.size(), 2);
        QCOMPARE(slotRows.value(1, QStringLiteral("HORA_FINAL")).toTime(), QTime(8, 40));
        const auto days = connection.query(QStringLiteral("SELECT * FROM TURNO WHERE NOME = 'MATUTINO'"));
        QCOMPARE(days.text(0, QStringLiteral("SEGUNDA")) + days.text(0, QStringLiteral("TERCA")) +
                     days.text(0, QStringLiteral("QUARTA")),
                 QStringLiteral("SSN"));

        const auto period = connection.query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        const generation::Snapshot snapshot =
            db::SnapshotLoader(connection)
                .load(period.integer(0, QStringLiteral("PERIODO")), period.integer(0, QStringLiteral("ANO")));
        QCOMPARE(snapshot.turmas.size(), size_t(2));
        const generation::TeacherInfo& ana = snapshot.professores[0];
        QCOMPARE(ana.professor, std::string("ANA"));
        QCOMPARE(ana.matAula, 4);
        QCOMPARE(ana.diasMax, std::optional<int>(1));
        QVERIFY(!ana.diasMin);
        const generation::TeacherInfo& bruno = snapshot.professores[1];
        int unavailable = 0;
        for (const generation::AvailabilityRow& row : bruno.horariosInviaveis) {
            for (int day = 0; day < generation::kDayCount; ++day)
                unavailable += row.check[day] == "S" ? 1 : 0;
        }
        QCOMPARE(unavailable, 1); // Tu_2
        QCOMPARE(bruno.horariosInviaveis[1].check[generation::Terca], std::string("S"));
        int doubles = 0;
        for (const generation::SeriesInfo& series : snapshot.series) {
            for (const generation::SeriesLoad& load : series.disciplinas) {
                QVERIFY(load.disciplina == "MATEMÁTICA" || load.disciplina == "PORTUGUÊS");
                doubles += load.aulasDuplas;
            }
        }
        QCOMPARE(doubles, 1);
        const auto marks = [](const generation::SeriesInfo& series) {
            int marked = 0;
            for (const generation::AvailabilityRow& row : series.horarios) {
                for (int day = 0; day < generation::kDayCount; ++day)
                    marked += row.check[day] == "S" ? 1 : 0;
            }
            return marked;
        };
        QCOMPARE(snapshot.series[0].nome + " " + std::to_string(marks(snapshot.series[0])), std::string("C1 4"));
        QCOMPARE(snapshot.series[1].nome + " " + std::to_string(marks(snapshot.series[1])), std::string("C2 2"));
        QCOMPARE((std::array{snapshot.pesos.janelas, snapshot.pesos.dias, snapshot.pesos.duplas,
                             snapshot.pesos.indesejaveis}),
                 (std::array{3, 9, 1, 0})); // no soft unavailable times: that criterion costs nothing
    }

    void importWithSolution_storesItAsTheGeneratedTimetable() {
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), write(instance()),
                                 QStringLiteral("--solution"), QStringLiteral("GOOD")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("6 de 6 aulas colocadas; custo 10 (janelas 0, dias fora 1, duplas "
                                                 "faltando 1, aulas em horários indesejáveis 0)")),
                 qPrintable(run.out));
        db::Connection& connection = fixture.database().connection();
        QCOMPARE(connection.query(QStringLiteral("SELECT MODO FROM GERACAO_GRADE")).text(0, QStringLiteral("MODO")),
                 QStringLiteral("distribuida"));
        QCOMPARE(count(connection, QStringLiteral("CONTAB_HORAS_PROF")), 2);
        const auto cell = connection.query(QStringLiteral(
            "SELECT SEGUNDA, PROF_SEG FROM CABECALHO WHERE NIVEL_CURSO = 'C1' AND HORARIO = '07:50 - 08:40'"));
        QCOMPARE(cell.text(0, QStringLiteral("SEGUNDA")), QStringLiteral("MATEMÁTICA"));
        QCOMPARE(cell.text(0, QStringLiteral("PROF_SEG")), QStringLiteral("ANA"));
        QCOMPARE(storedQuality(connection).totais.custo, 10);
    }

    void importWithASolutionThatBreaksARule_keepsTheSchoolWithoutTimetable() {
        testsupport::TestDatabase fixture;
        const auto run = runCli({QStringLiteral("import"), fixture.path(), write(instance()),
                                 QStringLiteral("--solution"), QStringLiteral("CLASH")});
        QCOMPARE(run.status, int(cli::SchoolStoredSolutionRefused));
        QVERIFY2(run.err.contains(QStringLiteral("evento \"A-C2\": ")), qPrintable(run.err));
        QVERIFY(run.err.contains(QStringLiteral("a escola foi importada, mas a solução CLASH não segue as regras")));
        db::Connection& connection = fixture.database().connection();
        QCOMPARE(count(connection, QStringLiteral("TURMA")), 2);
        QCOMPARE(count(connection, QStringLiteral("CABECALHO")), 0);
    }

    void import_refusesWhatTheProgramCannotRepresent_data() {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < badInstances().size(); ++i)
            QTest::newRow(badInstances()[i].name) << int(i);
    }
    void import_refusesWhatTheProgramCannotRepresent() {
        QFETCH(int, index);
        const BadInstance& bad = badInstances()[size_t(index)];
        testsupport::TestDatabase fixture;
        const QStringList before = rowCounts(*fixture.connect());
        QStringList arguments = {QStringLiteral("import"), fixture.path(), write(instance(bad.changes))};
        if (*bad.solution)
            arguments << QStringLiteral("--solution") << QString::fromUtf8(bad.solution);
        const auto run = runCli(arguments);
        QCOMPARE(run.status, 2);
        const QString place = QString::fromUtf8(bad.place);
        const QString message = QString::fromUtf8(bad.message);
        const QStringList lines = run.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            const qsizetype colon = line.indexOf(QStringLiteral(": "));
            return colon > 0 && line.left(colon).contains(place) && line.mid(colon).contains(message);
        });
        QVERIFY2(found, qPrintable(QStringLiteral("expected \"%1: ...%2\" in:\n%3").arg(place, message, run.err)));
        QVERIFY(lines.last().endsWith(QStringLiteral("nada foi gravado")));
        QCOMPARE(rowCounts(*fixture.connect()), before);
    }

    // A timetable of any mode comes back through export-xhstt then import --solution: the same lessons in the same
    // mode, the same locks, the classes' courses and whether a double may cross the break.
    void exportedInstance_ofAnyMode_readsBackWithItsLocksAndCourses_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("acrossBreak");
        QTest::newRow("geminada") << QStringLiteral("geminada") << QStringLiteral("geminada")
                                  << QStringLiteral("GEMINADA") << true;
        QTest::newRow("nao-geminada") << QStringLiteral("nao-geminada") << QStringLiteral("nao-geminada")
                                      << QStringLiteral("NÃO GEMINADA") << false;
        QTest::newRow("distribuida") << QStringLiteral("distribuida") << QStringLiteral("distribuida")
                                     << QStringLiteral("DISTRIBUÍDA") << true;
    }
    void exportedInstance_ofAnyMode_readsBackWithItsLocksAndCourses() {
        QFETCH(QString, mode);
        QFETCH(QString, stored);
        QFETCH(QString, title);
        QFETCH(bool, acrossBreak);
        testsupport::TestDatabase first;
        const QString school = testsupport::writeTemporary(m_files, QStringLiteral("two-courses.json"), kTwoCourses);
        const auto imported = runCli({QStringLiteral("import"), first.databaseName(), school});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const auto acrossBreakOf = [](db::Connection& connection) {
            return connection.query(QStringLiteral("SELECT DUPLA_INTERVALO FROM PESOS_GRADE WHERE COD = 1"))
                .text(0, QStringLiteral("DUPLA_INTERVALO"));
        };
        first.database().connection().execute(QStringLiteral("UPDATE PESOS_GRADE SET DUPLA_INTERVALO = ?"),
                                              {acrossBreak ? QStringLiteral("S") : QStringLiteral("N")});
        const auto generated = runCli({QStringLiteral("generate"), first.databaseName(), QStringLiteral("--mode"), mode,
                                       QStringLiteral("--seconds"), QStringLiteral("1")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));
        const auto locked = runCli({QStringLiteral("edit"), first.databaseName(), QStringLiteral("lock"),
                                    QStringLiteral("--class"), QStringLiteral("1º A"), QStringLiteral("--all")});
        QVERIFY2(locked.status == 0, qPrintable(locked.err));
        const QString exported = m_files.filePath(QStringLiteral("exported-%1.xml").arg(mode));
        const auto run = runCli({QStringLiteral("export-xhstt"), first.databaseName(), QStringLiteral("--period"),
                                 QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2026"),
                                 QStringLiteral("-o"), exported});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("com a grade %1 gerada").arg(title)), qPrintable(run.out));

        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.databaseName(), exported,
                                   QStringLiteral("--solution"), QStringLiteral("Zavonte")});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QVERIFY2(again.out.contains(QStringLiteral("gravada como a grade %1 do período").arg(title)),
                 qPrintable(again.out));
        QCOMPARE(second.database()
                     .connection()
                     .query(QStringLiteral("SELECT MODO FROM GERACAO_GRADE"))
                     .text(0, QStringLiteral("MODO")),
                 stored);
        const QStringList before = timetableByName(first.database().connection());
        QVERIFY2(!before.filter(QStringLiteral("lesson ")).isEmpty(), qPrintable(before.join(QLatin1Char('\n'))));
        QVERIFY2(!before.filter(QStringLiteral("locked ")).isEmpty(), qPrintable(before.join(QLatin1Char('\n'))));
        QCOMPARE(timetableByName(second.database().connection()), before);
        QCOMPARE(acrossBreakOf(second.database().connection()),
                 acrossBreak ? QStringLiteral("S") : QStringLiteral("N"));
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).contains(QStringLiteral("; dupla atravessa o intervalo")),
                 acrossBreak);
    }

    // Rooms go out and come back: the rooms with their kinds and unavailable times, and what each lesson needs (a
    // kind, asked by its subject or its load, one room, or its class's own room). A room that holds two classes at
    // once has no XHSTT form: the export is refused and writes nothing.
    void exportedInstance_withRooms_readsBackTheSameRoomsAndNeeds() {
        nlohmann::json school = nlohmann::json::parse(kTwoCourses);
        school["rooms"] = {{{"name", "LAB 1"},
                            {"kind", "LABORATÓRIO"},
                            {"unavailable", {{{"shift", "MATUTINO"}, {"day", "SEXTA"}, {"slot", "07:00 - 07:50"}}}}},
                           {{"name", "LAB 2"}, {"kind", "LABORATÓRIO"}},
                           {{"name", "AUDITÓRIO A"}, {"kind", "AUDITÓRIO"}},
                           {{"name", "SALA 1"}, {"kind", "SALA DE AULA"}}};
        school["subjects"][3]["room_kind"] = "LABORATÓRIO";           // REDES
        school["series"][0]["loads"][2]["room_kind"] = "LABORATÓRIO"; // HISTÓRIA of 1º A
        school["series"][0]["loads"][4]["room"] = "AUDITÓRIO A";      // ARTES of 1º A
        school["series"][1]["loads"][4]["room_kind"] = "AUDITÓRIO";   // ARTES of INFO 1
        school["classes"][0]["room"] = "SALA 1";
        const auto roomsAndNeeds = [](db::Connection& connection) {
            const generation::Snapshot snapshot =
                db::SnapshotLoader(connection)
                    .load(1, connection.query(QStringLiteral("SELECT MAX(ANO) AS ANO FROM TURMA"))
                                 .integer(0, QStringLiteral("ANO")));
            QStringList result;
            const auto roomName = [&](int cod) {
                for (const generation::RoomInfo& room : snapshot.salas) {
                    if (room.cod == cod)
                        return room.nome;
                }
                return std::string("?");
            };
            for (const generation::RoomInfo& room : snapshot.salas) {
                int closed = 0;
                for (const generation::AvailabilityRow& row : room.indisponiveis) {
                    for (int day = 0; day < generation::kDayCount; ++day)
                        closed += row.check[day] == "S" ? 1 : 0;
                }
                result << QString::fromStdString("room " + room.nome + "|" + room.tipo + "|" +
                                                 std::to_string(room.capacidade) + "|" + std::to_string(closed));
            }
            for (const generation::ClassInfo& turma : snapshot.turmas) {
                for (const generation::SeriesLoad& load : generation::loadsOf(snapshot, turma)) {
                    std::string need = load.codSala > 0 ? "room " + roomName(load.codSala) : load.tipoSala;
                    for (const generation::SubjectInfo& subject : snapshot.disciplinas) {
                        if (need.empty() && subject.cod == load.codDisciplina)
                            need = subject.tipoSala;
                    }
                    if (need.empty() && turma.codSala > 0)
                        need = "own " + roomName(turma.codSala);
                    result << QString::fromStdString("need " + turma.nome + "|" + load.disciplina + "|" + need);
                }
            }
            result.sort();
            return result;
        };
        testsupport::TestDatabase first;
        const QString path =
            testsupport::writeTemporary(m_files, QStringLiteral("rooms.json"), testsupport::bytesOf(school));
        const auto imported = runCli({QStringLiteral("import"), first.databaseName(), path});
        QVERIFY2(imported.status == 0, qPrintable(imported.err));
        const auto generated = runCli({QStringLiteral("generate"), first.databaseName(), QStringLiteral("--mode"),
                                       QStringLiteral("geminada"), QStringLiteral("--seconds"), QStringLiteral("1")});
        QVERIFY2(generated.status == 0, qPrintable(generated.err));
        const QString exported = m_files.filePath(QStringLiteral("rooms.xml"));
        const QStringList exportArguments = {
            QStringLiteral("export-xhstt"), first.databaseName(),   QStringLiteral("--period"), QStringLiteral("1"),
            QStringLiteral("--year"),       QStringLiteral("2026"), QStringLiteral("-o"),       exported};
        const auto run = runCli(exportArguments);
        QVERIFY2(run.status == 0, qPrintable(run.err));
        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.databaseName(), exported});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        const QStringList before = roomsAndNeeds(first.database().connection());
        QVERIFY2(before.contains("need 1º A|ARTES|room AUDITÓRIO A") &&
                     before.contains("need 1º A|MATEMÁTICA|own SALA 1") &&
                     before.contains("room LAB 1|LABORATÓRIO|1|1"),
                 qPrintable(before.join(QLatin1Char('\n'))));
        QCOMPARE(roomsAndNeeds(second.database().connection()), before);

        first.database().connection().execute(QStringLiteral("UPDATE SALA SET CAPACIDADE = 2 WHERE NOME = 'LAB 2'"));
        QFile::remove(exported);
        const auto refused = runCli(exportArguments);
        QCOMPARE(refused.status, 2);
        QVERIFY2(
            refused.err.contains(QStringLiteral("a sala LAB 2 comporta 2 turmas ao mesmo tempo; no XHSTT cada sala "
                                                "recebe um evento por vez")),
            qPrintable(refused.err));
        QVERIFY(!QFile::exists(exported));
    }

    // A UTF-16 file is read as the XML it is.
    void import_utf16File_isReadAsXml() {
        testsupport::TestDatabase fixture;
        const QString text = QString::fromUtf8(instance());
        QByteArray utf16("\xFF\xFE");
        utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        const auto run = runCli({QStringLiteral("import"), fixture.path(), write(utf16)});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(!run.err.contains(QStringLiteral("JSON")), qPrintable(run.err));
    }

    void exportedInstance_readsBackAsTheSameTimetable() {
        const QString path = QStringLiteral(ZAVONTE_SHARED_DATA "/xhstt-brazil/BrazilInstance1.xml");
        if (!QFile::exists(path))
            QSKIP("the shared data folder is not beside the repository");
        testsupport::TestDatabase first;
        QCOMPARE(runCli({QStringLiteral("import"), first.path(), path, QStringLiteral("--solution"),
                         QStringLiteral("LectioIntegerProgramming")})
                     .status,
                 0);
        const QString exported = m_files.filePath(QStringLiteral("exported.xml"));
        const auto run =
            runCli({QStringLiteral("export-xhstt"), first.path(), QStringLiteral("--period"), QStringLiteral("1"),
                    QStringLiteral("--year"), sampleYear(), QStringLiteral("-o"), exported});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("75 aulas, custo 41")), qPrintable(run.out));

        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.path(), exported, QStringLiteral("--solution"),
                                   QStringLiteral("Zavonte")});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QVERIFY2(again.out.contains(QStringLiteral("75 de 75 aulas colocadas; custo 41 (janelas 4, dias fora 3, duplas "
                                                   "faltando 2")),
                 qPrintable(again.out));
        // Every lesson at the same class, day, slot, subject and teacher.
        const auto lessons = [](db::Connection& connection) {
            QStringList result;
            for (const db::ClassGridRow& row : db::readClassGrid(connection, 1, QDate::currentDate().year())) {
                for (int day = 0; day < generation::kDayCount; ++day) {
                    if (row.codDisc[day])
                        result << QString::fromStdString(row.nivelCurso + "|" + std::to_string(day) + "|" +
                                                         row.horario + "|" + row.dias[day] + "|" + row.prof[day]);
                }
            }
            result.sort();
            return result;
        };
        const QStringList before = lessons(first.database().connection());
        QCOMPARE(before.size(), 75);
        QCOMPARE(lessons(second.database().connection()), before);
    }

    void exportedInstance_carriesUndesirableSlotsAndTheWeights() {
        testsupport::TestDatabase first;
        QCOMPARE(runCli({QStringLiteral("import"), first.path(), write(instance()), QStringLiteral("--solution"),
                         QStringLiteral("GOOD")})
                     .status,
                 0);
        {
            // Ana would rather not teach at Monday's first time, where GOOD puts her lesson in C2.
            auto connection = first.connect();
            connection->execute(QStringLiteral(
                "UPDATE PROFESSOR_HOR_IND SET CHECK_SEG = 'S' WHERE SEGUNDA = '07:00 - 07:50' AND COD = (SELECT COD "
                "FROM PROFESSOR WHERE PROFESSOR = 'ANA')"));
            connection->execute(QStringLiteral("UPDATE PESOS_CRITERIO SET PESO = 2 WHERE CRITERIO = 'INDESEJAVEIS'"));
        }
        const generation::QualityReport stored = storedQuality(first.database().connection());
        QCOMPARE(stored.totais.indesejaveis, 1);
        QCOMPARE(stored.totais.custo, 12);
        const auto period = first.database().connection().query(
            QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        first.close(); // the command line opens the file itself
        const QString exported = m_files.filePath(QStringLiteral("tiny-exported.xml"));
        const auto written = runCli({QStringLiteral("export-xhstt"), first.path(), QStringLiteral("--period"),
                                     period.text(0, QStringLiteral("PERIODO")), QStringLiteral("--year"),
                                     period.text(0, QStringLiteral("ANO")), QStringLiteral("-o"), exported});
        QVERIFY2(written.status == 0, qPrintable(written.err));
        QVERIFY2(!written.err.contains(QStringLiteral("Aviso")), qPrintable(written.err)); // no rule left out
        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.path(), exported, QStringLiteral("--solution"),
                                   QStringLiteral("Zavonte")});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QVERIFY2(again.out.contains(QStringLiteral("custo 12 (janelas 0, dias fora 1, duplas faltando 1, aulas em "
                                                   "horários indesejáveis 1)")),
                 qPrintable(again.out));
    }

    // The busy times of each day become the rules "Aulas por dia" (Ana at most one lesson a day) and "Mínimo de
    // aulas no dia" (Bruno at least two on a day he comes in), wishes of weights 5 and 3, with the value that never
    // binds for the school where the school's minimum would pass its maximum, and for the teacher a constraint
    // leaves out. GOOD gives Ana two lessons on both days and Bruno one on both: 10 + 2 * 5 + 2 * 3, as an XHSTT
    // evaluator counts; export-xhstt writes the rules back (and says that "Aulas seguidas" has no constraint to go
    // in) and the timetable costs the same again.
    void import_dayBusyTimesBecomeTheRulesOfTheDay() {
        const char* limits =
            busyTimes({{"MostA", "false", "5", "A", "0", "1"}, {"FewestB", "false", "3", "B", "2", "2"}});
        testsupport::TestDatabase first;
        const auto run =
            runCli({QStringLiteral("import"), first.path(), write(instance({{"<!--CONSTRAINT-->", limits}})),
                    QStringLiteral("--solution"), QStringLiteral("GOOD")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("custo 26")), qPrintable(run.out));
        {
            auto connection = first.connect();
            const auto rules = connection->query(QStringLiteral(
                "SELECT R.CHAVE, R.EXIGENCIA, R.VALOR, P.PROFESSOR, PR.VALOR AS PROPRIO, (SELECT PESO FROM "
                "PESOS_CRITERIO WHERE CRITERIO = IIF(R.CHAVE = 'AULAS_MINIMAS', 'DIA_CURTO', R.CHAVE)) AS PESO FROM "
                "REGRA R LEFT JOIN PROFESSOR_REGRA PR ON PR.CHAVE = R.CHAVE LEFT JOIN PROFESSOR P ON P.COD = "
                "PR.COD_PROFESSOR ORDER BY R.CHAVE, P.PROFESSOR"));
            QStringList rows;
            for (int r = 0; r < rules.size(); ++r)
                rows << QStringList{rules.text(r, QStringLiteral("CHAVE")), rules.text(r, QStringLiteral("EXIGENCIA")),
                                    rules.text(r, QStringLiteral("VALOR")),
                                    rules.text(r, QStringLiteral("PROFESSOR")) + u'=' +
                                        rules.text(r, QStringLiteral("PROPRIO")),
                                    rules.text(r, QStringLiteral("PESO"))}
                            .join(QLatin1Char(' '));
            QCOMPARE(rows, (QStringList{QStringLiteral("AULAS_MINIMAS N 2 ANA=1 3"),
                                        QStringLiteral("AULAS_POR_DIA N 2 ANA=1 5")}));
            // A rule the archive has no constraint for (never broken here, so the cost stays).
            connection->execute(
                QStringLiteral("INSERT INTO REGRA (CHAVE, EXIGENCIA, VALOR) VALUES ('AULAS_SEGUIDAS', 'N', 4)"));
        }
        const auto period = first.database().connection().query(
            QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        first.close();
        const QString exported = m_files.filePath(QStringLiteral("rules-exported.xml"));
        const auto written = runCli({QStringLiteral("export-xhstt"), first.path(), QStringLiteral("--period"),
                                     period.text(0, QStringLiteral("PERIODO")), QStringLiteral("--year"),
                                     period.text(0, QStringLiteral("ANO")), QStringLiteral("-o"), exported});
        QVERIFY2(written.status == 0, qPrintable(written.err));
        QVERIFY2(written.err.contains(QStringLiteral("a regra \"Aulas seguidas\" não tem restrição no XHSTT")),
                 qPrintable(written.err));
        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.path(), exported, QStringLiteral("--solution"),
                                   QStringLiteral("Zavonte")});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QVERIFY2(again.out.contains(QStringLiteral("custo 26")), qPrintable(again.out));
    }

    // A planning meeting travels as an unavailable time of its teachers (Bruno at Mo_2, where GOOD leaves him free)
    // with the Id "Meeting_1": import registers it with its slot and teacher, export-xhstt writes it back the same
    // way, and it imports again as it was.
    void meeting_travelsBothWays() {
        const char* meeting = R"(<AvoidUnavailableTimesConstraint Id="Meeting_1"><Name>ATPC</Name>
            <Required>true</Required><Weight>1</Weight><CostFunction>Linear</CostFunction><AppliesTo><Resources>
            <Resource Reference="B"/></Resources></AppliesTo><Times><Time Reference="Mo_2"/></Times>
            </AvoidUnavailableTimesConstraint>)";
        const auto meetings = [](db::Connection& connection) {
            const auto period =
                connection.query(QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
            const generation::Snapshot snapshot =
                db::SnapshotLoader(connection)
                    .load(period.integer(0, QStringLiteral("PERIODO")), period.integer(0, QStringLiteral("ANO")));
            QStringList result;
            for (const generation::Meeting& meeting : snapshot.reunioes) {
                QString text = QString::fromStdString(meeting.nome) + u':';
                for (const int cod : meeting.escolhidos)
                    for (const generation::TeacherInfo& teacher : snapshot.professores)
                        if (teacher.cod == cod)
                            text += u' ' + QString::fromStdString(teacher.professor);
                for (const generation::MeetingSlot& slot : generation::slotsOf(meeting))
                    text += QStringLiteral(", ") + QString::fromStdString(generation::meetingSlotText(slot));
                result << text + QStringLiteral(", necessários ") + QString::number(meeting.necessarios);
            }
            return result;
        };
        testsupport::TestDatabase first;
        const auto run =
            runCli({QStringLiteral("import"), first.path(), write(instance({{"<!--CONSTRAINT-->", meeting}})),
                    QStringLiteral("--solution"), QStringLiteral("GOOD")});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        const QStringList imported = meetings(first.database().connection());
        QCOMPARE(imported, QStringList{QStringLiteral("ATPC: BRUNO, Segunda 07:50 - 08:40 (MATUTINO), necessários 0")});
        const auto period = first.database().connection().query(
            QStringLiteral("SELECT PERIODO, ANO FROM PERIODO_ANO WHERE PADRAO = 'S'"));
        first.close();
        const QString exported = m_files.filePath(QStringLiteral("meeting-exported.xml"));
        const auto written = runCli({QStringLiteral("export-xhstt"), first.path(), QStringLiteral("--period"),
                                     period.text(0, QStringLiteral("PERIODO")), QStringLiteral("--year"),
                                     period.text(0, QStringLiteral("ANO")), QStringLiteral("-o"), exported});
        QVERIFY2(written.status == 0, qPrintable(written.err));
        testsupport::TestDatabase second;
        const auto again = runCli({QStringLiteral("import"), second.path(), exported, QStringLiteral("--solution"),
                                   QStringLiteral("Zavonte")});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QCOMPARE(meetings(second.database().connection()), imported);
    }

    void exportXhstt_withoutTimetable_saysSo() {
        testsupport::TestDatabase fixture;
        const QString exported = m_files.filePath(QStringLiteral("none.xml"));
        const auto run =
            runCli({QStringLiteral("export-xhstt"), fixture.path(), QStringLiteral("--period"), QStringLiteral("1"),
                    QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("-o"), exported});
        QCOMPARE(run.status, 1);
        QVERIFY(!run.err.isEmpty());
        QVERIFY(!QFile::exists(exported));
    }

    void publishedSolutions_costTheArchiveValues_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("solution");
        QTest::addColumn<int>("lessons");
        QTest::addColumn<int>("cost");
        QTest::newRow("BrazilInstance1, Sørensen 2015") << "BrazilInstance1.xml"
                                                        << "LectioIntegerProgramming" << 75 << 41;
        QTest::newRow("BrazilInstance5, fixopt 2015") << "BrazilInstance5.xml"
                                                      << "ArtonDorneles_fixopt_2015-09-10" << 325 << 19;
    }
    void publishedSolutions_costTheArchiveValues() {
        QFETCH(QString, file);
        QFETCH(QString, solution);
        QFETCH(int, lessons);
        QFETCH(int, cost);
        const QString path = QStringLiteral(ZAVONTE_SHARED_DATA "/xhstt-brazil/") + file;
        if (!QFile::exists(path))
            QSKIP("the shared data folder is not beside the repository");
        testsupport::TestDatabase fixture;
        const auto run =
            runCli({QStringLiteral("import"), fixture.path(), path, QStringLiteral("--solution"), solution});
        QVERIFY2(run.status == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QStringLiteral("%1 de %1 aulas colocadas; custo %2 ").arg(lessons).arg(cost)),
                 qPrintable(run.out));
        // The same cost from the tables as stored, read back.
        const generation::QualityReport stored = storedQuality(fixture.database().connection());
        QCOMPARE(stored.totais.aulas, lessons);
        QCOMPARE(stored.totais.custo, cost);
    }
};

QTEST_GUILESS_MAIN(XhsttImportTest)
#include "XhsttImportTest.moc"
