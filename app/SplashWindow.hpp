#pragma once

#include <QPixmap>
#include <QWidget>

namespace app {

// The frameless start-up picture. Its first activation runs the daily backup.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    explicit SplashWindow(QWidget* parent = nullptr);

    static QPixmap picture(const QSize& size);

signals:
    void activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_activatedOnce = false;
};

} // namespace app
