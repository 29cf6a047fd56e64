#pragma once

#include <QValidator>

class QLineEdit;

namespace app {

// Turns every letter typed or pasted into a field into a capital. Unlike a textEdited handler it keeps the
// field's undo history and its modified flag.
class CapitalsValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;

    // A field taking capitals only, at most maxLength characters (0: the field's default).
    static void apply(QLineEdit* field, int maxLength = 0);
    // A capitals field whose text is shown as "*".
    static void applyMasked(QLineEdit* field, int maxLength = 0);
};

} // namespace app
