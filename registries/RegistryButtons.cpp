#include "registries/RegistryButtons.hpp"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

namespace registries {

RegistryButtons::RegistryButtons(const ButtonNames& names, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(4);
    m_novo = make(QStringLiteral("Novo"), QStringLiteral("Novo registro"), names.novo, QStyle::SP_FileIcon);
    m_gravar =
        make(QStringLiteral("Gravar"), QStringLiteral("Gravar registro"), names.gravar, QStyle::SP_DialogSaveButton);
    m_desfazer = make(QStringLiteral("Desfazer"), QStringLiteral("Desfazer alterações"), names.desfazer,
                      QStyle::SP_DialogCancelButton);
    m_alterar = make(QStringLiteral("Alterar"), QStringLiteral("Alterar registro"), names.alterar,
                     QStyle::SP_FileDialogDetailedView);
    m_excluir =
        make(QStringLiteral("Excluir"), QStringLiteral("Excluir registro"), names.excluir, QStyle::SP_TrashIcon);
    m_voltar = make(QStringLiteral("Voltar"), QStringLiteral("Voltar"), names.voltar, QStyle::SP_ArrowBack);
    m_layout->addStretch(1);
    showBrowsing();
}

QToolButton* RegistryButtons::make(const QString& text, const QString& hint, const QString& objectName, int icon) {
    auto* button = new QToolButton;
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(hint);
    button->setStatusTip(hint);
    button->setIcon(style()->standardIcon(QStyle::StandardPixmap(icon)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(false);
    button->setMinimumWidth(86);
    m_layout->addWidget(button);
    return button;
}

QToolButton* RegistryButtons::addButton(const QString& text, const QString& hint, const QString& objectName) {
    QToolButton* button = make(text, hint, objectName, QStyle::SP_ArrowRight);
    m_layout->removeWidget(button);
    m_layout->insertWidget(m_layout->indexOf(m_voltar), button);
    return button;
}

void RegistryButtons::showBrowsing() {
    m_novo->setVisible(true);
    m_alterar->setVisible(true);
    m_excluir->setVisible(true);
    m_gravar->setVisible(false);
    m_desfazer->setVisible(false);
    m_voltar->setVisible(false);
}

void RegistryButtons::showEditing() {
    m_novo->setVisible(false);
    m_alterar->setVisible(false);
    m_excluir->setVisible(false);
    m_gravar->setVisible(true);
    m_desfazer->setVisible(true);
    m_voltar->setVisible(false);
}

} // namespace registries
