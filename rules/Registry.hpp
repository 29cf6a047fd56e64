#pragma once

#include <optional>

#include <QList>

#include "db/Database.hpp"
#include "db/RecordStore.hpp"
#include "rules/Outcome.hpp"
#include "rules/Record.hpp"

namespace rules {

// A field that must not be left blank, with the message that says so. A name's field gives its column's size
// (db::length): a longer name, or one with a control character, is refused by the school's name rule.
struct RequiredField {
    QString column;
    QString message;
    int maxLength = 0; // 0: not a name
};

// A name no two rows may share (compared as names::same), within the rows of the same scope when scopeColumn is
// given (a series' name within its course).
struct UniqueName {
    QString column;
    QString scopeColumn = {};
};

// The rules and writes of one registry table: which fields it needs, what must hold before a row is saved or
// deleted, and the writes that belong to a save. save() and remove() run the checks and the writes in one
// transaction and answer with an Outcome; a refusal writes nothing.
//
// A registry with a rule of its own overrides the checks; a new column is added to the layout of its registry
// (Registries.cpp) and, when it has a rule, checked there:
//
//   Outcome TeacherRegistry::checkSave(db::Transaction& transaction, Record& row, bool inserting) const {
//       if (row.integer(db::col::MAT_AULA) > ...)
//           return Outcome::refused(QStringLiteral("..."), db::col::MAT_AULA);
//       return Outcome::success();
//   }
class Registry {
public:
    // required: the name field first; its text tells whether a row exists ("Não existe registro ...").
    // The name field is stored in the stored form of names (db::names::stored); unique, when given, is refused
    // with "A informação que está tentando GRAVAR já está cadastrada." when another row has the same name.
    Registry(db::TableLayout layout, QList<RequiredField> required, std::optional<UniqueName> unique = std::nullopt);
    virtual ~Registry();

    const db::TableLayout& layout() const { return m_store.layout(); }
    const db::RecordStore& store() const { return m_store; }
    const QList<RequiredField>& requiredFields() const { return m_required; }
    QString nameColumn() const { return m_required.isEmpty() ? QString() : m_required.first().column; }
    Record record(const QVariantList& values) const { return Record(layout().columns, values); }

    // Every row (or those whose filterColumn equals value), as the tab browses them.
    db::ResultSet rows(db::Database& database, const QString& filterColumn = {}, const QVariant& value = {}) const;

    // The first required field left blank, as a refusal.
    Outcome requiredGiven(const Record& row) const;
    // "Gravar": the required fields, the registry's checks, then the insert or update and its companion writes.
    // On success the outcome holds the row as stored.
    Outcome save(db::Database& database, Record row, bool inserting) const;
    // "Excluir" of a row the user confirmed.
    Outcome remove(db::Database& database, const Record& row) const;
    // The checks of "Excluir" and "Alterar" that come before the question or the editing.
    virtual Outcome mayRemove(db::Database& database, const Record& row) const;
    virtual Outcome mayChange(db::Database& database, const Record& row) const;

protected:
    // Runs inside the save's transaction after the required fields passed; may complete the row.
    virtual Outcome checkSave(db::Transaction& transaction, Record& row, bool inserting) const;
    // Writes that belong to the save of this row (a new owner's grid rows), in the same transaction.
    virtual void written(db::Transaction& transaction, const Record& stored, bool inserted) const;
    virtual Outcome checkRemove(db::Transaction& transaction, const Record& row) const;

private:
    Outcome nameFree(db::Transaction& transaction, const Record& row, bool inserting) const;

    db::RecordStore m_store;
    QList<RequiredField> m_required;
    std::optional<UniqueName> m_unique;
};

} // namespace rules
