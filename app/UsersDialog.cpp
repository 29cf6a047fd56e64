#include "app/UsersDialog.hpp"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

#include "db/PasswordHash.hpp"
#include "db/PasswordRule.hpp"
#include "db/Roles.hpp"
#include "ui/CapitalsValidator.hpp"
#include "ui/Guarded.hpp"
#include "ui/PasswordField.hpp"

namespace app {

namespace {
const QString codeColumn = QStringLiteral("CODIGO_USUARIO");

// The program's own reasons (an account name the server cannot take, one's own account) follow the message;
// the engine's are not shown.
QString reasonOf(const db::DbError& error) {
    return error.code() == 0 ? QStringLiteral("\r\r") + error.message() : QString();
}
} // namespace

UsersDialog::UsersDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent)
    : SearchEditDialog(dialogs, parent)
    , m_store(database) {
    setObjectName(QStringLiteral("FrmCadastroDeUsuariosSistema"));
    setWindowTitle(QStringLiteral("Cadastro de usuários no sistema"));
    setFixedSize(782, 515);
    buildFields();
    setGridColumns({{codeColumn, QStringLiteral("Código")},
                    {QStringLiteral("USUARIO"), QStringLiteral("Usuário")},
                    {QStringLiteral("NOME_COMPLETO"), QStringLiteral("Nome completo")}});
    selectSearchColumn(1);
    m_query = [this] { return m_store.initial(); };
    registries::runGuarded(
        this->dialogs(), [this] { showRows(m_query()); },
        [](const db::DbError&) { return QStringLiteral("Erro ao inicializar o formulário!"); });
}

void UsersDialog::buildFields() {
    // Created in the order of the screen, which is the order Tab follows and Gravar checks.
    m_code = new QLineEdit;
    m_code->setObjectName(QStringLiteral("codeEdit"));
    m_code->setReadOnly(true);
    m_code->setFocusPolicy(Qt::NoFocus);
    m_code->setMaximumWidth(110);
    m_fullName = new QLineEdit;
    m_fullName->setObjectName(QStringLiteral("fullNameEdit"));
    registries::CapitalsValidator::apply(m_fullName, 50);
    m_fullName->setMaximumWidth(420);
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("userEdit"));
    registries::CapitalsValidator::apply(m_user, 15);
    m_user->setMaximumWidth(200);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("passwordEdit"));
    // The same rule as the login's field: whatever is stored here can be typed there.
    registries::makePasswordField(m_password);
    m_password->setMaximumWidth(200);
    m_confirmation = new QLineEdit;
    m_confirmation->setObjectName(QStringLiteral("confirmationEdit"));
    registries::makePasswordField(m_confirmation);
    m_confirmation->setMaximumWidth(200);
    m_active = new QComboBox;
    m_active->setObjectName(QStringLiteral("activeEdit"));
    m_active->addItems({db::UserStore::activeYes(), db::UserStore::activeNo()});
    m_active->setMaximumWidth(110);
    m_role = new QComboBox;
    m_role->setObjectName(QStringLiteral("roleEdit"));
    m_role->addItems(db::roleLabels());
    m_role->setCurrentText(db::roleLabel(db::Role::Consulta));
    m_role->setMaximumWidth(160);

    auto* form = new QFormLayout(formFields());
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(QStringLiteral("Código"), m_code);
    form->addRow(QStringLiteral("Nome completo"), m_fullName);
    form->addRow(QStringLiteral("Usuário"), m_user);
    form->addRow(QStringLiteral("Senha"), m_password);
    form->addRow(QStringLiteral("Confirmação"), m_confirmation);
    form->addRow(QStringLiteral("Ativo"), m_active);
    form->addRow(QStringLiteral("Perfil"), m_role);
    setTabOrder(m_fullName, m_user);
    setTabOrder(m_user, m_password);
    setTabOrder(m_password, m_confirmation);
    setTabOrder(m_confirmation, m_active);
    setTabOrder(m_active, m_role);
}

QString UsersDialog::displayText(const QString& column, const QVariant& value) const {
    if (column == codeColumn && !value.isNull())
        return codeText(value.toInt());
    return SearchEditDialog::displayText(column, value);
}

void UsersDialog::showRecord(const db::UserRecord& user) {
    m_code->setText(user.code > 0 ? codeText(user.code) : QString());
    m_user->setText(user.user);
    // The stored password never leaves the database row; an existing row shows the mark, masked.
    const QString password = user.code > 0 ? keptPasswordMark() : QString();
    m_password->setText(password);
    m_confirmation->setText(password);
    m_fullName->setText(user.fullName);
    m_active->setCurrentText(user.active);
    m_role->setCurrentText(db::roleFromLabel(user.role) ? user.role : db::roleLabel(db::Role::Consulta));
}

void UsersDialog::showCurrentRow() {
    const int row = currentRow();
    if (row < 0) {
        showRecord({0, {}, {}, {}, {}});
        return;
    }
    showRecord(db::UserStore::record(rows(), row));
}

void UsersDialog::reopen() {
    showRows(m_query());
}

void UsersDialog::selectCode(int code) {
    for (int row = 0; row < rows().size(); ++row) {
        if (rows().integer(row, codeColumn) == code) {
            selectRow(row);
            return;
        }
    }
}

void UsersDialog::searchAsTyped() {
    const QString column = searchColumn();
    const QString filter = filterField()->text();
    const QString active = activeList()->currentText();
    m_query = [this, column, filter, active] { return m_store.search(column, filter, active); };
    // Run at each key typed: a search that fails keeps the rows shown, without a message per key.
    registries::runQuietly([this] { reopen(); });
}

void UsersDialog::searchActive() {
    const QString active = activeList()->currentText();
    m_query = [this, active] { return m_store.byActive(active); };
    registries::runGuarded(dialogs(), [this] { reopen(); });
}

void UsersDialog::newRecord() {
    // No record is begun on a list or a key that could not be read.
    int code = 0;
    if (!registries::runGuarded(dialogs(), [this, &code] {
            reopen();
            code = m_store.nextKey();
        }))
        return;
    m_mode = Mode::Inserting;
    setEditing(true);
    m_editedRow = db::UserRecord();
    showRecord(m_editedRow);
    if (!isSearchPageShown())
        m_fullName->setFocus();
    m_editedRow.code = code;
    m_code->setText(codeText(code));
}

void UsersDialog::changeRecord() {
    const int row = currentRow();
    if (m_code->text().isEmpty() || row < 0) {
        dialogs().warning(QStringLiteral("Não existe registro para ser alterado."));
        return;
    }
    m_editedRow = db::UserStore::record(rows(), row);
    showRecord(m_editedRow);
    m_mode = Mode::Changing;
    setEditing(true);
    if (!isSearchPageShown())
        m_fullName->setFocus();
}

bool UsersDialog::checkFields() {
    const struct {
        QLineEdit* field;
        const char* message;
    } required[] = {
        {m_fullName, "Entre com o nome completo."},
        {m_user, "Entre com o nome do usuário."},
        {m_password, "Entre com a senha do usuário."},
        {m_confirmation, "Digite a senha novamente."},
    };
    for (const auto& [field, message] : required) {
        // A password of blanks alone would be stored as the empty password.
        if (field->text().trimmed().isEmpty()) {
            dialogs().warning(QString::fromUtf8(message));
            field->setFocus();
            return false;
        }
    }
    if (m_password->text().trimmed() != m_confirmation->text().trimmed()) {
        dialogs().warning(QStringLiteral("A senha digitada e a confirmação da senha são diferentes."));
        m_password->setFocus();
        return false;
    }
    return true;
}

void UsersDialog::saveRecord() {
    if (!checkFields())
        return;
    db::UserRecord user = m_editedRow;
    user.user = m_user->text().trimmed(); // the login compares the name without blanks around it
    user.fullName = m_fullName->text();
    user.active = m_active->currentText();
    user.role = m_role->currentText();
    const auto untouched = [this](const QLineEdit* field) {
        return !field->isModified() && field->text() == keptPasswordMark();
    };
    const bool keepPassword = m_mode == Mode::Changing && untouched(m_password) && untouched(m_confirmation);
    if (!keepPassword) {
        const QString problem = db::PasswordRule::problem(m_password->text());
        if (!problem.isEmpty()) {
            dialogs().warning(problem);
            m_password->setFocus();
            return;
        }
        user.newPassword = db::PasswordRule::normalized(m_password->text());
        if (!m_store.isServer())
            user.password = db::PasswordHash::make(user.newPassword);
    }
    int code = 0;
    if (!registries::runGuarded(
            dialogs(), [&] { code = m_mode == Mode::Inserting ? m_store.insert(user) : m_store.update(user); },
            [](const db::DbError& error) {
                return QStringLiteral("Não foi possível efetuar a gravação do registro!") + reasonOf(error);
            }))
        return;
    leaveEditing();
    registries::runGuarded(dialogs(), [this, code] {
        reopen();
        selectCode(code);
    });
    dialogs().success(QStringLiteral("Registro salvo com Sucesso!"));
}

void UsersDialog::leaveEditing() {
    m_mode = Mode::Browsing;
    m_editedRow = db::UserRecord();
    setEditing(false);
}

void UsersDialog::undoRecord() {
    leaveEditing();
    showCurrentRow();
}

void UsersDialog::deleteRecord() {
    const int row = currentRow();
    if (m_code->text().isEmpty() || row < 0) {
        dialogs().warning(QStringLiteral("Não existe registro para ser apagado."));
        return;
    }
    const QString question = QStringLiteral("Deseja apagar o registro ") + m_user->text() +
                             QStringLiteral(" ?\r\r<< SIM >> para apagar\r<< NÃO >> para cancelar");
    if (!dialogs().question(question))
        return;
    if (!registries::runGuarded(
            dialogs(), [this, row] { m_store.remove(rows().integer(row, codeColumn)); },
            [](const db::DbError& error) {
                return QStringLiteral("Não foi possível apagar o registro!") + reasonOf(error);
            }))
        return;
    registries::runGuarded(dialogs(), [this] { reopen(); });
    dialogs().success(QStringLiteral("Registro apagado com Sucesso!"));
}

} // namespace app
