#include "registries/RecordEditor.hpp"

#include <QDataWidgetMapper>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QStyledItemDelegate>
#include <QWidget>

#include "registries/Messages.hpp"

namespace registries {

namespace {

// The mapper's delegate treats the fields as cell editors: it eats Tab in a field whose text it cannot accept (an
// empty or partly typed mask), which kept the focus there without a word, and takes Esc for itself, so the
// form's Esc ("Desfazer") never fired in a field. Here Tab, Shift+Tab and Esc are left to the field and the
// form; the values are read when the row is saved, and checked there.
class FocusFreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape)
                return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }
};

} // namespace

RecordEditor::RecordEditor(AppContext& context, const rules::Registry& registry, QWidget* editingTab, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_registry(registry)
    , m_editingTab(editingTab)
    , m_model(registry.layout().columns, registry.layout().key)
    , m_mapper(new QDataWidgetMapper(this)) {
    m_mapper->setModel(&m_model);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_mapper->setItemDelegate(new FocusFreeDelegate(m_mapper));
    connect(m_mapper, &QDataWidgetMapper::currentIndexChanged, this, &RecordEditor::currentRowChanged);
}

RecordEditor::~RecordEditor() = default;

void RecordEditor::bind(QWidget* widget, const QString& column) {
    m_mapper->addMapping(widget, m_model.column(column));
    m_fields << widget;
    m_fieldOf.insert(column, widget);
}

void RecordEditor::load(const QString& filterColumn, const QVariant& value) {
    if (m_editing)
        returnToBrowsing();
    // Unreadable rows throw to the guarded slot above, which says so; the grid keeps the rows it showed.
    const db::ResultSet rows = m_registry.rows(m_context.database, filterColumn, value);
    m_model.load(rows);
    setCurrentRow(0);
}

int RecordEditor::currentRow() const {
    return m_mapper->currentIndex();
}

void RecordEditor::setCurrentRow(int row) {
    if (row >= m_model.rowCount())
        row = m_model.rowCount() - 1;
    if (row < 0) {
        clearFields();
        emit currentRowChanged(-1);
        return;
    }
    m_mapper->setCurrentIndex(row);
}

QVariant RecordEditor::currentValue(const QString& column) const {
    return m_model.value(currentRow(), column);
}

QString RecordEditor::currentName() const {
    if (m_registry.nameColumn().isEmpty())
        return {};
    return currentValue(m_registry.nameColumn()).toString().trimmed();
}

rules::Record RecordEditor::currentRecord() const {
    return m_registry.record(m_model.rowValues(currentRow()));
}

bool RecordEditor::refuse(const rules::Outcome& outcome) {
    if (m_refusalHandler && m_refusalHandler(outcome))
        return false;
    m_context.dialogs.warning(outcome.message);
    focus(m_fieldOf.value(outcome.column));
    return false;
}

void RecordEditor::clearFields() {
    // The mapper leaves the last row's texts in the fields when no row is left to show.
    for (QWidget* field : std::as_const(m_fields)) {
        const QMetaProperty property = field->metaObject()->userProperty();
        property.write(field, property.metaType().id() == QMetaType::Bool ? QVariant(false) : QVariant(QString()));
    }
}

void RecordEditor::focus(QWidget* widget) {
    if (widget && widget->isEnabled())
        widget->setFocus();
}

void RecordEditor::enterEditing() {
    m_context.editing.enter(m_editingTab);
    m_editing = true;
    emit editingChanged(true);
}

bool RecordEditor::insertNew() {
    if (m_editing)
        return false;
    m_rowBeforeInsert = currentRow();
    enterEditing();
    try {
        const int row = m_model.beginInsert();
        if (row < 0)
            throw db::DbError(QStringLiteral("another change is pending"));
        m_mapper->setCurrentIndex(row);
        if (m_newRowHook)
            m_newRowHook(row);
        if (m_registry.layout().generator)
            m_model.setValue(row, m_registry.layout().key, m_context.database.nextKey(*m_registry.layout().generator));
        focus(m_fieldOf.value(m_registry.nameColumn()));
    } catch (const std::exception&) {
        m_context.dialogs.warning(Messages::insertFailed());
        return false;
    }
    return true;
}

bool RecordEditor::changeCurrent() {
    if (m_editing)
        return false;
    if (currentName().isEmpty()) {
        m_context.dialogs.warning(Messages::nothingToChange());
        return false;
    }
    if (const rules::Outcome allowed = m_registry.mayChange(m_context.database, currentRecord()); !allowed)
        return refuse(allowed);
    enterEditing();
    if (!m_model.beginEdit(currentRow())) {
        m_context.dialogs.warning(Messages::saveFailed());
        return false;
    }
    focus(m_fieldOf.value(m_registry.nameColumn()));
    return true;
}

bool RecordEditor::save() {
    const RecordModel::State state = m_model.state();
    if (state == RecordModel::State::Browse)
        return false;
    const int row = m_model.pendingRow();
    m_mapper->submit();
    if (const rules::Outcome given = m_registry.requiredGiven(m_registry.record(m_model.rowValues(row))); !given)
        return refuse(given);
    if (m_saveCheck && !m_saveCheck())
        return false;

    const bool inserting = state == RecordModel::State::Insert;
    // Rolled back when refused; the row keeps what the user typed, so Gravar can be pressed again.
    const rules::Outcome outcome =
        m_registry.save(m_context.database, m_registry.record(m_model.rowValues(row)), inserting);
    if (!outcome)
        return refuse(outcome);
    m_model.acceptPending(outcome.stored);
    const int key = m_model.value(row, m_registry.layout().key).toInt();
    if (m_afterSave)
        m_afterSave(key, inserting);
    returnToBrowsing();
    setCurrentRow(row);
    m_context.dialogs.success(Messages::saved());
    if (!outcome.notice.isEmpty())
        m_context.dialogs.warning(outcome.notice);
    emit saved(key, inserting);
    return true;
}

void RecordEditor::undo() {
    returnToBrowsing();
}

void RecordEditor::returnToBrowsing() {
    const RecordModel::State state = m_model.state();
    const int row = state == RecordModel::State::Insert ? m_rowBeforeInsert : currentRow();
    if (state != RecordModel::State::Browse) {
        m_model.cancel();
        m_mapper->revert();
        setCurrentRow(row);
    }
    if (m_editing) {
        m_editing = false;
        m_context.editing.leave();
        emit editingChanged(false);
    }
}

bool RecordEditor::removeCurrent() {
    if (currentName().isEmpty()) {
        m_context.dialogs.warning(Messages::nothingToDelete());
        return false;
    }
    if (const rules::Outcome allowed = m_registry.mayRemove(m_context.database, currentRecord()); !allowed)
        return refuse(allowed);
    return removeCurrentAsked(m_context.dialogs.question(Messages::deleteQuestion(currentName())));
}

bool RecordEditor::removeCurrentAsked(bool confirmed) {
    if (!confirmed)
        return false;
    const int row = currentRow();
    const QVariant key = m_model.value(row, m_registry.layout().key);
    if (const rules::Outcome outcome = m_registry.remove(m_context.database, currentRecord()); !outcome)
        return refuse(outcome);
    m_model.removeRecord(row);
    setCurrentRow(row);
    m_context.dialogs.success(Messages::deleted());
    emit removed(key.toInt());
    return true;
}

} // namespace registries
