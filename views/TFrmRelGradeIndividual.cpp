#include "views/TFrmRelGradeIndividual.hpp"

namespace reports {

TFrmRelGradeIndividual::TFrmRelGradeIndividual(db::Connection& connection, registries::Dialogs& dialogs,
                                               QWidget* parent)
    : ReportPreviewDialog(connection, dialogs, ReportLayout::individual(), parent) {
    setObjectName(QStringLiteral("FrmRelGradeIndividual"));
}

} // namespace reports
