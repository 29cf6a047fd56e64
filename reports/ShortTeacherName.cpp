#include "reports/ShortTeacherName.hpp"

#include "generation/Text.hpp"

namespace reports {

// The views read names from the database as QString; the rule itself lives with the engine's report tables.
QString shortTeacherName(const QString& name) {
    return QString::fromStdString(generation::shortTeacherName(name.toStdString()));
}

} // namespace reports
