#pragma once

#include <QObject>

namespace registries {

// While one registry row is created or changed, the main window hides its menu entries and every other tab.
// Registry tabs report the start and the end of an edit here; the main window follows the signal.
class EditingState : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void enter(QWidget* editingTab);
    void leave();
    bool isEditing() const { return m_tab != nullptr; }
    QWidget* editingTab() const { return m_tab; }

signals:
    void changed(bool editing, QWidget* editingTab);

private:
    QWidget* m_tab = nullptr;
};

} // namespace registries
