#pragma once

#include <array>

#include <QDialog>

#include "db/Database.hpp"
#include "generation/Snapshot.hpp"
#include "ui/Dialogs.hpp"

class QCheckBox;
class QSpinBox;
class QPushButton;

namespace app {

// "3.4 Pesos da qualidade da grade": the weights of the four criteria of the timetable's cost (each teacher's
// idle slots, days off the wished limits, missing double lessons, lessons in undesirable slots), stored per
// database. Gravar writes them; Padrões puts back the defaults (3, 9, 1, 1) without writing.
class QualityWeightsDialog : public QDialog {
    Q_OBJECT

public:
    QualityWeightsDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent = nullptr);

    QSpinBox* weightBox(int criterion) const { return m_boxes[size_t(criterion)]; }
    QCheckBox* acrossBreakBox() const { return m_acrossBreak; }
    generation::CostWeights weights() const;
    void showWeights(const generation::CostWeights& weights);

    // Writes the weights; false when they were refused or could not be written (the message was shown).
    bool save();

private:
    db::Database& m_database;
    registries::Dialogs& m_dialogs;
    std::array<QSpinBox*, 4> m_boxes{};
    QCheckBox* m_acrossBreak = nullptr;
    generation::CostWeights m_stored; // the weights of the school's rules are kept as they are
};

} // namespace app
