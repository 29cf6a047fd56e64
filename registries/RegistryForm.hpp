#pragma once

#include <QGridLayout>
#include <QLabel>

namespace registries {

// The edit fields of a registry row, one per line: caption, field, hint.
class RegistryForm {
public:
    explicit RegistryForm(QWidget* form);

    // Adds a line; the caption's mnemonic focuses the field.
    void addRow(const QString& caption, QWidget* field, const QString& hint = {}, bool stretchField = true);
    void addWidget(QWidget* widget);
    QGridLayout* layout() const { return m_grid; }
    // Ends the form: the rows keep to the top.
    void finish();

    static QLabel* hint(const QString& text);

private:
    QGridLayout* m_grid;
};

} // namespace registries
