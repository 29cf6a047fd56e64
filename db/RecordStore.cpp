#include "db/RecordStore.hpp"

#include "schoolfile/Names.hpp"

namespace db {

namespace {

// Empty texts reach the database as NULL, so that an empty integer field is no conversion error.
QVariant bound(const QVariant& value) {
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return QVariant();
    return value;
}

} // namespace

RecordStore::RecordStore(TableLayout layout)
    : m_layout(std::move(layout)) {}

ResultSet RecordStore::select(Connection& connection, const QString& filterColumn, const QVariant& filterValue) const {
    QString sql = QStringLiteral("SELECT ") + m_layout.columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  m_layout.table;
    QVariantList params;
    if (!filterColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + filterColumn + QStringLiteral(" = ?");
        params << filterValue;
    }
    if (!m_layout.orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_layout.orderBy;
    return connection.query(sql, params);
}

QString RecordStore::returning() const {
    return QStringLiteral(" RETURNING ") + m_layout.columns.join(QStringLiteral(", "));
}

QVariantList RecordStore::storedRow(const ResultSet& rows) const {
    // A RETURNING clause of an UPDATE that matched nothing yields a row of NULLs.
    if (rows.isEmpty() || rows.value(0, m_layout.key).isNull())
        throw DbError(
            QStringLiteral("%1: o registro não existe mais (foi excluído por outro usuário?)").arg(m_layout.table));
    return rows.rows().first();
}

QVariantList RecordStore::insert(Transaction& transaction, const QVariantList& values) const {
    QStringList names;
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        if (m_layout.columns[i] == m_layout.key)
            continue;
        names << m_layout.columns[i];
        marks << QStringLiteral("?");
        params << bound(values.value(i));
    }
    const QString sql = QStringLiteral("INSERT INTO ") + m_layout.table + QStringLiteral(" (") +
                        names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(")") + returning();
    return storedRow(transaction.query(sql, params));
}

QVariantList RecordStore::update(Transaction& transaction, const QVariant& key, const QVariantList& values) const {
    QStringList assignments;
    QVariantList params;
    for (int i = 0; i < m_layout.columns.size(); ++i) {
        if (m_layout.columns[i] == m_layout.key)
            continue;
        assignments << m_layout.columns[i] + QStringLiteral(" = ?");
        params << bound(values.value(i));
    }
    params << key;
    const QString sql = QStringLiteral("UPDATE ") + m_layout.table + QStringLiteral(" SET ") +
                        assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + m_layout.key +
                        QStringLiteral(" = ?") + returning();
    return storedRow(transaction.query(sql, params));
}

void RecordStore::remove(Transaction& transaction, const QVariant& key) const {
    const quint64 removed = transaction.execute(QStringLiteral("DELETE FROM ") + m_layout.table +
                                                    QStringLiteral(" WHERE ") + m_layout.key + QStringLiteral(" = ?"),
                                                {key});
    if (removed == 0)
        throw DbError(
            QStringLiteral("%1: o registro não existe mais (foi excluído por outro usuário?)").arg(m_layout.table));
}

std::optional<QVariant> RecordStore::sameName(QuerySource& reader, const QString& nameColumn, const QString& name,
                                              const QVariant& exceptKey, const QString& scopeColumn,
                                              const QVariant& scopeValue) const {
    QString sql = QStringLiteral("SELECT ") + m_layout.key + QStringLiteral(", ") + nameColumn +
                  QStringLiteral(" FROM ") + m_layout.table;
    QVariantList params;
    if (!scopeColumn.isEmpty()) {
        sql += QStringLiteral(" WHERE ") + scopeColumn + QStringLiteral(" = ?");
        params << scopeValue;
    }
    const ResultSet rows = reader.query(sql, params);
    const QString wanted = names::key(name);
    for (int i = 0; i < rows.size(); ++i) {
        const QVariant key = rows.value(i, m_layout.key);
        if (names::key(rows.text(i, nameColumn)) == wanted &&
            !(!exceptKey.toString().isEmpty() && key.toString() == exceptKey.toString()))
            return key;
    }
    return std::nullopt;
}

} // namespace db
