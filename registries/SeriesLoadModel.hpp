#pragma once

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QHash>

#include "db/Connection.hpp"
#include "db/SeriesLoad.hpp"
#include "ui/GridColumn.hpp"

namespace registries {

// The subject loads of one series as the window holds them: the rows as read plus the loads added or changed
// since, which reach the database only together. Columns "Disciplina", "Qtd. Aula", "Professor", "Aulas duplas",
// "Sala" (the load's room, else the kind of room it asks for instead of its subject's).
class SeriesLoadModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { SubjectColumn, LessonsColumn, TeacherColumn, DoublesColumn, RoomColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The columns in the model's order, each named by its field; the numbers align right.
    static const QList<GridColumn>& columns();

    // Shows the loads of a series: those held in the window when some of them are pending, else read().
    // The pending loads of the series shown before are held until it is shown again.
    void show(int series, const std::function<db::SeriesLoads()>& read);
    // The same, reading the stored loads from the database (none when they cannot be read).
    void showStored(int series, db::Connection& connection);
    // Forgets every held load and shows none.
    void dropHeld();
    // The series shown or held has loads in the window.
    bool holdsLoads(int series) const;

    // Replaces the rows of the series shown; nothing is pending afterwards.
    void load(int series, const db::SeriesLoads& loads);
    const db::SeriesLoads& loads() const { return m_loads; }
    const db::SeriesLoad& at(int row) const { return m_loads[row]; }
    int series() const { return m_series; }

    // A new pending load, placed by subject name; returns its row.
    int append(const db::SeriesLoad& load);
    void replace(int row, const db::SeriesLoad& load);
    // The row as read from the database; nothing for a load added in the window.
    std::optional<db::SeriesLoad> stored(int row) const;
    bool hasPending() const;
    // The row differs from what is stored (or is not stored at all): it is shown as pending.
    bool isPending(int row) const;
    int pendingCount() const;
    void removeAt(int row);
    // The pending rows became the stored ones.
    void acceptPending();

    int totalLessons() const;

    // The rooms' names by key, for "Sala".
    void setRoomNames(QHash<int, QString> names);

    // Columns the grid edits in place (the page decides what an edit does).
    void setEditableColumns(QList<int> columns) { m_editableColumns = std::move(columns); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Held {
        db::SeriesLoads loads;
        QList<std::optional<db::SeriesLoad>> stored;
    };

    int m_series = 0;
    QHash<int, Held> m_held;
    db::SeriesLoads m_loads;
    QList<std::optional<db::SeriesLoad>> m_stored; // per row
    QList<int> m_editableColumns;
    QHash<int, QString> m_roomNames;
};

} // namespace registries
