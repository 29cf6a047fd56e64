#include "db/Roles.hpp"

namespace db {

namespace {
constexpr Role kAll[] = {Role::Administrador, Role::Coordenador, Role::Consulta};
}

QString roleLabel(Role role) {
    switch (role) {
    case Role::Administrador:
        return QStringLiteral("ADMINISTRADOR");
    case Role::Coordenador:
        return QStringLiteral("COORDENADOR");
    case Role::Consulta:
        return QStringLiteral("CONSULTA");
    }
    return {};
}

std::optional<Role> roleFromLabel(const QString& label) {
    for (Role role : kAll) {
        if (roleLabel(role).compare(label.trimmed(), Qt::CaseInsensitive) == 0)
            return role;
    }
    return std::nullopt;
}

QStringList roleLabels() {
    QStringList labels;
    for (Role role : kAll)
        labels << roleLabel(role);
    return labels;
}

QString roleSqlName(Role role) {
    return QStringLiteral("ZAVONTE_") + roleLabel(role);
}

std::optional<Role> roleFromSqlName(const QString& name) {
    for (Role role : kAll) {
        if (roleSqlName(role).compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return role;
    }
    return std::nullopt;
}

} // namespace db
