#pragma once

#include "registries/DetailPage.hpp"
#include "registries/KeyComboBox.hpp"
#include "registries/LookupComboBox.hpp"
#include "registries/SeriesLoadModel.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace registries {

class AvailabilityGrid;
class PagedRegistryTab;

// "Disciplinas" of the series tab: the subjects of the current series with their weekly lessons. Loads are
// entered one by one with "Alocar" and held in the window; they reach the database only all together, once
// their sum equals the lessons marked on the series' grid.
class SeriesLoadsPage : public DetailPage {
    Q_OBJECT

public:
    struct Series {
        int key = 0;
        QString name;
        QString course;
    };

    SeriesLoadsPage(PagedRegistryTab& tab, AvailabilityGrid& seriesGrid, std::function<Series()> current,
                    QWidget* parent = nullptr);

    // Rereads the subject, room kind and room lists and drops every load held in the window.
    void reload();
    // The series has loads, stored or held in the window.
    bool hasLoads(int series);
    SeriesLoadModel& model() { return m_model; }
    QToolButton* allocateButton() const { return m_allocate; }

    bool enter() override;
    void novo() override;
    void gravar() override;
    void excluir() override;
    void allocate(); // "Alocar"
    void confirm() override;
    // A number typed in the row's "Qtd. Aula" or "Aulas duplas" cell: checked as a load and held in the window.
    void changeNumber(int row, int column, const QString& text);

private:
    int currentRow() const override;
    void showEdited(int row) override;
    void showButtons() override;
    std::optional<db::SeriesLoad> fieldsAsLoad();
    void showPending();
    QString header() const;

    AvailabilityGrid& m_seriesGrid;
    std::function<Series()> m_current;
    SeriesLoadModel m_model;
    QHash<int, QString> m_abbreviations; // subject key -> SIGLA
    int m_marked = 0;
    QString m_shiftSuffix;

    QLabel* m_header;
    LookupComboBox* m_subjects;
    QLineEdit* m_lessons;
    QLineEdit* m_doubles;  // double lessons wanted; empty is none
    QComboBox* m_roomKind; // the kind of room instead of the subject's; empty: the subject's
    KeyComboBox* m_room;   // the one room the lessons need; empty: none
    QLabel* m_totalLabel;
    QLabel* m_count;
    QLabel* m_pending;
    QLabel* m_geminada; // the loads GEMINADA cannot place
    int m_longestRun = 0;
    QToolButton* m_allocate;
};

} // namespace registries
