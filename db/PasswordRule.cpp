#include "db/PasswordRule.hpp"

namespace db {

QString PasswordRule::normalized(const QString& typed) {
    return typed.trimmed();
}

QString PasswordRule::capitalsForm(const QString& typed) {
    return normalized(typed).toUpper();
}

QString PasswordRule::problem(const QString& typed) {
    const QString password = normalized(typed);
    if (password.isEmpty())
        return QStringLiteral("Entre com a senha do usuário.");
    if (password.size() > maxLength)
        return QStringLiteral("A senha pode ter no máximo %1 caracteres.").arg(maxLength);
    for (const QChar c : password) {
        if (c.isNull() || c.category() == QChar::Other_Control)
            return QStringLiteral("A senha não pode conter caracteres de controle.");
    }
    return {};
}

} // namespace db
