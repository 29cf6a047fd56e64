#include "app/TFrmAguarde.hpp"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

TFrmAguarde::TFrmAguarde(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_detail(new QLabel) {
    setObjectName(QStringLiteral("FrmAguarde"));
    setFixedSize(146, 57);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0x66, 0x87, 0xCC)); // 13404006 as the original BGR value
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    auto* text = new QLabel(QStringLiteral("Aguarde..."));
    QFont bold = text->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    text->setFont(bold);
    text->setAlignment(Qt::AlignCenter);
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_detail);
}

void TFrmAguarde::showCentred() {
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
}

void TFrmAguarde::setDetail(const QString& text) {
    m_detail->setText(text);
    m_detail->setVisible(!text.isEmpty());
    setFixedSize(text.isEmpty() ? QSize(146, 57) : QSize(260, 100));
}

} // namespace app
