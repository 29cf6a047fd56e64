#pragma once

#include "registries/DetailPage.hpp"
#include "registries/LookupComboBox.hpp"
#include "registries/SeriesLoadModel.hpp"

class QLabel;
class QToolButton;

namespace registries {

class PagedRegistryTab;

// "Professor" of the class tab: the subject loads of the class's series with the class's own teacher of each. A
// teacher is chosen per load and checked against the teacher's weekly lessons for the class's shift; allocations
// are held in the window until every load has a teacher, and then saved together. The classes of one series share
// its loads, each with its own teachers.
class ClassTeachersPage : public DetailPage {
    Q_OBJECT

public:
    struct SchoolClass {
        int key = 0;
        int series = 0;
        QString seriesName;
        QString course;
        QString shift;
        QString name;
    };

    ClassTeachersPage(PagedRegistryTab& tab, std::function<SchoolClass()> current, QWidget* parent = nullptr);

    // Drops every allocation held in the window.
    void reload();
    SeriesLoadModel& model() { return m_model; }
    LookupComboBox* teacherList() const { return m_teachers; }

    bool enter() override;
    void gravar() override;
    void desfazer() override;
    void excluir() override;
    void allocate(); // "Alocar"
    void confirm() override;
    // A teacher chosen in the row's teacher cell: checked against the teacher's lessons for the shift and held in
    // the window (no question); a refusal says why and leaves the row as it was.
    void assignTeacher(int row, int key, const QString& name);
    // The teachers the row's subject may have in the class's shift (its own teacher always among them); nothing
    // for a shift other than the three.
    std::optional<db::NamedKeys> offeredTeachers(int row) const;

signals:
    // Allocations were written: the teachers' wanted hours changed.
    void allocationsSaved();

private:
    int currentRow() const override;
    void showEdited(int row) override;
    void showButtons() override;
    void rowChanged();
    void refillTeachers();
    void teacherChosen(int key, const QString& name);
    void selectRow(int row);

    std::function<SchoolClass()> m_current;
    SchoolClass m_class;
    SeriesLoadModel m_model;
    db::SeriesLoad m_beforeEdit;

    QLabel* m_caption;
    LookupComboBox* m_teachers;
    QLabel* m_count;
    QToolButton* m_allocate;
};

} // namespace registries
