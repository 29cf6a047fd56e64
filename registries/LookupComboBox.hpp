#pragma once

#include <QComboBox>

#include "db/NamedKey.hpp"

namespace registries {

// A drop-down of the rows of another table: shows names, keeps keys. Its text is bound to the name column of
// the edited row; a stored name that is not among the items shows an empty choice.
class LookupComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString choice READ choice WRITE setChoice USER true)

public:
    explicit LookupComboBox(const QString& objectName, QWidget* parent = nullptr);

    void setItems(const db::NamedKeys& items);
    QString choice() const { return currentText(); }
    void setChoice(const QString& name);
    // The chosen row's key; 0 when nothing is chosen.
    int currentKey() const;

signals:
    // The user picked an item.
    void chosen(int key, const QString& name);
    void entered();

protected:
    void focusInEvent(QFocusEvent* event) override;
};

} // namespace registries
