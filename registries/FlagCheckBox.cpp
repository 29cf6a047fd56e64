#include "registries/FlagCheckBox.hpp"

namespace registries {

FlagCheckBox::FlagCheckBox(const QString& text, const QString& objectName, QWidget* parent)
    : QCheckBox(text, parent) {
    setObjectName(objectName);
}

} // namespace registries
