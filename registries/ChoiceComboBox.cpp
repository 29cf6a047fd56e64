#include "registries/ChoiceComboBox.hpp"

namespace registries {

ChoiceComboBox::ChoiceComboBox(const QStringList& items, const QString& objectName, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(objectName);
    addItems(items);
    setCurrentIndex(-1);
}

namespace {

QString withoutAccents(const QString& text) {
    QString plain;
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            plain += c;
    return plain;
}

} // namespace

void ChoiceComboBox::setChoice(const QString& text) {
    int index = findText(m_aliases.value(text, text));
    for (int i = 0; index < 0 && !text.isEmpty() && i < count(); ++i)
        if (withoutAccents(itemText(i)) == withoutAccents(text))
            index = i;
    setCurrentIndex(index);
}

} // namespace registries
