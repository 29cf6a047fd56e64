#include "app/LoginWindow.hpp"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "db/MasterAccount.hpp"
#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"
#include "db/UserStore.hpp"
#include "ui/CapitalsValidator.hpp"
#include "ui/Guarded.hpp"
#include "ui/PasswordField.hpp"

namespace app {

namespace {

// A login that cannot read its accounts says why, in the words of the error.
QString userTextOf(const db::DbError& error) {
    return error.userText();
}

QString saveFailure(const db::DbError& error) {
    return QStringLiteral("Não foi possível efetuar a gravação do registro!") + QStringLiteral("\r\r") +
           error.userText();
}

} // namespace

LoginWindow::LoginWindow(db::Database& database, const db::Settings& settings, registries::Dialogs& dialogs,
                         QWidget* parent)
    : LoginWindow(&database, settings, dialogs, {}, parent) {}

LoginWindow::LoginWindow(const db::Settings& settings, registries::Dialogs& dialogs, ServerLogin serverLogin,
                         QWidget* parent)
    : LoginWindow(nullptr, settings, dialogs, std::move(serverLogin), parent) {}

LoginWindow::LoginWindow(db::Database* database, const db::Settings& settings, registries::Dialogs& dialogs,
                         ServerLogin serverLogin, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_database(database)
    , m_serverLogin(std::move(serverLogin))
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_user(new QLineEdit)
    , m_password(new QLineEdit)
    , m_enter(new QPushButton(QStringLiteral("Entrar")))
    , m_cancel(new QPushButton(QStringLiteral("Cancelar")))
    , m_firstAccess(new QLabel(firstAccessText(
          QDir::toNativeSeparators(QDir(settings.configFolder()).filePath(db::Settings::fileName()))))) {
    setObjectName(QStringLiteral("FrmAutenticacaoUsuario"));
    setWindowTitle(QStringLiteral("Autenticação"));
    m_user->setObjectName(QStringLiteral("userEdit"));
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    m_enter->setObjectName(QStringLiteral("enterButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_firstAccess->setObjectName(QStringLiteral("firstAccessHint"));
    m_firstAccess->setWordWrap(true);
    m_firstAccess->hide();
    registries::CapitalsValidator::apply(m_user, 20);
    registries::makePasswordField(m_password);
    m_enter->setToolTip(QStringLiteral("Entre com a senha e clique aqui para acessar o programa"));
    m_cancel->setToolTip(QStringLiteral("Limpar os campos"));
    m_user->installEventFilter(this);
    m_password->installEventFilter(this);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Usuário...."), m_user);
    fields->addRow(QStringLiteral("Senha......"), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_enter);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addStretch();
    layout->addLayout(fields);
    layout->addSpacing(18);
    layout->addLayout(buttons);
    layout->addStretch();
    layout->addWidget(m_firstAccess);

    connect(m_enter, &QPushButton::clicked, this, &LoginWindow::enter);
    connect(m_cancel, &QPushButton::clicked, this, &LoginWindow::clearFields);

    setFixedSize(339, 215);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void LoginWindow::refuse(const QString& message) {
    m_dialogs.warning(message);
}

void LoginWindow::refusePassword() {
    refuse(QStringLiteral("Senha inválida."));
    m_password->clear();
    m_password->setFocus();
}

void LoginWindow::showFirstAccessHint() {
    bool hasUsers = true;
    // A server has no master account: its first administrator is made with the database.
    if (m_database)
        registries::runGuarded(m_dialogs, [this, &hasUsers] { hasUsers = db::UserStore(*m_database).hasHadUsers(); });
    m_firstAccess->setVisible(!hasUsers);
    // The hint names a path: the window grows to show all of it.
    if (!hasUsers)
        setFixedSize(440, std::max(215, layout()->totalHeightForWidth(440)));
}

std::optional<QString> LoginWindow::askNewPassword(const QString& text, const QString& refused) {
    const QStringList typed = m_dialogs.newPassword(text);
    if (typed.size() != 2)
        return std::nullopt;
    const QString password = db::PasswordRule::normalized(typed[0]);
    QString problem = db::PasswordRule::problem(password);
    if (problem.isEmpty() && password == refused)
        problem = QStringLiteral("Entre com uma senha nova, diferente da senha padrão.");
    if (problem.isEmpty() && password != db::PasswordRule::normalized(typed[1]))
        problem = QStringLiteral("A senha digitada e a confirmação da senha são diferentes.");
    if (!problem.isEmpty()) {
        refuse(problem);
        return std::nullopt;
    }
    return password;
}

bool LoginWindow::setAdministratorPassword() {
    const auto password = askNewPassword(
        QStringLiteral("Primeiro acesso: a senha padrão do ADMINISTRADOR deixará de valer neste banco de dados.\r\r"
                       "Digite a nova senha do ADMINISTRADOR."),
        db::Settings::defaultMasterPassword());
    if (!password) {
        m_password->clear();
        m_user->setFocus();
        return false;
    }
    return registries::runGuarded(
        m_dialogs, [this, &password] { db::MasterAccount::setAdministratorPassword(*m_database, *password); },
        saveFailure);
}

bool LoginWindow::check() {
    if (m_user->text().isEmpty()) {
        refuse(QStringLiteral("Entre com o usuário."));
        m_user->setFocus();
        return false;
    }
    if (m_password->text().isEmpty()) {
        refuse(QStringLiteral("Entre com a senha."));
        m_password->setFocus();
        return false;
    }
    if (m_serverLogin) {
        // The server checks the account itself; there is no master account.
        if (!m_serverLogin(m_user->text().toUpper().trimmed(), db::PasswordRule::normalized(m_password->text()))) {
            m_password->clear();
            m_user->setFocus();
            return false;
        }
        return true;
    }
    // The master account opens a database that has no users yet (and always, with the administrator's own
    // master password); with the default one, the administrator first sets a password of their own.
    db::MasterAccount::Outcome master = db::MasterAccount::Outcome::Refused;
    if (!registries::runGuarded(
            m_dialogs,
            [this, &master] {
                master = db::MasterAccount::check(*m_database, m_settings, m_user->text(), m_password->text());
            },
            userTextOf))
        return false;
    if (master == db::MasterAccount::Outcome::MustSetPassword && !setAdministratorPassword())
        return false;
    if (master != db::MasterAccount::Outcome::Refused) {
        m_role = db::Role::Administrador;
        return true;
    }

    const QString name = m_user->text().toUpper().trimmed();
    const QString password = db::PasswordRule::normalized(m_password->text());
    std::optional<db::UserRecord> user;
    if (!registries::runGuarded(
            m_dialogs, [this, &user, &name] { user = db::UserStore(*m_database).findActive(name); }, userTextOf))
        return false;
    if (!user && name == masterUser()) {
        // The master account exists without a row: what was wrong is its password.
        refusePassword();
        return false;
    }
    if (!user) {
        refuse(QStringLiteral("Usuário não encontrado."));
        m_password->clear();
        m_user->setFocus();
        return false;
    }
    if (!db::PasswordHash::verify(password, user->password)) {
        // A password an earlier version stored in capitals opens once in that form; its owner then sets a new one.
        const QString capitals = db::PasswordRule::capitalsForm(password);
        if (capitals == password || !db::PasswordHash::verify(capitals, user->password)) {
            refusePassword();
            return false;
        }
        const auto renewed = askNewPassword(capitalsPasswordText());
        if (!renewed) {
            m_password->clear();
            m_password->setFocus();
            return false;
        }
        if (!registries::runGuarded(
                m_dialogs,
                [this, &user, &renewed] {
                    db::UserStore(*m_database).setPassword(user->code, db::PasswordHash::make(*renewed));
                },
                saveFailure))
            return false;
    }
    m_role = db::roleFromLabel(user->role).value_or(db::Role::Consulta);
    return true;
}

void LoginWindow::enter() {
    if (!check())
        return;
    m_dialogs.success(QStringLiteral("Autenticação realizada com Sucesso."));
    clearFields();
    hide();
    emit authenticated();
}

void LoginWindow::clearFields() {
    m_user->clear();
    m_password->clear();
    m_user->setFocus();
}

void LoginWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    clearFields();
    showFirstAccessHint();
}

void LoginWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void LoginWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focus stays where the message of "Entrar" put it.
        enter();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            (watched == m_user ? m_password : m_user)->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace app
