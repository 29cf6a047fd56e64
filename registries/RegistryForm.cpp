#include "registries/RegistryForm.hpp"

#include <QHBoxLayout>

namespace registries {

RegistryForm::RegistryForm(QWidget* form)
    : m_grid(new QGridLayout(form)) {
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(1, 1);
}

RegistryForm::RegistryForm(QGridLayout* grid)
    : m_grid(grid) {}

QLabel* RegistryForm::hint(const QString& text) {
    auto* label = new QLabel(text);
    label->setEnabled(false);
    return label;
}

QLabel* RegistryForm::caption(const QString& text, QWidget* buddy) const {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    label->setAlignment(m_captionAlignment);
    return label;
}

void RegistryForm::addRow(const QString& caption, QWidget* field, const QString& hintText, Fit fit) {
    const int row = m_grid->rowCount();
    m_grid->addWidget(this->caption(caption, field), row, 0);
    if (fit == Fit::Narrow) {
        // The hint keeps beside its field.
        auto* line = new QHBoxLayout;
        line->addWidget(field);
        if (!hintText.isEmpty())
            line->addWidget(hint(hintText));
        line->addStretch(1);
        m_grid->addLayout(line, row, 1, 1, 2);
        return;
    }
    m_grid->addWidget(field, row, 1, fit == Fit::Left ? Qt::AlignLeft : Qt::Alignment());
    if (!hintText.isEmpty())
        m_grid->addWidget(hint(hintText), row, 2);
}

QLabel* RegistryForm::addField(int row, int column, const QString& caption, QWidget* field, int columnSpan,
                               Qt::Alignment alignment) {
    QLabel* label = this->caption(caption, field);
    m_grid->addWidget(label, row, column);
    m_grid->addWidget(field, row, column + 1, 1, columnSpan, alignment);
    return label;
}

void RegistryForm::addWidget(QWidget* widget) {
    m_grid->addWidget(widget, m_grid->rowCount(), 1, 1, 2);
}

void RegistryForm::finish() {
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

} // namespace registries
