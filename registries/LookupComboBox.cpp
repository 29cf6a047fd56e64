#include "registries/LookupComboBox.hpp"

namespace registries {

LookupComboBox::LookupComboBox(const QString& objectName, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(objectName);
    setMaxVisibleItems(30);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    connect(this, &QComboBox::activated, this,
            [this](int index) { emit chosen(itemData(index).toInt(), itemText(index)); });
}

void LookupComboBox::setItems(const db::NamedKeys& items) {
    const QSignalBlocker blocker(this);
    const QString shown = currentText();
    clear();
    for (const db::NamedKey& item : items)
        addItem(item.name, item.key);
    setCurrentIndex(findText(shown));
}

void LookupComboBox::setChoice(const QString& name) {
    setCurrentIndex(findText(name));
}

int LookupComboBox::currentKey() const {
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

void LookupComboBox::focusInEvent(QFocusEvent* event) {
    // The list may depend on the row being edited: its owner refills it before the user opens it.
    emit entered();
    QComboBox::focusInEvent(event);
}

} // namespace registries
