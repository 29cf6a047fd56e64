#include "app/WaitWindow.hpp"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace app {

WaitWindow::WaitWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_purpose(new QLabel)
    , m_detail(new QLabel)
    , m_stop(new QPushButton(QStringLiteral("Parar"))) {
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
    m_purpose->setObjectName(QStringLiteral("purposeLabel"));
    m_purpose->setAlignment(Qt::AlignCenter);
    m_purpose->setWordWrap(true);
    m_purpose->hide();
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);
    m_detail->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_purpose);
    layout->addWidget(m_detail);
    m_stop->setObjectName(QStringLiteral("stopButton"));
    m_stop->setToolTip(QStringLiteral("Encerra a busca e mantém a melhor grade encontrada"));
    m_stop->hide();
    layout->addWidget(m_stop, 0, Qt::AlignHCenter);
    connect(m_stop, &QPushButton::clicked, this, &WaitWindow::stopRequested);
}

void WaitWindow::showCentred() {
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
}

void WaitWindow::setDetail(const QString& text) {
    m_detail->setText(text);
    m_detail->setVisible(!text.isEmpty());
    fitContents();
}

void WaitWindow::setPurpose(const QString& text) {
    m_purpose->setText(text);
    m_purpose->setVisible(!text.isEmpty());
    fitContents();
}

QString WaitWindow::purpose() const {
    return m_purpose->text();
}

void WaitWindow::setStopVisible(bool visible) {
    m_stop->setVisible(visible);
    m_stop->setEnabled(true);
    fitContents();
}

void WaitWindow::fitContents() {
    const bool extended = m_detail->isVisible() || m_stop->isVisible();
    if (!m_purpose->isHidden())
        setFixedSize(360, 190);
    else
        setFixedSize(extended ? QSize(280, 120) : QSize(146, 57));
}

} // namespace app
