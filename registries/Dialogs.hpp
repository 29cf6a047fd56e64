#pragma once

#include <QString>

class QWidget;

namespace registries {

// Every message box of the program goes through this interface, so that tests can script the answers.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    static QString attention() { return QStringLiteral("Atenção!"); }

    // OK button, warning icon. The caption is "Atenção!" for nearly every message, success ones included.
    virtual void warning(const QString& text, const QString& caption = attention()) = 0;
    // OK button, information icon.
    virtual void information(const QString& text, const QString& caption = attention()) = 0;
    // Yes/No buttons, question icon; true for Yes.
    virtual bool question(const QString& text, const QString& caption = attention()) = 0;
};

// The real message boxes, parented to a window so that they stay on top of it.
class MessageBoxDialogs : public Dialogs {
public:
    explicit MessageBoxDialogs(QWidget* parent = nullptr)
        : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void warning(const QString& text, const QString& caption = attention()) override;
    void information(const QString& text, const QString& caption = attention()) override;
    bool question(const QString& text, const QString& caption = attention()) override;

private:
    QWidget* m_parent;
};

} // namespace registries
