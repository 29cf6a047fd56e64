#pragma once

#include <QList>
#include <QWidget>

#include "db/Roles.hpp"
#include "ui/AppContext.hpp"

namespace rules {
class Registry;
}

namespace registries {

// One tab of "Cadastros": its caption, its page (a QWidget that also implements RegistryPage), the rules of its
// table (none for a tab of its own kind) and the least role that may change it; every role may look.
struct RegistryEntry {
    QString caption;
    QWidget* page = nullptr;
    const rules::Registry* rules = nullptr;
    db::Role writer = db::Role::Coordenador;

    bool writableBy(db::Role role) const { return int(role) <= int(writer); }
};

// The registry tabs of "Cadastros" other than the period tab. entries holds them in their order on screen; a new
// registry is one more entry there. The named pointers reach the tabs that others refer to.
struct RegistryPages {
    QWidget* institution = nullptr; // "(2) Instituição "
    QWidget* shift = nullptr;       // "(3) Turno"
    QWidget* course = nullptr;      // "(5) Curso"
    QWidget* subject = nullptr;     // "(4) Disciplina"
    QWidget* series = nullptr;      // "(6) Série / Período"
    QWidget* teacher = nullptr;     // "(7) Professor"
    QWidget* schoolClass = nullptr; // "(8) Turma"
    QWidget* room = nullptr;        // "(9) Salas"
    QWidget* meeting = nullptr;     // "(10) Reuniões"
    QList<RegistryEntry> entries;
};

RegistryPages buildRegistryPages(AppContext& context, QWidget* parent);

// A tab not built yet: shows its name only.
class PlaceholderPage : public QWidget, public RegistryPage {
    Q_OBJECT
public:
    explicit PlaceholderPage(const QString& objectName, QWidget* parent = nullptr);
};

} // namespace registries
