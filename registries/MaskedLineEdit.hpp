#pragma once

#include <QLineEdit>

namespace registries {

// A line edit typed through an input mask whose separators are stored with the digits. A mask that was never
// filled in reads as an empty text (so nothing is stored), while displayText() still shows the blank mask.
// Whether the value is complete is said when the row is saved (the field never holds the focus).
class MaskedLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString storedText READ storedText WRITE setStoredText USER true)

public:
    MaskedLineEdit(const QString& inputMask, const QString& objectName, QWidget* parent = nullptr);

    QString storedText() const;
    void setStoredText(const QString& text);
    // True for an empty text and for a mask without a single character typed ("  :  ").
    static bool isBlank(const QString& text);
};

} // namespace registries
