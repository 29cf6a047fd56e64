#include "registries/MaskedLineEdit.hpp"

namespace registries {

MaskedLineEdit::MaskedLineEdit(const QString& inputMask, const QString& objectName, QWidget* parent)
    : QLineEdit(parent) {
    setObjectName(objectName);
    setInputMask(inputMask);
}

bool MaskedLineEdit::isBlank(const QString& text) {
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

QString MaskedLineEdit::storedText() const {
    return isBlank(displayText()) ? QString() : displayText().trimmed();
}

void MaskedLineEdit::setStoredText(const QString& text) {
    if (text.isEmpty()) {
        clear();
        return;
    }
    // Only the characters typed into the mask: a text stored with other separators still fills it.
    QString typed;
    for (const QChar c : text) {
        if (c.isLetterOrNumber())
            typed.append(c);
    }
    setText(typed);
}

} // namespace registries
