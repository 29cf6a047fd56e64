#pragma once

#include <QWidget>

#include "db/TeacherSubjectStore.hpp"
#include "registries/LookupComboBox.hpp"
#include "registries/RegistrySubPage.hpp"

class QCheckBox;
class QLabel;
class QStandardItemModel;
class QTableView;

namespace registries {

class PagedRegistryTab;

// "Disciplinas" of the teacher tab: the subjects the current teacher can teach, added one by one or all at once.
class TeacherSubjectsPage : public QWidget, public RegistrySubPage {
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
    QCheckBox* replicateBox() const { return m_replicate; }
    QTableView* grid() const { return m_grid; }

    bool enter() override;
    void novo() override;
    void alterar() override;
    void gravar() override;
    void desfazer() override;
    void excluir() override;
    void voltar() override;

private:
    void showRows();
    void beginEdit(int row);
    void leaveEdit();
    void showButtons();
    void replicateAll();
    int currentRow() const;

    PagedRegistryTab& m_tab;
    std::function<Teacher()> m_current;
    Teacher m_teacher;
    QList<db::TeacherSubject> m_rows;
    bool m_editing = false;
    int m_editRow = -1; // -1: a new subject

    QLabel* m_header;
    LookupComboBox* m_subjects;
    QStandardItemModel* m_model;
    QTableView* m_grid;
    QCheckBox* m_replicate;
    QLabel* m_count;
};

} // namespace registries
