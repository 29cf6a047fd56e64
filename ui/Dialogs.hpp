#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QStringList>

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
    // A finished action ("Registro salvo com Sucesso!"): said without stopping the user, in a status line.
    virtual void success(const QString& text) = 0;
    // One button per option, question icon; the index of the option chosen, -1 when the box was closed.
    virtual int choose(const QString& text, const QStringList& options, const QString& caption = attention()) = 0;
    // The file dialog to open a file; empty when cancelled.
    virtual QString openFileName(const QString& caption, const QString& filter) = 0;
    // The file dialog to choose a file to write (asking before replacing one); empty when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& filter) = 0;
    // A new password asked twice (masked): the two texts typed, or an empty list when cancelled.
    virtual QStringList newPassword(const QString& text) = 0;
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
    // Shown in the status bar of the active window when it has one, else in the main one's; a box without either.
    void success(const QString& text) override;
    int choose(const QString& text, const QStringList& options, const QString& caption = attention()) override;
    QString openFileName(const QString& caption, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& filter) override;
    QStringList newPassword(const QString& text) override;
    void setStatusBar(QStatusBar* bar) { m_statusBar = bar; }

    static constexpr int successShownMs = 8000;

    // The width a box needs for its caption to show whole in the title bar.
    static int captionWidth(const QString& caption);
    // Makes a box at least as wide as captionWidth of its caption.
    static void fitCaption(QMessageBox& box);

private:
    int run(QMessageBox::Icon icon, const QString& text, const QString& caption, QMessageBox::StandardButtons buttons,
            QMessageBox::StandardButton defaultButton);

    QWidget* m_parent;
    QPointer<QStatusBar> m_statusBar;
};

} // namespace registries
