#pragma once

#include "reports/TFrmRelatoriosDePai.hpp"

namespace reports {

// "Relatório da Grade Individual dos Professores".
class TFrmRelGradeIndividual : public TFrmRelatoriosDePai {
    Q_OBJECT

public:
    TFrmRelGradeIndividual(db::Connection& connection, registries::Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace reports
