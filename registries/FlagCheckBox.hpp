#pragma once

#include <QCheckBox>

namespace registries {

// A check box bound to a flag column: ticked is "S", empty is "N".
class FlagCheckBox : public QCheckBox {
    Q_OBJECT
    Q_PROPERTY(QString flag READ flag WRITE setFlag USER true)

public:
    FlagCheckBox(const QString& text, const QString& objectName, QWidget* parent = nullptr);

    QString flag() const { return isChecked() ? QStringLiteral("S") : QStringLiteral("N"); }
    void setFlag(const QString& flag) { setChecked(flag == QLatin1String("S")); }
};

} // namespace registries
