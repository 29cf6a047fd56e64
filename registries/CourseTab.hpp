#pragma once

#include "registries/RegistryTab.hpp"

namespace registries {

// "(5) Curso": the CURSOS rows, on its single page "Dados".
class CourseTab : public RegistryTab {
    Q_OBJECT

public:
    explicit CourseTab(AppContext& context, QWidget* parent = nullptr);
};

} // namespace registries
