#include "app/SplashWindow.hpp"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace app {

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FrmSplash"));
    setFixedSize(402, 258);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QPixmap SplashWindow::picture(const QSize& size) {
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, size.width(), size.height());
    background.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    background.setColorAt(1, QColor(0x2e, 0x86, 0xab));
    painter.fillRect(pixmap.rect(), background);

    // A small weekly grid: the program's subject.
    const int columns = 5, rows = 4, cell = 22;
    const QPoint origin(size.width() - columns * cell - 28, 34);
    const QColor colours[] = {QColor(0xf6, 0xae, 0x2d), QColor(0x86, 0xbb, 0xd8), QColor(0xf2, 0x64, 0x19),
                              QColor(0xff, 0xff, 0xff, 160)};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const QRect box(origin + QPoint(c * cell, r * cell), QSize(cell - 3, cell - 3));
            painter.fillRect(box, colours[(r * 3 + c * 2) % 4]);
        }
    }
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("Liberation Sans"), 34, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(28, 120, size.width() - 56, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Zavonte"));
    QFont subtitle(QStringLiteral("Liberation Sans"), 11);
    painter.setFont(subtitle);
    painter.drawText(QRect(30, 178, size.width() - 56, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Grade horária escolar"));
    painter.setPen(QColor(255, 255, 255, 170));
    painter.drawText(QRect(30, size.height() - 34, size.width() - 56, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Carregando..."));
    return pixmap;
}

void SplashWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(rect(), picture(size()));
}

void SplashWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        emit activated();
    }
}

} // namespace app
