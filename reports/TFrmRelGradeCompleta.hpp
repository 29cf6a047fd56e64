#pragma once

#include "reports/TFrmRelatoriosDePai.hpp"

namespace reports {

// "Relatório da Grade Completa dos Professores".
class TFrmRelGradeCompleta : public TFrmRelatoriosDePai {
    Q_OBJECT

public:
    TFrmRelGradeCompleta(db::Connection& connection, registries::Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace reports
