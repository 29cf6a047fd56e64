#include "app/SearchEditDialog.hpp"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ui/CapitalsValidator.hpp"

namespace app {

namespace {
constexpr int searchPageIndex = 0;
constexpr int formPageIndex = 1;
} // namespace

SearchEditDialog::SearchEditDialog(registries::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_dialogs(dialogs) {
    m_pages = new QTabWidget;
    m_pages->setObjectName(QStringLiteral("pages"));
    m_pages->addTab(buildSearchPage(), QStringLiteral("Pesquisar"));
    m_pages->addTab(buildFormPage(), QStringLiteral("Formulário"));
    m_pages->setTabVisible(formPageIndex, false);
    m_pages->setCurrentIndex(searchPageIndex);
    m_close = button(QStringLiteral("&Fechar"), QStringLiteral("Fechar a janela"), "closeButton");
    m_status = new QStatusBar;
    m_status->setObjectName(QStringLiteral("statusBar"));
    m_status->setSizeGripEnabled(false);
    m_status->addPermanentWidget(m_close);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_status);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    setEditing(false);
}

SearchEditDialog::~SearchEditDialog() = default;

QPushButton* SearchEditDialog::button(const QString& text, const QString& hint, const char* name) {
    auto* pushButton = new QPushButton(text);
    pushButton->setToolTip(hint);
    pushButton->setObjectName(QString::fromLatin1(name));
    // Enter belongs to the filter and the grid, never to a default button.
    pushButton->setAutoDefault(false);
    return pushButton;
}

QWidget* SearchEditDialog::buildSearchPage() {
    auto* page = new QWidget;
    m_columns = new QComboBox;
    m_columns->setObjectName(QStringLiteral("columnList"));
    m_columnCaption = new QLabel;
    m_columnCaption->setObjectName(QStringLiteral("columnCaptionLabel"));
    QFont bold = m_columnCaption->font();
    bold.setBold(true);
    m_columnCaption->setFont(bold);
    m_filter = new QLineEdit;
    m_filter->setObjectName(QStringLiteral("filterEdit"));
    registries::CapitalsValidator::apply(m_filter, 20);
    m_active = new QComboBox;
    m_active->setObjectName(QStringLiteral("activeList"));
    m_active->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    m_search = button(QStringLiteral("Pesquisar"), QStringLiteral("Pesquisar registros"), "searchButton");
    m_searchSwitch = button(QStringLiteral("Alternar"), QStringLiteral("Alternar"), "searchSwitchButton");
    m_searchNew = button(QStringLiteral("&Novo"), QStringLiteral("Novo registro"), "searchNewButton");
    m_grid = new QTableWidget;
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);

    auto* bar = new QHBoxLayout;
    auto* columnTitle = new QLabel(QStringLiteral("Nome do"));
    bar->addWidget(columnTitle);
    bar->addWidget(m_columnCaption);
    bar->addWidget(m_columns);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Filtro")));
    bar->addWidget(m_filter, 1);
    bar->addSpacing(12);
    bar->addWidget(new QLabel(QStringLiteral("Ativo")));
    bar->addWidget(m_active);
    bar->addSpacing(12);
    bar->addWidget(m_search);
    bar->addWidget(m_searchSwitch);
    bar->addWidget(m_searchNew);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(m_grid, 1);

    connect(m_columns, &QComboBox::currentIndexChanged, this, [this](int index) { selectSearchColumn(index); });
    connect(m_filter, &QLineEdit::textChanged, this, [this] { searchAsTyped(); });
    connect(m_filter, &QLineEdit::returnPressed, this, [this] {
        if (isSearchPageShown())
            m_search->click();
    });
    connect(m_search, &QPushButton::clicked, this, [this] { searchActive(); });
    connect(m_searchSwitch, &QPushButton::clicked, this, &SearchEditDialog::switchPage);
    connect(m_searchNew, &QPushButton::clicked, this, &SearchEditDialog::newFromSearch);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &SearchEditDialog::switchPage);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
        if (!m_editing)
            showCurrentRow();
    });
    return page;
}

QWidget* SearchEditDialog::buildFormPage() {
    auto* page = new QWidget;
    m_formSwitch = button(QStringLiteral("Alternar"), QStringLiteral("Alternar"), "formSwitchButton");
    m_new = button(QStringLiteral("&Novo"), QStringLiteral("Novo registro"), "newButton");
    m_save = button(QStringLiteral("&Gravar"), QStringLiteral("Gravar registro"), "saveButton");
    m_undo = button(QStringLiteral("&Desfazer"), QStringLiteral("Desfazer alterações"), "undoButton");
    m_delete = button(QStringLiteral("&Excluir"), QStringLiteral("Excluir registro"), "deleteButton");
    m_change = button(QStringLiteral("&Alterar"), QStringLiteral("Alterar registro"), "changeButton");
    m_fields = new QWidget;
    m_fields->setObjectName(QStringLiteral("formFields"));

    auto* bar = new QHBoxLayout;
    for (QPushButton* pushButton : {m_formSwitch, m_new, m_save, m_undo, m_delete, m_change})
        bar->addWidget(pushButton);
    bar->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(m_fields);
    layout->addStretch();

    connect(m_formSwitch, &QPushButton::clicked, this, &SearchEditDialog::switchPage);
    connect(m_new, &QPushButton::clicked, this, [this] { newRecord(); });
    connect(m_save, &QPushButton::clicked, this, [this] { saveRecord(); });
    connect(m_undo, &QPushButton::clicked, this, [this] { undoRecord(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteRecord(); });
    connect(m_change, &QPushButton::clicked, this, [this] { changeRecord(); });
    // Enter in the form saves the row being edited.
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        auto* saveOnEnter = new QShortcut(QKeySequence(key), page, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(saveOnEnter, &QShortcut::activated, this, [this] {
            if (m_editing)
                saveRecord();
        });
    }
    return page;
}

void SearchEditDialog::newFromSearch() {
    if (m_editing)
        return;
    if (isSearchPageShown())
        switchPage();
    newRecord();
}

void SearchEditDialog::setGridColumns(const QList<registries::GridColumn>& columns) {
    m_gridColumns = columns;
    m_grid->setColumnCount(int(columns.size()));
    const QSignalBlocker quiet(m_columns);
    m_columns->clear();
    for (int i = 0; i < columns.size(); ++i) {
        m_grid->setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i].caption));
        // The column name travels with its caption: a search can only ever name one of the grid's columns.
        m_columns->addItem(columns[i].caption, columns[i].column);
    }
    selectSearchColumn(0);
}

void SearchEditDialog::selectSearchColumn(int index) {
    if (index < 0 || index >= m_columns->count())
        return;
    if (m_columns->currentIndex() != index) {
        m_columns->setCurrentIndex(index); // comes back here through currentIndexChanged
        return;
    }
    m_columnCaption->setText(m_columns->itemText(index));
}

QString SearchEditDialog::searchColumn() const {
    return m_columns->currentData().toString();
}

bool SearchEditDialog::isSearchPageShown() const {
    return m_pages->currentIndex() == searchPageIndex;
}

void SearchEditDialog::switchPage() {
    const int shown = isSearchPageShown() ? formPageIndex : searchPageIndex;
    m_pages->setTabVisible(shown, true);
    m_pages->setCurrentIndex(shown);
    m_pages->setTabVisible(shown == searchPageIndex ? formPageIndex : searchPageIndex, false);
}

void SearchEditDialog::setEditing(bool editing) {
    m_editing = editing;
    m_save->setEnabled(editing);
    m_undo->setEnabled(editing);
    for (QPushButton* pushButton : {m_new, m_delete, m_change, m_formSwitch, m_searchNew})
        pushButton->setEnabled(!editing);
    m_fields->setEnabled(editing);
}

QString SearchEditDialog::displayText(const QString& column, const QVariant& value) const {
    Q_UNUSED(column)
    return value.toString();
}

void SearchEditDialog::showRows(const db::ResultSet& rows) {
    m_rows = rows;
    const QSignalBlocker quiet(m_grid);
    m_grid->clearContents();
    m_grid->setRowCount(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < m_gridColumns.size(); ++column) {
            const QString& name = m_gridColumns[column].column;
            m_grid->setItem(row, column, new QTableWidgetItem(displayText(name, rows.value(row, name))));
        }
    }
    m_grid->resizeColumnsToContents();
    for (int column = 0; column + 1 < m_grid->columnCount(); ++column)
        m_grid->setColumnWidth(column, std::max(140, m_grid->columnWidth(column) + 16));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setCurrentCell(rows.isEmpty() ? -1 : 0, 0);
    if (!m_editing)
        showCurrentRow();
}

int SearchEditDialog::currentRow() const {
    const int row = m_grid->currentRow();
    return row >= 0 && row < m_rows.size() ? row : -1;
}

void SearchEditDialog::selectRow(int row) {
    m_grid->setCurrentCell(row, 0);
}

void SearchEditDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (isSearchPageShown()) {
        m_filter->clear();
        m_filter->setFocus();
    }
}

void SearchEditDialog::keyPressEvent(QKeyEvent* event) {
    // Escape first drops the edit in progress, as "Desfazer" does; only then does it close the window.
    if (event->key() == Qt::Key_Escape && m_editing) {
        undoRecord();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SearchEditDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            switchPage();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace app
