#include "registries/KeyComboBox.hpp"

namespace registries {

KeyComboBox::KeyComboBox(const QString& objectName, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(objectName);
    addItem(QString(), QVariant());
}

void KeyComboBox::setItems(const db::NamedKeys& items) {
    const QVariant kept = key();
    clear();
    addItem(QString(), QVariant());
    for (const db::NamedKey& item : items)
        addItem(item.name, item.key);
    setKey(kept);
}

QVariant KeyComboBox::key() const {
    return currentIndex() > 0 ? itemData(currentIndex()) : QVariant();
}

void KeyComboBox::setKey(const QVariant& key) {
    const int index = key.isNull() || key.toInt() == 0 ? 0 : findData(key.toInt());
    setCurrentIndex(index < 0 ? 0 : index);
}

} // namespace registries
