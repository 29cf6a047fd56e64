#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace app {

// The wait window "Aguarde...", shown around long operations.
class WaitWindow : public QWidget {
    Q_OBJECT

public:
    explicit WaitWindow(QWidget* parent = nullptr);

    void showCentred();
    // A second line under "Aguarde..." (progress of a long run); empty hides it.
    void setDetail(const QString& text);
    // "Parar": shown only around a run that can be ended early.
    void setStopVisible(bool visible);
    QPushButton* stopButton() const { return m_stop; }

signals:
    void stopRequested();

private:
    void fitContents();

    QLabel* m_detail;
    QPushButton* m_stop;
};

} // namespace app
