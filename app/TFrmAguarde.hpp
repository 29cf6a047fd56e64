#pragma once

#include <QWidget>

class QLabel;

namespace app {

// The wait window "Aguarde...", shown around long operations.
class TFrmAguarde : public QWidget {
    Q_OBJECT

public:
    explicit TFrmAguarde(QWidget* parent = nullptr);

    void showCentred();
    // A second line under "Aguarde..." (progress of a long run); empty hides it.
    void setDetail(const QString& text);

private:
    QLabel* m_detail;
};

} // namespace app
