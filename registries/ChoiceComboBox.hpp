#pragma once

#include <QComboBox>
#include <QHash>

namespace registries {

// A fixed drop-down list bound to a text column. A stored text that is not one of the items shows no item,
// instead of leaving the previous row's choice on screen; one written without its accents ("SAO PAULO", as older
// lists stored it) shows the item it names ("SÃO PAULO").
class ChoiceComboBox : public QComboBox {
    Q_OBJECT
    Q_PROPERTY(QString choice READ choice WRITE setChoice USER true)

public:
    ChoiceComboBox(const QStringList& items, const QString& objectName, QWidget* parent = nullptr);

    QString choice() const { return currentText(); }
    void setChoice(const QString& text);
    // Older texts that name an item ("TOCATINS" for "TOCANTINS").
    void setAliases(QHash<QString, QString> aliases) { m_aliases = std::move(aliases); }

private:
    QHash<QString, QString> m_aliases;
};

} // namespace registries
