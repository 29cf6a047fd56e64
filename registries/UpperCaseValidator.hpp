#pragma once

#include <QValidator>

class QLineEdit;

namespace registries {

// Converts text to capitals while it is typed (registry and login fields).
class UpperCaseValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;

    // A line edit for text in capitals, limited to maxLength characters.
    static QLineEdit* edit(const QString& objectName, int maxLength);
};

} // namespace registries
