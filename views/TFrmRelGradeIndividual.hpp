#pragma once

#include "views/ReportPreviewDialog.hpp"

namespace reports {

// "Relatório da Grade Individual dos Professores".
class TFrmRelGradeIndividual : public ReportPreviewDialog {
    Q_OBJECT

public:
    TFrmRelGradeIndividual(db::Connection& connection, registries::Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace reports
