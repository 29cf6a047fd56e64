#pragma once

#include <QWidget>

#include "ui/AppContext.hpp"

namespace registries {

// The registry tabs of "Cadastros" other than the period tab, in their order on screen. Every one is a
// QWidget that also implements RegistryPage.
struct RegistryPages {
    QWidget* institution = nullptr; // "(2) Instituição "
    QWidget* shift = nullptr;       // "(3) Turno"
    QWidget* course = nullptr;      // "(5) Curso"
    QWidget* subject = nullptr;     // "(4) Disciplina"
    QWidget* series = nullptr;      // "(6) Série / Período"
    QWidget* teacher = nullptr;     // "(7) Professor"
    QWidget* schoolClass = nullptr; // "(8) Turma"
};

RegistryPages buildRegistryPages(AppContext& context, QWidget* parent);

// A tab not built yet: shows its name only.
class PlaceholderPage : public QWidget, public RegistryPage {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& objectName, QWidget* parent = nullptr);
};

} // namespace registries
