#pragma once

#include <QComboBox>

namespace registries {

// A fixed drop-down list bound to a text column. A stored text that is not one of the items shows no item,
// instead of leaving the previous row's choice on screen.
class ChoiceComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString choice READ choice WRITE setChoice USER true)

public:
    ChoiceComboBox(const QStringList& items, const QString& objectName, QWidget* parent = nullptr);

    QString choice() const { return currentText(); }
    void setChoice(const QString& text) { setCurrentIndex(findText(text)); }
};

} // namespace registries
