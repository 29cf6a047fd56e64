#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

namespace db {

// Rows of one SELECT, columns named as the statement names them (upper case).
class ResultSet {
public:
    ResultSet() = default;
    explicit ResultSet(QStringList columns)
        : m_columns(std::move(columns)) {}

    const QStringList& columns() const { return m_columns; }
    const QList<QVariantList>& rows() const { return m_rows; }
    int size() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int indexOf(const QString& column) const { return int(m_columns.indexOf(column)); }

    QVariant value(int row, const QString& column) const;
    QString text(int row, const QString& column) const { return value(row, column).toString(); }
    int integer(int row, const QString& column) const { return value(row, column).toInt(); }

    void append(QVariantList row) { m_rows.append(std::move(row)); }

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};

} // namespace db
