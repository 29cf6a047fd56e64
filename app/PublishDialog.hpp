#pragma once

#include <QDialog>

#include "publish/Publisher.hpp"
#include "ui/AppContext.hpp"

class QDateEdit;
class QLineEdit;

namespace app {

// "5.3 Publicar Grade (páginas e calendários)": the folder the site goes to and the term its calendars cover.
class PublishDialog : public QDialog {
    Q_OBJECT

public:
    PublishDialog(const QString& period, const QString& year, QWidget* parent = nullptr);

    publish::PublishRequest request() const;
    QLineEdit* folderLineEdit() const { return m_folder; }
    QDateEdit* startDateEdit() const { return m_start; }
    QDateEdit* endDateEdit() const { return m_end; }

private:
    void chooseFolder();

    QString m_period;
    QString m_year;
    QLineEdit* m_folder;
    QDateEdit* m_start;
    QDateEdit* m_end;
};

// Publishes the current period and year: the reports' message when it has no timetable, else the dialog, then
// the outcome in a message box. runDialog shows the dialog modally (tests fill and accept it instead).
void publishTimetable(registries::AppContext& context, QWidget* parent,
                      const std::function<bool(PublishDialog&)>& runDialog = {});
// Writes the site and tells the user where it is, or why it could not be written.
bool publishAndReport(registries::AppContext& context, const publish::PublishRequest& request);

} // namespace app
