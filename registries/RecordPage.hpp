#pragma once

#include <functional>

#include <QWidget>

#include "registries/RegistrySubPage.hpp"

class QLabel;

namespace registries {

class PagedRegistryTab;

// A page beside "Dados" that shows fields of the tab's current row, read again each time it is entered: Alterar
// makes them editable, Gravar saves them (a refusal keeps them in editing, with its message), Desfazer and
// Voltar read them again.
class RecordPage : public QWidget, public RegistrySubPage {
    Q_OBJECT

public:
    bool enter() override;
    void alterar() override;
    void gravar() override;
    void desfazer() override;
    void voltar() override;

protected:
    // key: the tab's current row; header: the text above the fields, in a label named headerName.
    RecordPage(PagedRegistryTab& tab, std::function<int()> key, std::function<QString()> header,
               const QString& headerName, QWidget* parent);

    PagedRegistryTab& tab() const { return m_tab; }
    int key() const { return m_key(); }
    QLabel* headerLabel() const { return m_headerLabel; }

    // Shows the stored fields; false once it has said why they could not be read.
    virtual bool reread() = 0;
    virtual void setFieldsEnabled(bool enabled) = 0;
    virtual void focusFields() = 0;
    // Stores the fields; false once it has said why they were refused.
    virtual bool save() = 0;

private:
    void show(bool editing);

    PagedRegistryTab& m_tab;
    std::function<int()> m_key;
    std::function<QString()> m_header;
    QLabel* m_headerLabel;
    bool m_editing = false;
};

} // namespace registries
