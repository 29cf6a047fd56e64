#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "db/Database.hpp"
#include "db/MasterAccount.hpp"
#include "db/Roles.hpp"
#include "db/Settings.hpp"
#include "ui/Dialogs.hpp"

class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

// "Autenticação": the login name and password that open the main window.
class LoginWindow : public QWidget {
    Q_OBJECT

public:
    static QString masterUser() { return db::MasterAccount::user(); }

    LoginWindow(db::Database& database, const db::Settings& settings, registries::Dialogs& dialogs,
                QWidget* parent = nullptr);
    // With a server no database is open before the login: serverLogin opens it with the account typed (the name
    // in capitals, the password as typed without the blanks around it) and says whether it could; it shows its
    // own messages.
    using ServerLogin = std::function<bool(const QString& user, const QString& password)>;
    LoginWindow(const db::Settings& settings, registries::Dialogs& dialogs, ServerLogin serverLogin,
                QWidget* parent = nullptr);

    // The role of the user who logged in last.
    db::Role role() const { return m_role; }
    void setRole(db::Role role) { m_role = role; }

    // "Entrar". On success the window hides itself and emits authenticated().
    void enter();
    // "Cancelar": empties both fields.
    void clearFields();

    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* enterButton() const { return m_enter; }
    QPushButton* cancelButton() const { return m_cancel; }
    // A new password typed twice (the new-password prompt with text), under the program's password rule and, when
    // refused is given, different from it. Empty when cancelled or refused; a refusal is said.
    std::optional<QString> askNewPassword(const QString& text, const QString& refused = {});
    // Said to a user whose password an earlier version stored in capitals, before a new one is asked for.
    static QString capitalsPasswordText() {
        return QStringLiteral("A sua senha foi gravada em letras maiúsculas por uma versão anterior do programa. "
                              "Agora as letras minúsculas e maiúsculas contam: digite uma nova senha.");
    }

    // The line shown on a database without users.
    QLabel* firstAccessHint() const { return m_firstAccess; }
    // Where the master password is: the settings file (its path) and the README's section on logging in.
    static QString firstAccessText(const QString& settingsFile) {
        return QStringLiteral("Nenhum usuário cadastrado: entre como ADMINISTRADOR com a senha mestra, a "
                              "configuração master_password de ") +
               settingsFile +
               QStringLiteral(" (a senha padrão e o primeiro acesso estão no README, seção \"Logging in\").");
    }

signals:
    void authenticated();
    // The window was closed: the program ends.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LoginWindow(db::Database* database, const db::Settings& settings, registries::Dialogs& dialogs,
                ServerLogin serverLogin, QWidget* parent);
    bool check();
    // The first login with the default master password: the new administrator password, typed twice.
    bool setAdministratorPassword();
    void refuse(const QString& message);
    void refusePassword();
    void showFirstAccessHint();

    db::Database* m_database;
    ServerLogin m_serverLogin;
    db::Role m_role = db::Role::Consulta;
    const db::Settings& m_settings;
    registries::Dialogs& m_dialogs;
    QLineEdit* m_user;
    QLineEdit* m_password;
    QPushButton* m_enter;
    QPushButton* m_cancel;
    QLabel* m_firstAccess;
};

} // namespace app
