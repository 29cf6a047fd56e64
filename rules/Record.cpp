#include "rules/Record.hpp"

#include <stdexcept>

namespace rules {

Record::Record(QStringList columns, QVariantList values)
    : m_columns(std::move(columns))
    , m_values(std::move(values)) {
    while (m_values.size() < m_columns.size())
        m_values.append(QVariant());
}

int Record::index(const QString& column) const {
    const qsizetype at = m_columns.indexOf(column);
    if (at < 0)
        throw std::invalid_argument("no such column in the record: " + column.toStdString());
    return int(at);
}

QVariant Record::value(const QString& column) const {
    return m_values.at(index(column));
}

void Record::set(const QString& column, const QVariant& value) {
    m_values[index(column)] = value;
}

} // namespace rules
