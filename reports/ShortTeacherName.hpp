#pragma once

#include <QString>

namespace reports {

// A teacher's name cut to its first and last word, as the timetables print it: "MARIA DA SILVA" -> "MARIA SILVA".
QString shortTeacherName(const QString& name);

} // namespace reports
