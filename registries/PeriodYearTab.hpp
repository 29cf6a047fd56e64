#pragma once

#include <QWidget>

#include "ui/AppContext.hpp"

class QComboBox;
class QToolButton;

namespace registries {

// "(1) Período / Ano grade": the two lists whose texts are the current period and year of every reader.
class PeriodYearTab : public QWidget, public RegistryPage, public PeriodSelection {
    Q_OBJECT

public:
    PeriodYearTab(db::Database& database, Dialogs& dialogs, QWidget* parent = nullptr);

    static QStringList yearItems(int currentYear);

    QString period() const override;
    QString year() const override;

    // Reopens the stored row, dropping any unsaved choice.
    void load() override;
    void storeSelection();

    QComboBox* periodList() const { return m_period; }
    QComboBox* yearList() const { return m_year; }

signals:
    // The selection changed or was stored: the caption follows.
    void selectionChanged();

private:
    db::Database& m_database;
    Dialogs& m_dialogs;
    QComboBox* m_period;
    QComboBox* m_year;
    QToolButton* m_store;
};

} // namespace registries
