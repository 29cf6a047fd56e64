#pragma once

#include <functional>

#include <QObject>

#include "db/RecordStore.hpp"
#include "registries/AppContext.hpp"
#include "registries/RecordModel.hpp"

class QDataWidgetMapper;

namespace registries {

// The editing pattern of a registry tab for one table, without any layout: the rows (RecordModel) and their
// edit fields (a QDataWidgetMapper, manual submit), the commands Novo / Alterar / Gravar / Desfazer / Voltar /
// Excluir with their checks and messages, the save in a numbered transaction of its own, and the main window's
// editing state. The tab that owns it arranges its widgets after editingChanged().
//
// Configuration, in this order:
//   RecordEditor editor(context, layout, tabWidget);      // layout: table, key column, columns, ORDER BY, generator
//   editor.bind(nameEdit, "NOME");                       // every edit field; its USER property is read/written
//   editor.setNameField("NOME", nameEdit, "Entre com ..."); // decides whether a row exists; its message
//   editor.addRequiredField("SIGLA", siglaEdit, "Entre com a sigla."); // further checks on Gravar, optional
//   editor.setSaveCheck(fn);   // optional: a last check before saving; shows its own message, false keeps editing
//   editor.setNewRowHook(fn);  // optional: fills a new row (e.g. a master key) right after Novo appended it
//   editor.setAfterSave(fn);   // optional: runs once the row is stored (e.g. its grid rows); false: save failed
//   editor.load();             // or load(filterColumn, value) for the detail rows of a master row
// Outcomes are reported through saved(key, inserted) and removed(key); a failed write keeps the row editable.
class RecordEditor : public QObject {
    Q_OBJECT

public:
    RecordEditor(AppContext& context, db::TableLayout layout, QWidget* editingTab, QObject* parent = nullptr);
    ~RecordEditor() override;

    RecordModel& model() { return m_model; }
    const db::RecordStore& store() const { return m_store; }
    QDataWidgetMapper& mapper() { return *m_mapper; }

    void bind(QWidget* widget, const QString& column);
    void setNameField(const QString& column, QWidget* widget, const QString& emptyMessage);
    void addRequiredField(const QString& column, QWidget* widget, const QString& emptyMessage);
    void setSaveCheck(std::function<bool()> check) { m_saveCheck = std::move(check); }
    void setNewRowHook(std::function<void(int row)> hook) { m_newRowHook = std::move(hook); }
    // Work that belongs to the save but runs after the row's commit, before the success message. When it returns
    // false the failure message is shown instead; the row is stored all the same, so the tab browses again.
    void setAfterSave(std::function<bool(int key, bool inserted)> work) { m_afterSave = std::move(work); }

    // Rereads the rows (all, or those whose filterColumn equals value) and makes the first one current.
    void load(const QString& filterColumn = {}, const QVariant& value = {});

    int currentRow() const;
    void setCurrentRow(int row);
    QVariant currentValue(const QString& column) const;
    // The name column's text of the current row; empty when there is no row.
    QString currentName() const;
    bool isEditing() const { return m_editing; }

    // The commands. Each shows its own messages and returns whether it got through.
    bool insertNew();        // "Novo"
    bool changeCurrent();    // "Alterar" and a double click on the grid
    bool save();             // "Gravar"
    void undo();             // "Desfazer"
    void returnToBrowsing(); // "Voltar"
    bool removeCurrent();    // "Excluir", after the delete question
    // "Excluir" without the question, for tabs whose question names something else than the row's name.
    bool removeCurrentAsked(bool confirmed);

signals:
    // Entered by Novo / Alterar, left by Voltar (after Gravar or Desfazer).
    void editingChanged(bool editing);
    void currentRowChanged(int row);
    void saved(int key, bool inserted);
    void removed(int key);

private:
    struct Required {
        QString column;
        QWidget* widget;
        QString message;
    };

    void enterEditing();
    void clearFields();
    void focus(QWidget* widget);

    AppContext& m_context;
    db::RecordStore m_store;
    QWidget* m_editingTab;
    RecordModel m_model;
    QDataWidgetMapper* m_mapper;
    QList<QWidget*> m_fields;
    QList<Required> m_required; // the name field first
    std::function<bool()> m_saveCheck;
    std::function<void(int)> m_newRowHook;
    std::function<bool(int, bool)> m_afterSave;
    bool m_editing = false;
    int m_rowBeforeInsert = -1;
};

} // namespace registries
