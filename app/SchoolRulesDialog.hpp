#pragma once

#include <QDialog>

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"
#include "ui/Dialogs.hpp"

class QTableWidget;

namespace app {

// "3.5 Regras da escola": the rules a school adds to its timetables, each registered or not, a requirement (never
// broken: what cannot be placed within it stays pending) or a wish (a weighted term of the cost): lessons per day,
// lessons in a row, the least lessons on a day a teacher comes in, the rest between two working days, and the
// slots of the day each subject is kept off. Teachers may have their own values of the day's rules (empty: the
// school's). Gravar checks and writes them all at once.
class SchoolRulesDialog : public QDialog {
    Q_OBJECT

public:
    SchoolRulesDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent = nullptr);

    QTableWidget* rulesTable() const { return m_rules; }
    QTableWidget* teachersTable() const { return m_teachers; }
    QTableWidget* placesTable() const { return m_places; }
    // The rules and weights as the tables show them.
    generation::SchoolRules rules() const;
    generation::CostWeights weights() const;
    // Adds a row to the subjects' places (the first subject, shift and slot), selected.
    void addPlace();
    // Writes them; false when they were refused or could not be written (the message was shown).
    bool save();

private:
    void load();
    void showRules(const generation::SchoolRules& rules);

    db::Database& m_database;
    registries::Dialogs& m_dialogs;
    QTableWidget* m_rules = nullptr;
    QTableWidget* m_teachers = nullptr;
    QTableWidget* m_places = nullptr;
    generation::CostWeights m_weights;
    bool m_nightShift = false;
    std::vector<std::pair<int, QString>> m_teacherList; // code, name
    std::vector<std::pair<int, QString>> m_subjectList;
    std::vector<std::pair<QString, int>> m_shiftList; // name, slots
};

} // namespace app
