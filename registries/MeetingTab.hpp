#pragma once

#include <functional>

#include <QWidget>

#include "registries/AvailabilityPage.hpp"
#include "registries/PagedRegistryTab.hpp"
#include "registries/RecordPage.hpp"

class QLabel;
class QListWidget;

namespace registries {

class ChoiceComboBox;
class KeyComboBox;

// A meeting's "Professores": the teachers chosen for a meeting of chosen teachers, one check box each. Alterar,
// Gravar and Desfazer act on the list.
class MeetingTeachersPage : public RecordPage {
    Q_OBJECT

public:
    MeetingTeachersPage(PagedRegistryTab& tab, std::function<int()> meeting, std::function<QString()> header,
                        QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }

private:
    bool reread() override;
    void setFieldsEnabled(bool enabled) override;
    void focusFields() override;
    bool save() override;

    QListWidget* m_list;
};

// "(10) Reuniões": the planning meetings (REUNIAO) on "Dados" (name, who takes part, the course, how many of the
// marked slots it needs), the meeting's slots on "Horários" and its chosen teachers on "Professores".
class MeetingTab : public PagedRegistryTab {
    Q_OBJECT

public:
    explicit MeetingTab(AppContext& context, QWidget* parent = nullptr);

    void setShiftTab(QWidget* shiftTab) { m_shiftTab = shiftTab; }
    AvailabilityPage& slotsPage() { return *m_slots; }
    MeetingTeachersPage& teachersPage() { return *m_teachers; }

    void load() override;

private:
    ChoiceComboBox* m_participants;
    KeyComboBox* m_course;
    AvailabilityPage* m_slots;
    MeetingTeachersPage* m_teachers;
    QWidget* m_shiftTab = nullptr;
};

} // namespace registries
