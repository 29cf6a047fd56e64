#pragma once

#include <optional>

#include <QStringList>
#include <QVariantList>

#include "db/Database.hpp"

namespace db {

// One registry table as the program reads and writes it. Every name here is a fixed identifier written in the
// program; values only ever travel as bound parameters.
struct TableLayout {
    QString table;
    QString key;         // the key column; its BEFORE INSERT trigger sets it from the generator
    QStringList columns; // every column, the key included, in the order rows are held
    QString orderBy;     // ORDER BY clause of the browse SELECT, empty for none
    std::optional<Generator> generator;
};

// SELECT, INSERT, UPDATE and DELETE of single rows of one table, identified by the key column.
class RecordStore {
public:
    explicit RecordStore(TableLayout layout);

    const TableLayout& layout() const { return m_layout; }

    // Every row, or only those whose filterColumn equals filterValue, with the columns of the layout.
    ResultSet select(Connection& connection, const QString& filterColumn = {}, const QVariant& filterValue = {}) const;

    // Inserts the row (values in column order; the key value is left to the trigger) and returns the row as
    // stored, its key included.
    QVariantList insert(Transaction& transaction, const QVariantList& values) const;
    // Updates the row with this key and returns it as stored. Throws DbError when no row has the key.
    QVariantList update(Transaction& transaction, const QVariant& key, const QVariantList& values) const;
    // Throws DbError when no row has the key.
    void remove(Transaction& transaction, const QVariant& key) const;

    // The key of a row other than exceptKey whose nameColumn holds the same name (names::same: a row stored
    // before names were cleaned is found too), among the rows whose scopeColumn equals scopeValue when one is
    // given.
    std::optional<QVariant> sameName(QuerySource& reader, const QString& nameColumn, const QString& name,
                                     const QVariant& exceptKey, const QString& scopeColumn = {},
                                     const QVariant& scopeValue = {}) const;

private:
    QString returning() const;
    QVariantList storedRow(const ResultSet& rows) const;

    TableLayout m_layout;
};

} // namespace db
