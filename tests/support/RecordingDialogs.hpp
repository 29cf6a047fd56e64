#pragma once

#include <QList>
#include <QStringList>

#include "registries/Dialogs.hpp"

namespace testsupport {

// Records every message box and answers questions from a queue (No when the queue is empty).
class RecordingDialogs : public registries::Dialogs {
public:
    struct Shown {
        QString kind; // "warning", "information", "question" or "success"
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

    void answer(bool yes) { m_answers.append(yes); }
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
};

} // namespace testsupport
