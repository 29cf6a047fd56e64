#pragma once

class QLineEdit;

namespace registries {

// Makes a field take a password under the program's one rule (db::PasswordRule): shown as "*", its letters kept
// as typed (no capitals), at most PasswordRule::maxLength characters. The login, the first access and the users
// window use it alike, so that every password one of them takes, the others take too.
void makePasswordField(QLineEdit* field);

} // namespace registries
