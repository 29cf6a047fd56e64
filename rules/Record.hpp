#pragma once

#include <QStringList>
#include <QVariantList>

namespace rules {

// One row of a registry table by column name: the values in the order of the registry's columns.
class Record {
public:
    Record(QStringList columns, QVariantList values);

    const QStringList& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }

    QVariant value(const QString& column) const;
    // The text of a column without surrounding blanks.
    QString text(const QString& column) const { return value(column).toString().trimmed(); }
    // "S" in a flag column.
    bool flag(const QString& column) const { return value(column).toString() == QLatin1String("S"); }
    int integer(const QString& column) const { return value(column).toInt(); }
    void set(const QString& column, const QVariant& value);

private:
    int index(const QString& column) const;

    QStringList m_columns;
    QVariantList m_values;
};

} // namespace rules
