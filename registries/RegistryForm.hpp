#pragma once

#include <QGridLayout>
#include <QLabel>

namespace registries {

// The edit fields of a registry row: a caption before each field (its mnemonic focuses the field) and a hint
// after it. Either one field a line, or fields placed in the cells of a form of several field columns.
class RegistryForm {
public:
    // How the field of a line takes its width.
    enum class Fit {
        Stretch, // the whole field column, its hint in the column after it
        Narrow,  // its own width, its hint right beside it
        Left,    // its own width at the left of the field column, its hint in the column after it
    };

    // The form's own grid on the widget: captions in column 0, the fields' column stretching.
    explicit RegistryForm(QWidget* form);
    // Fields placed in a grid of a page's own layout, its spacing and stretches left as they are.
    explicit RegistryForm(QGridLayout* grid);

    // Adds a line below the others.
    void addRow(const QString& caption, QWidget* field, const QString& hint = {}, Fit fit = Fit::Stretch);
    // A caption at (row, column), its field in the columnSpan cells after it; returns the caption.
    QLabel* addField(int row, int column, const QString& caption, QWidget* field, int columnSpan = 1,
                     Qt::Alignment alignment = {});
    void addWidget(QWidget* widget);
    QGridLayout* layout() const { return m_grid; }
    // Captions are aligned right, next to their fields, unless set otherwise.
    void setCaptionAlignment(Qt::Alignment alignment) { m_captionAlignment = alignment; }
    // Ends the form: the rows keep to the top.
    void finish();

    static QLabel* hint(const QString& text);

private:
    QLabel* caption(const QString& text, QWidget* buddy) const;

    QGridLayout* m_grid;
    Qt::Alignment m_captionAlignment = Qt::AlignRight | Qt::AlignVCenter;
};

} // namespace registries
