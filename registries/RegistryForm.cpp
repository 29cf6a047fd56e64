#include "registries/RegistryForm.hpp"

#include <QHBoxLayout>

namespace registries {

RegistryForm::RegistryForm(QWidget* form)
    : m_grid(new QGridLayout(form)) {
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(6);
    m_grid->setColumnStretch(1, 1);
}

QLabel* RegistryForm::hint(const QString& text) {
    auto* label = new QLabel(text);
    label->setEnabled(false);
    return label;
}

void RegistryForm::addRow(const QString& caption, QWidget* field, const QString& hintText, bool stretchField) {
    const int row = m_grid->rowCount();
    auto* label = new QLabel(caption);
    label->setBuddy(field);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->addWidget(label, row, 0);
    if (stretchField) {
        m_grid->addWidget(field, row, 1);
        if (!hintText.isEmpty())
            m_grid->addWidget(hint(hintText), row, 2);
        return;
    }
    // A narrow field keeps its hint beside it.
    auto* line = new QHBoxLayout;
    line->addWidget(field);
    if (!hintText.isEmpty())
        line->addWidget(hint(hintText));
    line->addStretch(1);
    m_grid->addLayout(line, row, 1, 1, 2);
}

void RegistryForm::addWidget(QWidget* widget) {
    m_grid->addWidget(widget, m_grid->rowCount(), 1, 1, 2);
}

void RegistryForm::finish() {
    m_grid->setRowStretch(m_grid->rowCount(), 1);
}

} // namespace registries
