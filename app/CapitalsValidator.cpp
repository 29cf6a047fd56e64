#include "app/CapitalsValidator.hpp"

#include <QLineEdit>

namespace app {

QValidator::State CapitalsValidator::validate(QString& input, int& position) const {
    Q_UNUSED(position)
    input = input.toUpper();
    return Acceptable;
}

void CapitalsValidator::apply(QLineEdit* field, int maxLength) {
    field->setValidator(new CapitalsValidator(field));
    if (maxLength > 0)
        field->setMaxLength(maxLength);
}

void CapitalsValidator::applyMasked(QLineEdit* field, int maxLength) {
    apply(field, maxLength);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

} // namespace app
