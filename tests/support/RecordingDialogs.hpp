#pragma once

#include <QList>
#include <QStringList>

#include "ui/Dialogs.hpp"

namespace testsupport {

// Records every message box and answers questions from a queue (No when the queue is empty).
class RecordingDialogs : public registries::Dialogs {
public:
    struct Shown {
        QString kind; // "warning", "information", "question", "success", "choice" or "file"
        QString text;
        QString caption;
    };

    void warning(const QString& text, const QString& caption = attention()) override {
        m_shown.append({QStringLiteral("warning"), text, caption});
    }
    void information(const QString& text, const QString& caption = attention()) override {
        m_shown.append({QStringLiteral("information"), text, caption});
    }
    bool question(const QString& text, const QString& caption = attention()) override {
        m_shown.append({QStringLiteral("question"), text, caption});
        return m_answers.isEmpty() ? false : m_answers.takeFirst();
    }

    void success(const QString& text) override { m_shown.append({QStringLiteral("success"), text, attention()}); }
    // The options are recorded after the text, one per line; the answer is the next queued choice (-1, the box
    // closed, when none is queued).
    int choose(const QString& text, const QStringList& options, const QString& caption = attention()) override {
        m_shown.append({QStringLiteral("choice"), text + u'\n' + options.join(u'\n'), caption});
        return m_choices.isEmpty() ? -1 : m_choices.takeFirst();
    }
    // The next queued file name (empty, cancelled, when none is queued).
    QString openFileName(const QString& caption, const QString& filter) override {
        m_shown.append({QStringLiteral("file"), filter, caption});
        return m_files.isEmpty() ? QString() : m_files.takeFirst();
    }
    // The next queued file name too, for a file to write.
    QString saveFileName(const QString& caption, const QString& filter) override {
        m_shown.append({QStringLiteral("save file"), filter, caption});
        return m_files.isEmpty() ? QString() : m_files.takeFirst();
    }

    // The next queued pair of passwords (empty, cancelled, when none is queued).
    QStringList newPassword(const QString& text) override {
        m_shown.append({QStringLiteral("password"), text, attention()});
        return m_passwords.isEmpty() ? QStringList() : m_passwords.takeFirst();
    }

    void answer(bool yes) { m_answers.append(yes); }
    void answerPassword(const QString& typed, const QString& again) { m_passwords.append(QStringList{typed, again}); }
    void answerChoice(int index) { m_choices.append(index); }
    void answerFile(const QString& path) { m_files.append(path); }
    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const {
        QStringList all;
        for (const Shown& s : m_shown)
            all << s.text;
        return all;
    }
    QString last() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }

private:
    QList<Shown> m_shown;
    QList<bool> m_answers;
    QList<QStringList> m_passwords;
    QList<int> m_choices;
    QStringList m_files;
};

} // namespace testsupport
