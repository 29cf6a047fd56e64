#pragma once

#include <map>
#include <vector>

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"

namespace db {

// The school's rules on a teacher's day and a subject's place in the day: REGRA (one row per registered rule),
// PROFESSOR_REGRA (a teacher's own values) and DISCIPLINA_LUGAR (the slots a subject is kept off).
class RulesStore {
public:
    explicit RulesStore(Database& database)
        : m_database(database) {}

    // Rows of unknown rules are passed over.
    generation::SchoolRules read();
    static generation::SchoolRules read(Transaction& transaction);
    // Replaces every stored rule; throws DbError. The caller checks the values (rules::SchoolRulesRules).
    void write(const generation::SchoolRules& rules);
    static void write(Transaction& transaction, const generation::SchoolRules& rules);

    // What the rules window offers: the active teachers and the subjects (code, name, by name), the shifts (name,
    // slots, in their order).
    struct Choices {
        std::vector<std::pair<int, QString>> teachers;
        std::vector<std::pair<int, QString>> subjects;
        std::vector<std::pair<QString, int>> shifts;
    };
    Choices choices();
    // Every teacher's name by code.
    std::map<int, QString> teacherNames();

    // The stored name of a rule (REGRA.CHAVE), and the rule a name stands for.
    static QString keyOf(generation::RuleKind kind);
    static std::optional<generation::RuleKind> kindOf(const QString& key);

private:
    Database& m_database;
};

} // namespace db
