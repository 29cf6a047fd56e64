#pragma once

#include <QValidator>

class QLineEdit;

namespace registries {

// Turns every letter typed, pasted or set into a field into a capital (registry, login and user fields). Typed
// letters become capitals before they reach the field, so the field keeps its undo history and its modified
// flag; the validator itself changes what arrives otherwise (a paste, setText).
class CapitalsValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // A new field taking capitals only, at most maxLength characters.
    static QLineEdit* edit(const QString& objectName, int maxLength);
    // Makes a field take capitals only, at most maxLength characters (0: the field's default).
    static void apply(QLineEdit* field, int maxLength = 0);
    // A capitals field whose text is shown as "*".
    static void applyMasked(QLineEdit* field, int maxLength = 0);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace registries
