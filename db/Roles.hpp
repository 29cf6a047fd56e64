#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace db {

// What a program user may do, the same with a server and embedded:
//   Administrador: everything, the users included;
//   Coordenador:   registries, generation and editing;
//   Consulta:      views, reports and exports only.
// On a server each is a Firebird role whose grants the server enforces; embedded it is stored with the user.
enum class Role { Administrador, Coordenador, Consulta };

// "ADMINISTRADOR", "COORDENADOR", "CONSULTA": the texts shown and stored in USUARIO.PAPEL.
QString roleLabel(Role role);
std::optional<Role> roleFromLabel(const QString& label);
QStringList roleLabels();
// The Firebird role: "ZAVONTE_ADMINISTRADOR", ...
QString roleSqlName(Role role);
std::optional<Role> roleFromSqlName(const QString& name);

inline bool mayManageUsers(Role role) {
    return role == Role::Administrador;
}
inline bool mayWrite(Role role) {
    return role != Role::Consulta;
}

} // namespace db
