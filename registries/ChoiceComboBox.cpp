#include "registries/ChoiceComboBox.hpp"

namespace registries {

ChoiceComboBox::ChoiceComboBox(const QStringList& items, const QString& objectName, QWidget* parent)
    : QComboBox(parent) {
    setObjectName(objectName);
    addItems(items);
    setCurrentIndex(-1);
}

} // namespace registries
