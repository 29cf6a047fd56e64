#include "newschool/DemoSchool.hpp"

#include "newschool/SchoolBuilder.hpp"

namespace newschool {
namespace {

enum Shift { Morning = 0, Afternoon = 1, Night = 2 };
enum Day { Monday = 1, Tuesday = 2, Wednesday = 3, Thursday = 4, Friday = 5 };

const QStringList kMorning = {QStringLiteral("07:00 - 07:50"), QStringLiteral("07:50 - 08:40"),
                              QStringLiteral("08:40 - 09:30"), QStringLiteral("09:50 - 10:40"),
                              QStringLiteral("10:40 - 11:30")};
const QStringList kAfternoon = {QStringLiteral("13:00 - 13:50"), QStringLiteral("13:50 - 14:40"),
                                QStringLiteral("14:40 - 15:30"), QStringLiteral("15:50 - 16:40"),
                                QStringLiteral("16:40 - 17:30")};
const QStringList kNight = {QStringLiteral("19:00 - 19:50"), QStringLiteral("19:50 - 20:40"),
                            QStringLiteral("20:50 - 21:40"), QStringLiteral("21:40 - 22:30")};

struct Subjects {
    int portuguese, mathematics, physics, chemistry, biology, science, history, geography, english, physicalEducation,
        art, philosophy, sociology, logic, databases, networks, operatingSystems, web, technicalEnglish;
};

Subjects addSubjects(SchoolBuilder& b) {
    Subjects s{};
    s.portuguese = b.subject(QStringLiteral("LÍNGUA PORTUGUESA"), QStringLiteral("PORT"));
    s.mathematics = b.subject(QStringLiteral("MATEMÁTICA"), QStringLiteral("MAT"));
    s.physics = b.subject(QStringLiteral("FÍSICA"), QStringLiteral("FIS"));
    s.chemistry = b.subject(QStringLiteral("QUÍMICA"), QStringLiteral("QUI"));
    s.biology = b.subject(QStringLiteral("BIOLOGIA"), QStringLiteral("BIO"));
    s.science = b.subject(QStringLiteral("CIÊNCIAS"), QStringLiteral("CIE"));
    s.history = b.subject(QStringLiteral("HISTÓRIA"), QStringLiteral("HIST"));
    s.geography = b.subject(QStringLiteral("GEOGRAFIA"), QStringLiteral("GEO"));
    s.english = b.subject(QStringLiteral("LÍNGUA INGLESA"), QStringLiteral("ING"));
    s.physicalEducation = b.subject(QStringLiteral("EDUCAÇÃO FÍSICA"), QStringLiteral("EDF"));
    s.art = b.subject(QStringLiteral("ARTE"), QStringLiteral("ART"));
    s.philosophy = b.subject(QStringLiteral("FILOSOFIA"), QStringLiteral("FIL"));
    s.sociology = b.subject(QStringLiteral("SOCIOLOGIA"), QStringLiteral("SOC"));
    s.logic = b.subject(QStringLiteral("LÓGICA DE PROGRAMAÇÃO"), QStringLiteral("LOG"));
    s.databases = b.subject(QStringLiteral("BANCO DE DADOS"), QStringLiteral("BD"));
    s.networks = b.subject(QStringLiteral("REDES DE COMPUTADORES"), QStringLiteral("REDES"));
    s.operatingSystems = b.subject(QStringLiteral("SISTEMAS OPERACIONAIS"), QStringLiteral("SO"));
    s.web = b.subject(QStringLiteral("DESENVOLVIMENTO WEB"), QStringLiteral("WEB"));
    s.technicalEnglish = b.subject(QStringLiteral("INGLÊS TÉCNICO"), QStringLiteral("INGT"));
    // Sports lessons need the court, free only at the end of the morning; technical English has one lab night.
    for (int day = Monday; day <= Friday; ++day) {
        b.tie(s.physicalEducation, Morning, day, kMorning[3]);
        b.tie(s.physicalEducation, Morning, day, kMorning[4]);
    }
    for (int day = Wednesday; day <= Friday; ++day) {
        b.tie(s.technicalEnglish, Night, day, kNight[0]);
        b.tie(s.technicalEnglish, Night, day, kNight[1]);
    }
    return s;
}

} // namespace

db::School DemoSchool::build(int period, int year) {
    SchoolBuilder b(period, year);
    b.weekdayShift(Morning, kMorning);
    b.weekdayShift(Afternoon, kAfternoon);
    b.weekdayShift(Night, kNight);
    const int elementary = b.course(QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("EF"));
    const int highSchool = b.course(QStringLiteral("ENSINO MÉDIO"), QStringLiteral("EM"));
    const int technical = b.course(QStringLiteral("TÉCNICO EM INFORMÁTICA"), QStringLiteral("TI"));
    const Subjects s = addSubjects(b);

    // Wanted lessons start at 0; every load below adds to its teacher's shift.
    auto teacher = [&](const char* name, QList<int> subjects) {
        return b.teacher(QString::fromUtf8(name), {0, 0, 0}, subjects);
    };
    const int ana = teacher("ANA PAULA SOUZA", {s.mathematics});
    const int carlos = teacher("CARLOS EDUARDO LIMA", {s.mathematics, s.physics});
    const int joao = teacher("JOÃO BATISTA D'ÁVILA", {s.mathematics});
    const int maria = teacher("MARIA DA CONCEIÇÃO", {s.portuguese});
    const int francisco = teacher("FRANCISCO DE ASSIS", {s.portuguese, s.art});
    const int luciana = teacher("LUCIANA FERREIRA", {s.portuguese});
    const int roberto = teacher("ROBERTO ALVES", {s.physics});
    const int patricia = teacher("PATRÍCIA GOMES", {s.chemistry, s.science});
    const int fernanda = teacher("FERNANDA RIBEIRO", {s.biology, s.science});
    const int marcos = teacher("MARCOS VINÍCIUS ROCHA", {s.science});
    const int sandra = teacher("SANDRA REGINA MOURA", {s.history});
    const int paulo = teacher("PAULO HENRIQUE SANTOS", {s.history, s.philosophy});
    const int renata = teacher("RENATA CASTRO", {s.geography});
    const int jose = teacher("JOSÉ ANTÔNIO PEREIRA", {s.geography});
    const int claudia = teacher("CLÁUDIA MENDES", {s.english, s.technicalEnglish});
    const int rafael = teacher("RAFAEL NOGUEIRA", {s.english});
    const int daniela = teacher("DANIELA CARDOSO", {s.physicalEducation});
    const int thiago = teacher("THIAGO BARBOSA", {s.physicalEducation});
    const int beatriz = teacher("BEATRIZ MONTEIRO", {s.art});
    const int gustavo = teacher("GUSTAVO PINTO", {s.philosophy, s.sociology, s.history});
    const int helena = teacher("HELENA VASCONCELOS", {s.logic, s.web});
    const int ricardo = teacher("RICARDO TEIXEIRA", {s.databases});
    const int vanessa = teacher("VANESSA CORREIA", {s.networks, s.operatingSystems});
    const int eduardo = teacher("EDUARDO MARTINS", {s.operatingSystems});
    const int juliana = teacher("JULIANA ARAÚJO", {s.web, s.logic});

    auto load = [&](int series, int subject, int lessons, int teacherIndex) {
        b.load(series, subject, lessons, teacherIndex);
        b.addLessons(teacherIndex, b.school().series[series].shift, lessons);
    };
    auto highSchoolSeries = [&](const char* name, const char* className, int maths, int portuguese) {
        const int series = b.series(QString::fromUtf8(name), highSchool, Morning);
        load(series, s.portuguese, 4, portuguese);
        load(series, s.mathematics, 4, maths);
        load(series, s.physics, 2, roberto);
        load(series, s.chemistry, 2, patricia);
        load(series, s.biology, 2, fernanda);
        load(series, s.history, 2, sandra);
        load(series, s.geography, 2, renata);
        load(series, s.english, 2, claudia);
        load(series, s.physicalEducation, 2, daniela);
        load(series, s.art, 1, beatriz);
        load(series, s.philosophy, 1, gustavo);
        load(series, s.sociology, 1, gustavo);
        b.schoolClass(QString::fromUtf8(className), series);
    };
    highSchoolSeries("1ª SÉRIE A", "1º A", ana, maria);
    highSchoolSeries("1ª SÉRIE B", "1º B", ana, maria);
    highSchoolSeries("2ª SÉRIE A", "2º A", ana, maria);
    highSchoolSeries("3ª SÉRIE A", "3º A", carlos, francisco);

    struct Elementary {
        int maths, portuguese, science, history, geography, english, sports, art;
    };
    auto elementarySeries = [&](const char* name, const char* className, int shift, const Elementary& t) {
        const int series = b.series(QString::fromUtf8(name), elementary, shift);
        load(series, s.portuguese, 5, t.portuguese);
        load(series, s.mathematics, 5, t.maths);
        load(series, s.science, 3, t.science);
        load(series, s.history, 3, t.history);
        load(series, s.geography, 3, t.geography);
        load(series, s.english, 2, t.english);
        load(series, s.physicalEducation, 2, t.sports);
        load(series, s.art, 2, t.art);
        b.schoolClass(QString::fromUtf8(className), series);
        return series;
    };
    elementarySeries("9º ANO A", "9º A", Morning,
                     {carlos, francisco, fernanda, sandra, renata, claudia, daniela, beatriz});
    const int sixth = elementarySeries("6º ANO", "6º A", Afternoon,
                                       {carlos, francisco, fernanda, paulo, jose, rafael, thiago, beatriz});
    // The second class of the 6º ANO shares its loads, with teachers of its own for three of them.
    const QList<int> sixthB = {luciana, joao, marcos, paulo, jose, rafael, thiago, beatriz};
    b.schoolClass(QStringLiteral("6º B"), sixth, sixthB);
    for (int l = 0; l < sixthB.size(); ++l)
        b.addLessons(sixthB[l], Afternoon, b.school().series[sixth].loads[l].lessons);
    elementarySeries("7º ANO A", "7º A", Afternoon, {joao, luciana, marcos, paulo, jose, rafael, thiago, beatriz});
    elementarySeries("8º ANO A", "8º A", Afternoon, {joao, luciana, patricia, paulo, jose, rafael, thiago, francisco});

    auto module = [&](const char* name, const char* className, int logic, int web) {
        const int series = b.series(QString::fromUtf8(name), technical, Night);
        load(series, s.logic, 4, logic);
        load(series, s.databases, 4, ricardo);
        load(series, s.networks, 4, vanessa);
        load(series, s.operatingSystems, 3, eduardo);
        load(series, s.web, 3, web);
        load(series, s.technicalEnglish, 2, claudia);
        b.schoolClass(QString::fromUtf8(className), series);
    };
    module("MÓDULO I", "INFO 1", helena, juliana);
    module("MÓDULO II", "INFO 2", helena, juliana);
    module("MÓDULO III", "INFO 3", juliana, helena);

    // A few teachers want more lessons than they are given, and some cannot teach at certain times.
    b.addLessons(ana, Morning, 2);
    b.addLessons(rafael, Afternoon, 4);
    b.addLessons(eduardo, Night, 3);
    b.unavailable(carlos, Morning, Monday, kMorning[0]);
    b.unavailable(carlos, Morning, Monday, kMorning[1]);
    for (const QString& slot : kAfternoon)
        b.unavailable(luciana, Afternoon, Friday, slot);
    for (const QString& slot : kNight)
        b.unavailable(claudia, Night, Monday, slot);
    b.unavailable(roberto, Morning, Thursday, kMorning[0]);
    b.unavailable(helena, Night, Friday, kNight[3]);
    b.unavailable(jose, Afternoon, Tuesday, kAfternoon[0]);
    b.unavailable(jose, Afternoon, Tuesday, kAfternoon[1]);
    return b.school();
}

} // namespace newschool
