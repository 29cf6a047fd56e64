#include "views/TFrmRelGradeCompleta.hpp"

namespace reports {

TFrmRelGradeCompleta::TFrmRelGradeCompleta(db::Connection& connection, registries::Dialogs& dialogs, QWidget* parent)
    : ReportPreviewDialog(connection, dialogs, ReportLayout::complete(), parent) {
    setObjectName(QStringLiteral("FrmRelGradeCompleta"));
}

} // namespace reports
