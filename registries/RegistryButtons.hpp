#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

namespace registries {

// The object names of one tab's six buttons.
struct ButtonNames {
    QString novo;
    QString alterar;
    QString gravar;
    QString desfazer;
    QString excluir;
    QString voltar;
};

// The bar "Novo", "Gravar", "Desfazer", "Alterar", "Excluir" (and the never shown "Voltar"), with their hints
// as tooltips. The owner decides what each click does and which buttons are visible.
class RegistryButtons : public QWidget {
    Q_OBJECT

public:
    explicit RegistryButtons(const ButtonNames& names, QWidget* parent = nullptr);

    QToolButton* novo() const { return m_novo; }
    QToolButton* alterar() const { return m_alterar; }
    QToolButton* gravar() const { return m_gravar; }
    QToolButton* desfazer() const { return m_desfazer; }
    QToolButton* excluir() const { return m_excluir; }
    QToolButton* voltar() const { return m_voltar; }

    // Browsing: "Novo", "Alterar", "Excluir". Editing: "Gravar", "Desfazer". "Voltar" stays hidden.
    void showBrowsing();
    void showEditing();
    // A tab's own extra button ("Alocar"), placed after "Excluir".
    QToolButton* addButton(const QString& text, const QString& hint, const QString& objectName);

private:
    QToolButton* make(const QString& text, const QString& hint, const QString& objectName, int icon);

    QHBoxLayout* m_layout;
    QToolButton* m_novo;
    QToolButton* m_gravar;
    QToolButton* m_desfazer;
    QToolButton* m_alterar;
    QToolButton* m_excluir;
    QToolButton* m_voltar;
};

} // namespace registries
