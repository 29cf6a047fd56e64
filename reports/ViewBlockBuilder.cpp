#include "reports/ViewBlockBuilder.hpp"

#include <algorithm>

#include <QHash>

#include "generation/Text.hpp"
#include "reports/ShortTeacherName.hpp"

namespace reports {

namespace {

const QString notSchoolDay = QStringLiteral("Não Letivo");

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

bool isTitleRow(const db::TeacherGridRow& row) {
    return row.horario == generation::kHeaderHorario;
}

} // namespace

const QStringList& ViewBlockBuilder::shifts() {
    static const QStringList all = {QStringLiteral("MATUTINO"), QStringLiteral("VESPERTINO"),
                                    QStringLiteral("NOTURNO")};
    return all;
}

QList<ViewBlock> ViewBlockBuilder::complete(const db::TimetableView& timetable) {
    QList<ViewBlock> blocks;
    std::size_t next = 0; // the lessons come class by class, row by row
    for (std::size_t c = 0; c < timetable.classes.size(); ++c) {
        const generation::StoredClass& turma = timetable.classes[c];
        ViewBlock block;
        block.height = classBlockHeight;
        // The series, then the class's own name and its shift: "6º ANO - TURMA 6º A (MATUTINO)".
        block.title = QString::fromStdString(generation::classHeading(turma.serie, turma.nome, turma.turno));
        for (std::size_t r = 0; r < turma.horarios.size(); ++r) {
            ViewBlock::GridRow cells;
            cells[0] = qs(turma.horarios[r]);
            for (int day = 0; day < 7; ++day)
                if (turma.naoLetivo[r][std::size_t(day)])
                    cells[size_t(day) + 1] = notSchoolDay;
            for (; next < timetable.lessons.size() && timetable.lessons[next].turma == int(c) &&
                   timetable.lessons[next].row == int(r);
                 ++next) {
                const generation::StoredLesson& lesson = timetable.lessons[next];
                if (lesson.disciplina.empty())
                    continue;
                QString cell =
                    qs(lesson.disciplina) + QStringLiteral(" (") + shortTeacherName(qs(lesson.professor)) + u')';
                if (!lesson.sala.empty())
                    cell += QStringLiteral(" - ") + qs(lesson.sala);
                cells[size_t(lesson.day) + 1] = cell;
            }
            block.rows.append(cells);
        }
        // The grid starts with one row even when the block has no slot.
        if (block.rows.isEmpty())
            block.rows.append(ViewBlock::GridRow{});
        blocks.append(block);
    }
    return blocks;
}

QList<ViewBlock> ViewBlockBuilder::ofReport(const QList<db::ReportRow>& rows) {
    QList<ViewBlock> blocks;
    for (const db::ReportRow& row : rows) {
        if (row.horario == QStringLiteral("HORÁRIO") || blocks.isEmpty()) {
            ViewBlock block;
            block.title = row.title;
            blocks.append(block);
            if (row.horario == QStringLiteral("HORÁRIO"))
                continue;
        }
        ViewBlock::GridRow cells;
        cells[0] = row.horario;
        for (int day = 0; day < 7; ++day)
            cells[day + 1] = row.days[size_t(day)];
        blocks.last().rows.append(cells);
    }
    for (ViewBlock& block : blocks)
        block.height = std::max(rowHeight * int(block.rows.size()), rowHeight);
    return blocks;
}

QList<ViewBlock> ViewBlockBuilder::individual(const db::TimetableView& timetable) {
    // Rows of each teacher and shift, in layout order.
    QHash<QString, QHash<QString, QList<const db::TeacherGridRow*>>> byTeacher;
    for (const db::TeacherGridRow& row : timetable.teacherRows)
        byTeacher[qs(row.professor)][qs(row.turno)].append(&row);

    auto hoursOf = [&](const QString& teacher, const QString& shift) {
        for (const db::TeacherHoursRow& row : timetable.teacherHours) {
            if (qs(row.professor) == teacher && qs(row.turno) == shift)
                return row.totalHoras;
        }
        return 0;
    };

    QList<ViewBlock> blocks;
    for (const QString& shift : shifts()) {
        for (const std::string& name : timetable.teachers) {
            const QString teacher = qs(name);
            const QList<const db::TeacherGridRow*> rows = byTeacher.value(teacher).value(shift);
            if (rows.isEmpty())
                continue;
            ViewBlock block;
            block.height = rowHeight * int(rows.size());
            const QString blockShift = qs(rows.first()->turno);
            block.title = QStringLiteral("PROF.: ") + teacher + QStringLiteral(" - TURNO (") + blockShift +
                          QStringLiteral(") - CARGA HORÁRIA: ") + QString::number(hoursOf(teacher, blockShift)) +
                          QStringLiteral(" Horas");
            for (const db::TeacherGridRow* row : rows) {
                if (isTitleRow(*row))
                    continue;
                ViewBlock::GridRow cells;
                cells[0] = qs(row->horario);
                for (std::size_t day = 0; day < 7; ++day) {
                    const QString text = qs(row->dias[day]);
                    if (text.isEmpty())
                        continue;
                    QString cell = text + QStringLiteral(" (") + qs(row->periodo[day]) + u')';
                    // A meeting's cell has no course.
                    if (const QString course = qs(row->siglaCur[day]); !course.trimmed().isEmpty())
                        cell += QStringLiteral(" - ") + course;
                    cells[day + 1] = cell;
                }
                block.rows.append(cells);
            }
            // The grid starts with one row even when the block has no slot.
            if (block.rows.isEmpty())
                block.rows.append(ViewBlock::GridRow{});
            blocks.append(block);
        }
    }
    QList<int> days;
    for (int day = 1; day < 8; ++day) {
        const bool taught = std::any_of(blocks.cbegin(), blocks.cend(), [day](const ViewBlock& block) {
            return std::any_of(block.rows.cbegin(), block.rows.cend(), [day](const ViewBlock::GridRow& row) {
                return !row[size_t(day)].isEmpty() && row[size_t(day)] != QStringLiteral("Não Letivo");
            });
        });
        if (taught)
            days.append(day);
    }
    for (ViewBlock& block : blocks)
        block.days = days;
    return blocks;
}

} // namespace reports
