#include "registries/RegistryTab.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "registries/RegistryGrid.hpp"
#include "ui/Guarded.hpp"
#include "ui/PopupKeys.hpp"

namespace registries {

namespace {

// The fields of a row: Tab and Shift+Tab go round them in screen order while the row is edited, instead of
// leaving the form for the tabs above it.
class FormPage : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        QWidget* current = QApplication::focusWidget();
        if (!current || !isAncestorOf(current))
            return QWidget::focusNextPrevChild(next);
        for (QWidget* field = current;;) {
            field = next ? field->nextInFocusChain() : field->previousInFocusChain();
            if (field == current)
                return false;
            if (isAncestorOf(field) && field->isVisible() && field->isEnabled() && !field->focusProxy() &&
                (field->focusPolicy() & Qt::TabFocus)) {
                field->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
        }
    }
};

} // namespace

RegistryTab::RegistryTab(AppContext& context, RegistryTabSetup setup, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_editor(new RecordEditor(context, *setup.registry, this, this))
    , m_buttons(new RegistryButtons(setup.buttons))
    , m_stack(new QStackedWidget)
    , m_browsePage(new QWidget)
    , m_grid(RegistryGrid::create(setup.gridName, m_editor->model()))
    , m_form(new FormPage)
    , m_count(new QLabel)
    , m_key(new QLineEdit) {
    setObjectName(setup.objectName);
    m_form->setObjectName(setup.objectName + QStringLiteral("Form"));
    GridColumn::show(m_grid, setup.gridColumns);

    auto* browseLayout = new QVBoxLayout(m_browsePage);
    browseLayout->setContentsMargins(0, 0, 0, 0);
    browseLayout->addWidget(m_grid, 1);
    browseLayout->addWidget(m_count);
    m_count->setObjectName(setup.objectName + QStringLiteral("Count"));
    m_count->setVisible(setup.showCount);
    m_stack->addWidget(m_browsePage);
    m_stack->addWidget(m_form);

    m_key->setObjectName(setup.objectName + QStringLiteral("Key"));
    m_key->setReadOnly(true);
    m_key->setFocusPolicy(Qt::NoFocus);
    m_key->setFixedWidth(90);
    m_editor->bind(m_key, setup.registry->layout().key);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_buttons);
    if (setup.pageCaption.isEmpty()) {
        layout->addWidget(m_stack, 1);
    } else {
        auto* pages = new QTabWidget;
        pages->setObjectName(setup.objectName + QStringLiteral("Pages"));
        pages->addTab(m_stack, setup.pageCaption);
        layout->addWidget(pages, 1);
    }

    RegistryGrid::follow(m_grid, *m_editor);
    connect(m_buttons->novo(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->insertNew(); }));
    connect(m_buttons->alterar(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->changeCurrent(); }));
    connect(m_buttons->gravar(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->save(); }));
    connect(m_buttons->desfazer(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->undo(); }));
    connect(m_buttons->voltar(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->returnToBrowsing(); }));
    connect(m_buttons->excluir(), &QToolButton::clicked, m_editor,
            guarded(context.dialogs, [this] { m_editor->removeCurrent(); }));
    connect(m_grid, &QTableView::doubleClicked, this, guarded(context.dialogs, [this] { alterFromGrid(); }));
    connect(m_editor, &RecordEditor::editingChanged, this, &RegistryTab::applyEditing);

    ui::keepPopupKeys(); // Enter and Esc in an open list stay the list's
    auto* alterOnEnter = new QShortcut(QKeySequence(Qt::Key_Return), m_grid, nullptr, nullptr, Qt::WidgetShortcut);
    connect(alterOnEnter, &QShortcut::activated, this, guarded(context.dialogs, [this] { alterFromGrid(); }));
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* saveOnEnter = new QShortcut(QKeySequence(key), m_form, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(saveOnEnter, &QShortcut::activated, m_editor, guarded(context.dialogs, [this] { m_editor->save(); }));
    }
    auto* undoOnEscape =
        new QShortcut(QKeySequence(Qt::Key_Escape), m_form, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(undoOnEscape, &QShortcut::activated, m_editor, guarded(context.dialogs, [this] { m_editor->undo(); }));

    QAbstractItemModel* model = &m_editor->model();
    connect(model, &QAbstractItemModel::modelReset, this, &RegistryTab::updateCount);
    connect(model, &QAbstractItemModel::rowsInserted, this, &RegistryTab::updateCount);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &RegistryTab::updateCount);
    updateCount();
    applyEditing(false);
}

RegistryTab::~RegistryTab() = default;

void RegistryTab::applyEditing(bool editing) {
    if (editing)
        m_buttons->showEditing();
    else
        m_buttons->showBrowsing();
    m_stack->setCurrentWidget(editing ? m_form : m_browsePage);
    m_form->setEnabled(editing);
    editingChanged(editing);
    if (!editing && isVisible())
        m_grid->setFocus();
}

void RegistryTab::updateCount() {
    m_count->setText(QStringLiteral("Registros: ") + QString::number(m_editor->model().rowCount()));
}

void RegistryTab::returnToBrowsing() {
    m_editor->returnToBrowsing();
}

void RegistryTab::load() {
    m_editor->load();
}

} // namespace registries
