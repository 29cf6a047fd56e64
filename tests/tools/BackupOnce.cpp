// Test helper: runs the daily backup once on a folder, as the program's start-up does.
//   zavonte-backup-once FOLDER DATE_TEXT
#include <QCoreApplication>

#include "app/AutomaticBackup.hpp"

#include "support/RecordingDialogs.hpp"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc != 3)
        return 2;
    testsupport::RecordingDialogs dialogs;
    const QString made =
        app::AutomaticBackup(QString::fromLocal8Bit(argv[1]), dialogs).run(QString::fromLocal8Bit(argv[2]));
    return made.isEmpty() ? 1 : 0;
}
