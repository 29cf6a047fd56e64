#pragma once

#include <QString>
#include <QVariantList>

namespace rules {

// What a registry command did: it was done, or it was refused with the message the user reads: by a rule, or
// because the database failed (failed; nothing was written). A refusal names the column whose field must be
// corrected (to focus it) and, when the fault lies in another registry, that registry's table (the window opens it).
// A command done may carry a notice: something allowed the user should know about (shown after the success).
struct Outcome {
    bool done = false;
    bool failed = false;
    QString message;
    QString column;      // refused: the field to correct; may be empty
    QString fixInTable;  // refused: the registry the user must complete first; may be empty
    QVariantList stored; // done: the row as stored, when the command wrote one
    QString notice;      // done: a warning about what was allowed; may be empty

    static Outcome success(QVariantList stored = {}) { return {true, false, {}, {}, {}, std::move(stored), {}}; }
    static Outcome successWithNotice(QString notice) { return {true, false, {}, {}, {}, {}, std::move(notice)}; }
    static Outcome refused(QString message, QString column = {}) {
        return {false, false, std::move(message), std::move(column), {}, {}, {}};
    }
    static Outcome refusedFor(QString table, QString message) {
        return {false, false, std::move(message), {}, std::move(table), {}, {}};
    }
    static Outcome failure(QString message) { return {false, true, std::move(message), {}, {}, {}, {}}; }
    explicit operator bool() const { return done; }
};

} // namespace rules
