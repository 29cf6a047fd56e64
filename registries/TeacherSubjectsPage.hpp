#pragma once

#include "db/TeacherSubjectStore.hpp"
#include "registries/DetailPage.hpp"
#include "registries/LookupComboBox.hpp"

class QCheckBox;
class QLabel;
class QStandardItemModel;

namespace registries {

class PagedRegistryTab;

// "Disciplinas" of the teacher tab: the subjects the current teacher can teach, added one by one or all at once.
// The teacher is chosen on the page itself ("Professor"): the tab's current row follows the choice.
class TeacherSubjectsPage : public DetailPage {
    Q_OBJECT

public:
    struct Teacher {
        int key = 0;
        QString name;
    };

    TeacherSubjectsPage(PagedRegistryTab& tab, std::function<Teacher()> current, QWidget* parent = nullptr);

    // Rereads the subjects offered in the drop-down.
    void reload();
    LookupComboBox* subjectList() const { return m_subjects; }
    LookupComboBox* teacherList() const { return m_teachers; }
    QCheckBox* replicateBox() const { return m_replicate; }

    bool enter() override;
    void novo() override;
    void gravar() override;
    void excluir() override;

private:
    int currentRow() const override;
    void showEdited(int row) override;
    void showButtons() override;
    void showRows();
    void replicateAll();
    void showTeachers();
    void teacherChosen(int key);

    std::function<Teacher()> m_current;
    Teacher m_teacher;
    QList<db::TeacherSubject> m_rows;

    QLabel* m_header;
    LookupComboBox* m_teachers;
    LookupComboBox* m_subjects;
    QStandardItemModel* m_model;
    QCheckBox* m_replicate;
    QLabel* m_count;
};

} // namespace registries
