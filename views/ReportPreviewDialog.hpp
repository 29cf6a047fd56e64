#pragma once

#include <memory>

#include <QDialog>

#include "db/Connection.hpp"
#include "reports/ReportExporter.hpp"
#include "reports/ReportRenderer.hpp"
#include "ui/Dialogs.hpp"

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace reports {

// A report window: reads the report rows of a period and year, shows their pages (zoom, paging),
// prints them through the system's print dialog and saves them in the four formats.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT

public:
    ~ReportPreviewDialog() override;

    // The two report windows: the classes' complete timetable and the teachers' individual one.
    static std::unique_ptr<ReportPreviewDialog> complete(db::Connection& connection, registries::Dialogs& dialogs,
                                                         QWidget* parent = nullptr);
    static std::unique_ptr<ReportPreviewDialog> individual(db::Connection& connection, registries::Dialogs& dialogs,
                                                           QWidget* parent = nullptr);
    // "Grade das Salas": each room's week (empty, and said so, when no lesson has a room).
    static std::unique_ptr<ReportPreviewDialog> rooms(db::Connection& connection, registries::Dialogs& dialogs,
                                                      QWidget* parent = nullptr);

    static QString noInformationMessage(const QString& period, const QString& year);

    // Reads the rows; with none, or when they cannot be read, says so and returns false.
    bool open(const QString& period, const QString& year, const QDate& printedOn = QDate::currentDate());
    const ReportRenderer* renderer() const { return m_renderer.get(); }
    QPrintPreviewWidget* preview() const { return m_preview; }

    void print();
    void save();
    bool saveAs(const QString& fileName, ExportFormat format);

private:
    ReportPreviewDialog(db::Connection& connection, registries::Dialogs& dialogs, ReportLayout layout,
                        QWidget* parent = nullptr);

    void buildToolBar();
    void paintPreview(QPrinter* printer);
    void showPage(int page);
    void updatePageLabel();

    db::Connection& m_connection;
    registries::Dialogs& m_dialogs;
    ReportLayout m_layout;
    std::unique_ptr<ReportRenderer> m_renderer;
    std::unique_ptr<QPrinter> m_previewPrinter;
    QPrintPreviewWidget* m_preview = nullptr;
    QLabel* m_pageLabel = nullptr;
};

} // namespace reports
