#include "registries/UpperCaseValidator.hpp"

#include <QLineEdit>

namespace registries {

QValidator::State UpperCaseValidator::validate(QString& input, int& position) const {
    Q_UNUSED(position);
    input = input.toUpper();
    return Acceptable;
}

QLineEdit* UpperCaseValidator::edit(const QString& objectName, int maxLength) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    edit->setValidator(new UpperCaseValidator(edit));
    return edit;
}

} // namespace registries
