#pragma once

#include <functional>

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace registries {

// Edits one column of a detail grid in place: create gives the cell's editor, commit reads what was typed or
// chosen there; the page, not the model, decides what becomes of it (a check, a pending row, a message).
class CellEditDelegate : public QStyledItemDelegate {
public:
    using Create = std::function<QWidget*(QWidget* parent, const QModelIndex& index)>;
    using Commit = std::function<void(QWidget* editor, const QModelIndex& index)>;

    CellEditDelegate(Create create, Commit commit, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_create(std::move(create))
        , m_commit(std::move(commit)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return m_create(parent, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        m_commit(editor, index);
    }
    // Enter and Esc belong to the cell being edited (they end or drop the edit), not to the tab's own keys for
    // "Gravar" and "Desfazer".
    bool eventFilter(QObject* editor, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }
    // The editor's value ends its editing at once (a choice in a list is the whole edit).
    void finish(QWidget* editor) {
        emit commitData(editor);
        emit closeEditor(editor);
    }

private:
    Create m_create;
    Commit m_commit;
};

} // namespace registries
