#pragma once

#include <functional>

#include "app/SearchEditDialog.hpp"
#include "db/UserStore.hpp"

class QComboBox;
class QLineEdit;

namespace app {

// "Cadastro de usuários no sistema": the users who may log in.
class UsersDialog : public SearchEditDialog {
    Q_OBJECT

public:
    UsersDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent = nullptr);

    // What "Alterar" puts into both password fields instead of the stored password. Saved while neither field
    // was edited, it keeps the stored hash; the same text typed by the user is a password like any other.
    static QString keptPasswordMark() { return QStringLiteral("MANTIDA!"); }
    static QString codeText(int code) { return QStringLiteral("%1").arg(code, 9, 10, QLatin1Char('0')); }

    int transactionCount() const { return m_store.transactionCount(); }

    QLineEdit* codeField() const { return m_code; }
    QLineEdit* userField() const { return m_user; }
    QLineEdit* passwordField() const { return m_password; }
    QLineEdit* confirmationField() const { return m_confirmation; }
    QLineEdit* fullNameField() const { return m_fullName; }
    QComboBox* activeField() const { return m_active; }
    // "Perfil": ADMINISTRADOR, COORDENADOR or CONSULTA.
    QComboBox* roleField() const { return m_role; }

    void searchAsTyped() override;
    void searchActive() override;
    void newRecord() override;
    void changeRecord() override;
    void saveRecord() override;
    void undoRecord() override;
    void deleteRecord() override;

protected:
    QString displayText(const QString& column, const QVariant& value) const override;
    void showCurrentRow() override;

private:
    enum class Mode { Browsing, Inserting, Changing };

    void buildFields();
    void reopen();
    void selectCode(int code);
    void leaveEditing();
    bool checkFields();
    void showRecord(const db::UserRecord& user);

    db::UserStore m_store;
    std::function<db::ResultSet()> m_query;
    Mode m_mode = Mode::Browsing;
    db::UserRecord m_editedRow;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLineEdit* m_confirmation = nullptr;
    QLineEdit* m_fullName = nullptr;
    QComboBox* m_active = nullptr;
    QComboBox* m_role = nullptr;
};

} // namespace app
