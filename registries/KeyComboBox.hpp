#pragma once

#include <QComboBox>

#include "db/NamedKey.hpp"

namespace registries {

// A drop-down of another table's rows bound to a key column: the first item, empty, stands for none (null).
class KeyComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QVariant key READ key WRITE setKey USER true)

public:
    explicit KeyComboBox(const QString& objectName, QWidget* parent = nullptr);

    void setItems(const db::NamedKeys& items);
    QVariant key() const;
    // A key that is not among the items shows the empty choice.
    void setKey(const QVariant& key);
};

} // namespace registries
