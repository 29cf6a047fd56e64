#include "rules/Registry.hpp"

#include "db/Columns.hpp"
#include "rules/Command.hpp"
#include "rules/Messages.hpp"
#include "schoolfile/FieldLengths.hpp"
#include "schoolfile/Names.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace rules {

Registry::Registry(db::TableLayout layout, QList<RequiredField> required, std::optional<UniqueName> unique)
    : m_store(std::move(layout))
    , m_required(std::move(required))
    , m_unique(std::move(unique)) {}

Registry::~Registry() = default;

db::ResultSet Registry::rows(db::Database& database, const QString& filterColumn, const QVariant& value) const {
    return m_store.select(database.connection(), filterColumn, value);
}

Outcome Registry::requiredGiven(const Record& row) const {
    for (const RequiredField& required : m_required) {
        if (row.text(required.column).isEmpty())
            return Outcome::refused(required.message, required.column);
    }
    return Outcome::success();
}

Outcome Registry::save(db::Database& database, Record row, bool inserting) const {
    if (Outcome given = requiredGiven(row); !given)
        return given;
    // Names that look the same to a person are stored alike (one Unicode form, plain single spaces), and so are
    // abbreviations. Columns that repeat another table's name keep it as that table holds it.
    for (const QString& column : {nameColumn(), db::col::SIGLA}) {
        if (layout().columns.contains(column) && row.value(column).typeId() == QMetaType::QString)
            row.set(column, db::names::stored(row.value(column).toString()));
    }
    for (const RequiredField& required : m_required) {
        if (required.maxLength > 0) {
            if (const auto refused = db::SchoolChecks::nameProblem(row.text(required.column), required.maxLength))
                return Outcome::refused(QStringLiteral("O campo %1 %2.").arg(required.column, *refused),
                                        required.column);
        }
    }
    if (layout().columns.contains(db::col::SIGLA)) {
        if (const auto refused =
                db::SchoolChecks::optionalNameProblem(row.text(db::col::SIGLA), db::length::kAbbreviation))
            return Outcome::refused(QStringLiteral("O campo %1 %2.").arg(db::col::SIGLA, *refused), db::col::SIGLA);
    }
    return inOneTransaction(
        database,
        [&](db::Transaction& transaction) {
            if (Outcome free = nameFree(transaction, row, inserting); !free)
                return free;
            const Outcome checked = checkSave(transaction, row, inserting);
            if (!checked)
                return checked;
            const QVariantList stored = inserting ? m_store.insert(transaction, row.values())
                                                  : m_store.update(transaction, row.value(layout().key), row.values());
            written(transaction, record(stored), inserting);
            Outcome done = Outcome::success(stored);
            done.notice = checked.notice;
            return done;
        },
        Messages::saveFailed());
}

Outcome Registry::remove(db::Database& database, const Record& row) const {
    return inOneTransaction(
        database,
        [&](db::Transaction& transaction) {
            if (Outcome checked = checkRemove(transaction, row); !checked)
                return checked;
            m_store.remove(transaction, row.value(layout().key));
            return Outcome::success();
        },
        Messages::deleteFailed());
}

Outcome Registry::nameFree(db::Transaction& transaction, const Record& row, bool inserting) const {
    if (!m_unique)
        return Outcome::success();
    const QVariant scope = m_unique->scopeColumn.isEmpty() ? QVariant() : row.value(m_unique->scopeColumn);
    if (m_store.sameName(transaction, m_unique->column, row.text(m_unique->column),
                         inserting ? QVariant() : row.value(layout().key), m_unique->scopeColumn, scope))
        return Outcome::refused(Messages::alreadyStored(), m_unique->column);
    return Outcome::success();
}

Outcome Registry::mayRemove(db::Database&, const Record&) const {
    return Outcome::success();
}

Outcome Registry::mayChange(db::Database&, const Record&) const {
    return Outcome::success();
}

Outcome Registry::checkSave(db::Transaction&, Record&, bool) const {
    return Outcome::success();
}

void Registry::written(db::Transaction&, const Record&, bool) const {}

Outcome Registry::checkRemove(db::Transaction&, const Record&) const {
    return Outcome::success();
}

} // namespace rules
