#pragma once

#include <functional>

#include <QHash>
#include <QObject>

#include "registries/RecordModel.hpp"
#include "rules/Registry.hpp"
#include "ui/AppContext.hpp"

class QDataWidgetMapper;

namespace registries {

// The editing pattern of a registry tab for one table, without any layout: the rows (RecordModel) and their
// edit fields (a QDataWidgetMapper, manual submit), the commands Novo / Alterar / Gravar / Desfazer / Voltar /
// Excluir with their messages, and the main window's editing state. What may be saved or deleted, and the writes,
// belong to the registry (rules::Registry): the editor shows its outcome and focuses the field it names. The tab
// that owns it arranges its widgets after editingChanged().
//
// Configuration, in this order:
//   RecordEditor editor(context, rules::courseRegistry(), tabWidget);
//   editor.bind(nameEdit, db::col::CURSO);  // every edit field; its USER property is read/written
//   editor.setSaveCheck(fn);   // optional: a check of the fields themselves before the registry's; shows its
//                              // own message, false keeps editing
//   editor.setNewRowHook(fn);  // optional: fills a new row (e.g. a master key) right after Novo appended it
//   editor.setAfterSave(fn);   // optional: runs once the row is stored (e.g. shows its grid rows)
//   editor.setRefusalHandler(fn); // optional: takes over a refusal that sends the user to another registry
//   editor.load();             // or load(filterColumn, value) for the detail rows of a master row
// Outcomes are reported through saved(key, inserted) and removed(key); a refused write keeps the row editable.
class RecordEditor : public QObject {
    Q_OBJECT

public:
    RecordEditor(AppContext& context, const rules::Registry& registry, QWidget* editingTab, QObject* parent = nullptr);
    ~RecordEditor() override;

    RecordModel& model() { return m_model; }
    const rules::Registry& registry() const { return m_registry; }
    QDataWidgetMapper& mapper() { return *m_mapper; }

    void bind(QWidget* widget, const QString& column);
    // The field focused for a column that has no field of its own (a refusal of it, Novo of the name column).
    void setFocusField(const QString& column, QWidget* widget) { m_fieldOf.insert(column, widget); }
    void setSaveCheck(std::function<bool()> check) { m_saveCheck = std::move(check); }
    void setNewRowHook(std::function<void(int row)> hook) { m_newRowHook = std::move(hook); }
    // Runs after the row's commit, before the success message (the screen's part of a save).
    void setAfterSave(std::function<void(int key, bool inserted)> work) { m_afterSave = std::move(work); }
    // A refusal the handler takes over (returns true) is neither shown nor focused by the editor.
    void setRefusalHandler(std::function<bool(const rules::Outcome&)> handler) {
        m_refusalHandler = std::move(handler);
    }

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
    rules::Record currentRecord() const;
    // Shows a refusal and focuses its field; false.
    bool refuse(const rules::Outcome& outcome);
    void enterEditing();
    void clearFields();
    void focus(QWidget* widget);

    AppContext& m_context;
    const rules::Registry& m_registry;
    QWidget* m_editingTab;
    RecordModel m_model;
    QDataWidgetMapper* m_mapper;
    QList<QWidget*> m_fields;
    QHash<QString, QWidget*> m_fieldOf; // by column
    std::function<bool()> m_saveCheck;
    std::function<void(int)> m_newRowHook;
    std::function<void(int, bool)> m_afterSave;
    std::function<bool(const rules::Outcome&)> m_refusalHandler;
    bool m_editing = false;
    int m_rowBeforeInsert = -1;
};

} // namespace registries
