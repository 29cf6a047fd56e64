#pragma once

#include <QList>
#include <QString>
#include <QVariant>

class QTableView;

namespace registries {

// A column of a grid, as every grid of the program describes its columns: the field it shows (a table's or a
// result's column name), the header text, its width and how its cells align.
struct GridColumn {
    QString column;
    QString caption; // empty: the model's own header text
    int width = 0;   // pixels; 0: the column stretches (a result grid leaves it at the default width)
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;

    // The role by which a model names the field of each of its columns (headerData, horizontal).
    static constexpr int kColumnRole = Qt::UserRole + 1;

    // What a model answers for its columns' headers: the text, also as the tool tip of a header cut short.
    static QVariant header(const QList<GridColumn>& columns, int section, int role);
    // Shows only the listed columns of the grid's model, in the model's order: each found by the field the model
    // names for it, with the listed caption, and its width or stretched.
    static void show(QTableView* grid, const QList<GridColumn>& columns);
};

} // namespace registries
