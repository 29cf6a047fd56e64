#include "registries/DetailPage.hpp"

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

#include "registries/Messages.hpp"
#include "registries/PagedRegistryTab.hpp"

namespace registries {

DetailPage::DetailPage(PagedRegistryTab& tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab) {}

void DetailPage::setEditWidgets(QTableView* grid, QList<QWidget*> fields) {
    m_grid = grid;
    m_fields = std::move(fields);
    for (QWidget* field : std::as_const(m_fields))
        field->setEnabled(false);
}

void DetailPage::countRows(QLabel* label, QAbstractItemModel* model) {
    auto count = [label, model] { label->setText(QStringLiteral("Registros: ") + QString::number(model->rowCount())); };
    connect(model, &QAbstractItemModel::modelReset, label, count);
    connect(model, &QAbstractItemModel::rowsInserted, label, count);
    connect(model, &QAbstractItemModel::rowsRemoved, label, count);
    count();
}

db::NamedKeys DetailPage::readSubjects() const {
    return db::Lookups::subjects(m_tab.context().database.connection());
}

void DetailPage::beginEdit(int row) {
    m_editing = true;
    m_editRow = row;
    m_grid->setEnabled(false);
    for (QWidget* field : std::as_const(m_fields))
        field->setEnabled(true);
    showEdited(row);
    m_tab.beginPageEditing();
    showButtons();
    m_fields.front()->setFocus();
}

void DetailPage::leaveEdit() {
    m_editing = false;
    for (QWidget* field : std::as_const(m_fields))
        field->setEnabled(false);
    m_grid->setEnabled(true);
    m_tab.endPageEditing();
    showButtons();
}

void DetailPage::alterar() {
    if (m_editing)
        return;
    const int row = currentRow();
    if (row < 0) {
        m_tab.context().dialogs.warning(Messages::nothingToChange());
        return;
    }
    beginEdit(row);
}

void DetailPage::desfazer() {
    if (m_editing)
        leaveEdit();
}

void DetailPage::voltar() {
    desfazer();
}

} // namespace registries
