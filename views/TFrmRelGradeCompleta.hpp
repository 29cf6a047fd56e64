#pragma once

#include "views/ReportPreviewDialog.hpp"

namespace reports {

// "Relatório da Grade Completa dos Professores".
class TFrmRelGradeCompleta : public ReportPreviewDialog {
    Q_OBJECT

public:
    TFrmRelGradeCompleta(db::Connection& connection, registries::Dialogs& dialogs, QWidget* parent = nullptr);
};

} // namespace reports
