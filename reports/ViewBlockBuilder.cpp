#include "reports/ViewBlockBuilder.hpp"

#include <algorithm>

#include <QHash>

#include "db/TimetableStore.hpp"
#include "reports/ShortTeacherName.hpp"

namespace reports {

namespace {

const QString horario = QStringLiteral("HORARIO");
const QString notSchoolDay = QStringLiteral("Não Letivo");

// Appends a grid row per slot row: the time, then the worded day cells.
template <typename CellText>
void appendSlots(ViewBlock& block, const db::ResultSet& rows, const QList<int>& slotRows, CellText cellText) {
    const auto& days = db::TimetableStore::dayColumns();
    for (int row : slotRows) {
        ViewBlock::GridRow cells;
        cells[0] = rows.text(row, horario);
        for (int day = 0; day < 7; ++day) {
            const QString text = rows.text(row, days[day]);
            if (!text.isEmpty())
                cells[day + 1] = cellText(row, day, text);
        }
        block.rows.append(cells);
    }
    // The grid starts with one row even when the block has no slot.
    if (block.rows.isEmpty())
        block.rows.append(ViewBlock::GridRow{});
}

} // namespace

const QStringList& ViewBlockBuilder::shifts() {
    static const QStringList all = {QStringLiteral("MATUTINO"), QStringLiteral("VESPERTINO"),
                                    QStringLiteral("NOTURNO")};
    return all;
}

bool ViewBlockBuilder::isTitleRow(const db::ResultSet& rows, int row) {
    return rows.text(row, horario) == QLatin1String("Horario");
}

QList<ViewBlock> ViewBlockBuilder::complete(const db::ResultSet& classRows, const QHash<QString, QString>& rooms) {
    const auto& suffixes = db::TimetableStore::daySuffixes();
    auto cellText = [&](int row, int day, const QString& text) {
        if (text == notSchoolDay)
            return text;
        QString cell = text + QStringLiteral(" (") +
                       shortTeacherName(classRows.text(row, QStringLiteral("PROF_") + suffixes[day])) + u')';
        if (!rooms.isEmpty()) {
            const QString room = rooms.value(db::TimetableStore::cellKey(
                classRows.text(row, QStringLiteral("SERIE_PERIODO")),
                classRows.text(row, QStringLiteral("NIVEL_CURSO")), classRows.text(row, QStringLiteral("TURNO")), day,
                classRows.text(row, horario)));
            if (!room.isEmpty())
                cell += QStringLiteral(" - ") + room;
        }
        return cell;
    };
    QList<ViewBlock> blocks;
    int row = 0;
    while (row < classRows.size()) {
        ViewBlock block;
        block.height = classBlockHeight;
        // The series, then the class's own name (kept in NIVEL_CURSO) and its shift: "6º ANO - TURMA 6º A (MATUTINO)".
        block.title = classRows.text(row, QStringLiteral("SERIE_PERIODO"));
        const QString className = classRows.text(row, QStringLiteral("NIVEL_CURSO")).trimmed();
        const QString shift = classRows.text(row, QStringLiteral("TURNO")).trimmed();
        if (!className.isEmpty())
            block.title += QStringLiteral(" - TURMA ") + className;
        if (!shift.isEmpty())
            block.title += QStringLiteral(" (") + shift + u')';
        if (isTitleRow(classRows, row))
            ++row;
        QList<int> slotRows;
        for (; row < classRows.size() && !isTitleRow(classRows, row); ++row)
            slotRows.append(row);
        appendSlots(block, classRows, slotRows, cellText);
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

QList<ViewBlock> ViewBlockBuilder::individual(const db::ResultSet& teacherRows, const db::ResultSet& hours,
                                              const QStringList& teachers) {
    const auto& suffixes = db::TimetableStore::daySuffixes();
    auto cellText = [&](int row, int day, const QString& text) {
        QString cell =
            text + QStringLiteral(" (") + teacherRows.text(row, QStringLiteral("PERIODO_") + suffixes[day]) + u')';
        // A meeting's cell has no course.
        if (const QString course = teacherRows.text(row, QStringLiteral("SIGLA_CUR_") + suffixes[day]);
            !course.trimmed().isEmpty())
            cell += QStringLiteral(" - ") + course;
        return cell;
    };

    // Rows of each teacher and shift, in layout order.
    QHash<QString, QHash<QString, QList<int>>> byTeacher;
    for (int row = 0; row < teacherRows.size(); ++row)
        byTeacher[teacherRows.text(row, QStringLiteral("PROFESSOR"))][teacherRows.text(row, QStringLiteral("TURNO"))]
            .append(row);

    auto hoursOf = [&](const QString& teacher, const QString& shift) {
        for (int row = 0; row < hours.size(); ++row) {
            if (hours.text(row, QStringLiteral("PROFESSOR")) == teacher &&
                hours.text(row, QStringLiteral("TURNO")) == shift)
                return hours.integer(row, QStringLiteral("TOTAL_HORAS"));
        }
        return 0;
    };

    QList<ViewBlock> blocks;
    for (const QString& shift : shifts()) {
        for (const QString& teacher : teachers) {
            const QList<int> rows = byTeacher.value(teacher).value(shift);
            if (rows.isEmpty())
                continue;
            ViewBlock block;
            block.height = rowHeight * int(rows.size());
            const QString blockShift = teacherRows.text(rows.first(), QStringLiteral("TURNO"));
            block.title = QStringLiteral("PROF.: ") + teacher + QStringLiteral(" - TURNO (") + blockShift +
                          QStringLiteral(") - CARGA HORÁRIA: ") + QString::number(hoursOf(teacher, blockShift)) +
                          QStringLiteral(" Horas");
            QList<int> slotRows;
            for (int row : rows) {
                if (!isTitleRow(teacherRows, row))
                    slotRows.append(row);
            }
            appendSlots(block, teacherRows, slotRows, cellText);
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
