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
    // A line above the progress saying what the running command does; empty hides it.
    void setPurpose(const QString& text);
    QString purpose() const;
    // "Parar": shown only around a run that can be ended early.
    void setStopVisible(bool visible);
    QPushButton* stopButton() const { return m_stop; }

signals:
    void stopRequested();

private:
    void fitContents();

    QLabel* m_purpose;
    QLabel* m_detail;
    QPushButton* m_stop;
};

} // namespace app
