#include "ui/CapitalsValidator.hpp"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace registries {

QValidator::State CapitalsValidator::validate(QString& input, int& position) const {
    Q_UNUSED(position)
    input = input.toUpper();
    return Acceptable;
}

bool CapitalsValidator::eventFilter(QObject* watched, QEvent* event) {
    // A field whose validator changes the text forgets its undo history and that it was modified: the letters
    // are made capitals on their way in instead.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString capitals = key->text().toUpper();
        if (capitals == key->text() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        QKeyEvent typed(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                        key->nativeModifiers(), capitals, key->isAutoRepeat(), quint16(key->count()), key->device());
        QCoreApplication::sendEvent(watched, &typed);
        event->setAccepted(typed.isAccepted());
        return true;
    }
    if (event->type() == QEvent::InputMethod) {
        auto* input = static_cast<QInputMethodEvent*>(event);
        const QString capitals = input->commitString().toUpper();
        if (capitals == input->commitString())
            return false;
        QInputMethodEvent typed(input->preeditString(), input->attributes());
        typed.setCommitString(capitals, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(watched, &typed);
        event->setAccepted(typed.isAccepted());
        return true;
    }
    return false;
}

QLineEdit* CapitalsValidator::edit(const QString& objectName, int maxLength) {
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    apply(field, maxLength);
    return field;
}

void CapitalsValidator::apply(QLineEdit* field, int maxLength) {
    auto* validator = new CapitalsValidator(field);
    field->setValidator(validator);
    field->installEventFilter(validator);
    if (maxLength > 0)
        field->setMaxLength(maxLength);
}

void CapitalsValidator::applyMasked(QLineEdit* field, int maxLength) {
    apply(field, maxLength);
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
}

} // namespace registries
