#include "publish/SiteWriter.hpp"

#include <QDir>

#include "publish/ICalendar.hpp"
#include "publish/SiteFolder.hpp"

namespace publish {

namespace {

// One style sheet inside every page: a table on wide screens, one card per time slot on a phone, and print rules
// that keep a timetable on its page without the navigation.
const char styles[] = R"css(
*{box-sizing:border-box}
body{margin:0;font-family:"Liberation Sans",Arial,Helvetica,sans-serif;color:#1d1d1d;background:#f4f6f8;line-height:1.35}
header{background:#1f5c3a;color:#fff;padding:1rem 1.2rem}
header .escola{margin:0;font-size:.95rem;opacity:.9;text-transform:uppercase;letter-spacing:.03em}
header h1{margin:.2rem 0 .3rem;font-size:1.5rem}
header p{margin:0}
nav{padding:.6rem 1.2rem;background:#e3ece6;font-size:.95rem}
nav a{color:#1f5c3a;margin-right:1.2rem}
main{padding:1rem 1.2rem;max-width:72rem}
h2{font-size:1.2rem;margin:1.2rem 0 .4rem;color:#1f5c3a}
p.carga{margin:.2rem 0 .6rem}
table.grade{border-collapse:collapse;width:100%;background:#fff;table-layout:fixed}
table.grade th,table.grade td{border:1px solid #b9c4bd;padding:.35rem .4rem;vertical-align:top;text-align:left;font-size:.9rem}
table.grade thead th{background:#1f5c3a;color:#fff}
table.grade tbody th{background:#e3ece6;white-space:nowrap;width:7.5rem}
table.grade td.nao-letivo{color:#777;background:#f0f0f0;font-style:italic}
table.grade td.reuniao{background:#fdf3d8}
div.aula+div.aula{margin-top:.4rem;padding-top:.4rem;border-top:1px dashed #b9c4bd}
.disciplina{display:block;font-weight:bold}
.professor,.turma,.curso,.sala{display:block;font-size:.85rem;color:#3d4a42}
ul.lista{list-style:none;padding:0;margin:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(16rem,1fr));gap:.5rem}
ul.lista li{background:#fff;border:1px solid #b9c4bd;border-radius:6px;padding:.6rem .7rem}
ul.lista a.pagina{font-weight:bold;color:#1f5c3a}
ul.lista .detalhe{display:block;font-size:.85rem;color:#3d4a42}
footer{padding:1rem 1.2rem;font-size:.8rem;color:#555}
@media (max-width:720px){
 header h1{font-size:1.25rem}
 table.grade,table.grade tbody,table.grade tr,table.grade th,table.grade td{display:block;width:auto}
 table.grade thead{display:none}
 table.grade tr{margin:0 0 .8rem;border:1px solid #b9c4bd;border-radius:6px;overflow:hidden;background:#fff}
 table.grade tbody th{width:auto;background:#1f5c3a;color:#fff;border:0}
 table.grade td{border:0;border-top:1px solid #e3ece6;display:flex;gap:.6rem}
 table.grade td::before{content:attr(data-dia);flex:0 0 4.5rem;font-weight:bold;color:#1f5c3a}
 table.grade td.livre,table.grade td.nao-letivo{display:none}
}
@media print{
 @page{size:A4 landscape;margin:1cm}
 body{background:#fff;font-size:10pt}
 nav,footer,.calendario{display:none}
 header{background:#fff;color:#000;padding:0 0 .4rem;border-bottom:2px solid #000}
 main{padding:.4rem 0;max-width:none}
 table.grade{page-break-inside:avoid}
 table.grade thead th{background:#fff;color:#000}
 table.grade tbody th{background:#fff}
 section.turno{page-break-inside:avoid}
 a{color:#000;text-decoration:none}
}
)css";

QString attribute(const QString& text) {
    return SiteWriter::escaped(text);
}

QString span(const char* kind, const QString& text) {
    return QStringLiteral("<span class=\"") + QLatin1String(kind) + QStringLiteral("\">") + SiteWriter::escaped(text) +
           QStringLiteral("</span>");
}

// The lesson's room, when it has one.
QString roomSpan(const Lesson& lesson) {
    return lesson.room.isEmpty() ? QString() : span("sala", QStringLiteral("Sala: ") + lesson.room);
}

// Monday to Friday always, Saturday and Sunday when a lesson falls on them.
QList<int> shownDays(const PublishedTimetable& timetable, const QList<int>& lessons) {
    QList<int> days = {1, 2, 3, 4, 5};
    bool saturday = false;
    bool sunday = false;
    for (int index : lessons) {
        saturday |= timetable.lessons[index].day == 6;
        sunday |= timetable.lessons[index].day == 0;
    }
    if (saturday)
        days << 6;
    if (sunday)
        days.prepend(0);
    return days;
}

QString tableHead(const QList<int>& days) {
    QString html = QStringLiteral("<thead><tr><th scope=\"col\">Horário</th>");
    for (int day : days)
        html += QStringLiteral("<th scope=\"col\">") + dayNames()[day] + QStringLiteral("</th>");
    return html + QStringLiteral("</tr></thead>\n");
}

QString cell(int day, const QString& kind, const QString& content) {
    return QStringLiteral("<td data-dia=\"") + dayNames()[day] + QStringLiteral("\" class=\"") + kind +
           QStringLiteral("\">") + content + QStringLiteral("</td>");
}

QString hoursText(int hours) {
    return hours == 1 ? QStringLiteral("1 hora") : QStringLiteral("%1 horas").arg(hours);
}

} // namespace

SiteWriter::SiteWriter(const PublishedTimetable& timetable, QDateTime stamp)
    : m_timetable(timetable)
    , m_stamp(std::move(stamp)) {}

QString SiteWriter::escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        case '\'':
            out += QStringLiteral("&#39;");
            break;
        default:
            if (c.unicode() >= 0x20 || c == u'\n' || c == u'\t')
                out += c;
        }
    }
    return out;
}

QString SiteWriter::periodLine() const {
    return QStringLiteral("Período/Semestre ") + escaped(m_timetable.period) + QStringLiteral(" - Ano ") +
           escaped(m_timetable.year);
}

QString SiteWriter::page(const QString& title, const QString& heading, const QString& body) const {
    const QString school = m_timetable.school.isEmpty() ? QStringLiteral("Grade horária") : m_timetable.school;
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\" xmlns=\"http://www.w3.org/1999/xhtml\">\n"
                                  "<head>\n<meta charset=\"utf-8\"/>\n"
                                  "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
                                  "<meta name=\"generator\" content=\"Zavonte\"/>\n<title>");
    html += escaped(title) + QStringLiteral(" - ") + escaped(school) + QStringLiteral("</title>\n<style>");
    html += QString::fromUtf8(styles);
    html += QStringLiteral("</style>\n</head>\n<body>\n<header>\n<p class=\"escola\">") + escaped(school) +
            QStringLiteral("</p>\n<h1>") + escaped(heading) + QStringLiteral("</h1>\n<p>") + periodLine() +
            QStringLiteral("</p>\n</header>\n");
    html += body;
    html += QStringLiteral("<footer>Publicado em ") + m_stamp.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm")) +
            QStringLiteral(" pelo Zavonte.</footer>\n</body>\n</html>\n");
    return html;
}

QByteArray SiteWriter::indexPage() const {
    QString body = QStringLiteral("<main>\n<p>Escolha uma turma ou um professor para ver a grade horária da semana. "
                                  "Cada grade tem também um calendário (.ics) com as aulas semanais de ") +
                   m_timetable.termStart.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
                   m_timetable.termEnd.toString(QStringLiteral("dd/MM/yyyy")) +
                   QStringLiteral(", para importar no calendário do celular ou do computador.</p>\n"
                                  "<h2>Turmas</h2>\n<ul class=\"lista turmas\">\n");
    for (const ClassTimetable& timetable : m_timetable.classes) {
        body += QStringLiteral("<li><a class=\"pagina\" href=\"") + timetable.fileStem + QStringLiteral(".html\">") +
                escaped(timetable.title()) + QStringLiteral("</a><a class=\"detalhe calendario\" href=\"") +
                timetable.fileStem + QStringLiteral(".ics\">Calendário (.ics)</a></li>\n");
    }
    body += QStringLiteral("</ul>\n<h2>Professores</h2>\n<ul class=\"lista professores\">\n");
    for (const TeacherTimetable& teacher : m_timetable.teachers) {
        body += QStringLiteral("<li><a class=\"pagina\" href=\"") + teacher.fileStem + QStringLiteral(".html\">") +
                escaped(teacher.name) + QStringLiteral("</a><span class=\"detalhe\">Carga horária: ") +
                hoursText(teacher.totalHours()) + QStringLiteral("</span><a class=\"detalhe calendario\" href=\"") +
                teacher.fileStem + QStringLiteral(".ics\">Calendário (.ics)</a></li>\n");
    }
    body += QStringLiteral("</ul>\n</main>\n");
    return page(QStringLiteral("Grade horária"), QStringLiteral("Grade horária"), body).toUtf8();
}

QByteArray SiteWriter::classPage(int classIndex) const {
    const ClassTimetable& timetable = m_timetable.classes[classIndex];
    QList<int> lessons;
    QMap<std::pair<int, int>, QList<int>> bySlotAndDay;
    for (int i = 0; i < m_timetable.lessons.size(); ++i) {
        const Lesson& lesson = m_timetable.lessons[i];
        if (lesson.classIndex != classIndex)
            continue;
        lessons << i;
        bySlotAndDay[{lesson.slot, lesson.day}] << i;
    }
    const QList<int> days = shownDays(m_timetable, lessons);
    QString body = QStringLiteral("<nav><a href=\"index.html\">Todas as turmas e professores</a>"
                                  "<a class=\"calendario\" href=\"") +
                   timetable.fileStem + QStringLiteral(".ics\">Calendário da turma (.ics)</a></nav>\n<main>\n");
    body += QStringLiteral("<table class=\"grade\">\n") + tableHead(days) + QStringLiteral("<tbody>\n");
    for (int slot = 0; slot < timetable.times.size(); ++slot) {
        body += QStringLiteral("<tr><th scope=\"row\">") + escaped(timetable.times[slot]) + QStringLiteral("</th>");
        for (int day : days) {
            const QList<int> here = bySlotAndDay.value({slot, day});
            if (!here.isEmpty()) {
                QString content;
                for (int index : here) {
                    const Lesson& lesson = m_timetable.lessons[index];
                    content += QStringLiteral("<div class=\"aula\">") + span("disciplina", lesson.subject) +
                               span("professor", lesson.teacher) + roomSpan(lesson) + QStringLiteral("</div>");
                }
                body += cell(day, QStringLiteral("aula"), content);
            } else if (timetable.nonSchoolDays.contains({slot, day})) {
                body += cell(day, QStringLiteral("nao-letivo"), QStringLiteral("Não Letivo"));
            } else {
                body += cell(day, QStringLiteral("livre"), QString());
            }
        }
        body += QStringLiteral("</tr>\n");
    }
    body += QStringLiteral("</tbody>\n</table>\n</main>\n");
    return page(QStringLiteral("Turma ") + timetable.title(), timetable.title(), body).toUtf8();
}

QByteArray SiteWriter::teacherPage(int teacherIndex) const {
    const TeacherTimetable& teacher = m_timetable.teachers[teacherIndex];
    QString body = QStringLiteral("<nav><a href=\"index.html\">Todas as turmas e professores</a>"
                                  "<a class=\"calendario\" href=\"") +
                   teacher.fileStem + QStringLiteral(".ics\">Calendário do professor (.ics)</a></nav>\n<main>\n");
    body += QStringLiteral("<p class=\"carga total\">Carga horária gerada: ") + hoursText(teacher.totalHours()) +
            QStringLiteral("</p>\n");
    for (const QString& shift : m_timetable.shiftsOf(teacher)) {
        QList<int> lessons;
        for (int index : teacher.lessons) {
            if (m_timetable.classes[m_timetable.lessons[index].classIndex].shift == shift)
                lessons << index;
        }
        QList<int> days = shownDays(m_timetable, lessons);
        for (const TeacherMeeting& meeting : teacher.meetings)
            if (meeting.shift == shift && !days.contains(meeting.day)) {
                days << meeting.day;
                std::sort(days.begin(), days.end());
            }
        body += QStringLiteral("<section class=\"turno\" data-turno=\"") + attribute(shift) +
                QStringLiteral("\">\n<h2>Turno ") + escaped(shift) + QStringLiteral("</h2>\n<p class=\"carga\">") +
                QStringLiteral("Carga horária no turno: ") + hoursText(teacher.hoursByShift.value(shift)) +
                QStringLiteral("</p>\n<table class=\"grade\">\n") + tableHead(days) + QStringLiteral("<tbody>\n");
        for (const QString& time : m_timetable.timesOfShift(shift)) {
            body += QStringLiteral("<tr><th scope=\"row\">") + escaped(time) + QStringLiteral("</th>");
            for (int day : days) {
                QString content;
                for (int index : lessons) {
                    const Lesson& lesson = m_timetable.lessons[index];
                    if (lesson.day != day || lesson.time != time)
                        continue;
                    const ClassTimetable& timetable = m_timetable.classes[lesson.classIndex];
                    content += QStringLiteral("<div class=\"aula\">") + span("disciplina", lesson.subject) +
                               span("turma", timetable.label()) + span("curso", timetable.course) + roomSpan(lesson) +
                               QStringLiteral("</div>");
                }
                QString kind = content.isEmpty() ? QStringLiteral("livre") : QStringLiteral("aula");
                for (const TeacherMeeting& meeting : teacher.meetings) {
                    if (meeting.shift != shift || meeting.day != day || meeting.time != time)
                        continue;
                    content += QStringLiteral("<div class=\"reuniao\">") + span("disciplina", meeting.name) +
                               span("turma", QStringLiteral("Reunião")) + QStringLiteral("</div>");
                    kind = QStringLiteral("reuniao");
                }
                body += cell(day, kind, content);
            }
            body += QStringLiteral("</tr>\n");
        }
        body += QStringLiteral("</tbody>\n</table>\n</section>\n");
    }
    body += QStringLiteral("</main>\n");
    return page(QStringLiteral("Prof. ") + teacher.name, teacher.name, body).toUtf8();
}

QMap<QString, QByteArray> SiteWriter::files() const {
    QMap<QString, QByteArray> all;
    all.insert(QStringLiteral("index.html"), indexPage());
    const ICalendarWriter calendars(m_timetable, m_stamp);
    for (int i = 0; i < m_timetable.classes.size(); ++i) {
        all.insert(m_timetable.classes[i].fileStem + QStringLiteral(".html"), classPage(i));
        all.insert(m_timetable.classes[i].fileStem + QStringLiteral(".ics"), calendars.classCalendar(i));
    }
    for (int i = 0; i < m_timetable.teachers.size(); ++i) {
        all.insert(m_timetable.teachers[i].fileStem + QStringLiteral(".html"), teacherPage(i));
        all.insert(m_timetable.teachers[i].fileStem + QStringLiteral(".ics"), calendars.teacherCalendar(i));
    }
    return all;
}

bool SiteWriter::write(const QString& folder, QString* error) const {
    const std::optional<QString> failure = SiteFolder::replace(folder, files());
    if (failure && error)
        *error = *failure;
    return !failure;
}

} // namespace publish
