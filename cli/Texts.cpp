#include "cli/Texts.hpp"

#include <QCommandLineParser>
#include <QFileDevice>
#include <QFileInfo>

namespace cli {

QString fileProblem(const QFileDevice& file) {
    switch (file.error()) {
    case QFileDevice::NoError:
        return {};
    case QFileDevice::OpenError:
        if (!QFileInfo::exists(file.fileName()))
            return QStringLiteral("arquivo não encontrado");
        if (QFileInfo(file.fileName()).isDir())
            return QStringLiteral("é uma pasta, não um arquivo");
        return QStringLiteral("sem permissão de acesso");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de acesso");
    case QFileDevice::ReadError:
        return QStringLiteral("erro de leitura");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("erro de gravação (disco cheio?)");
    default:
        return QStringLiteral("erro de acesso ao arquivo");
    }
}

QString argumentProblem(const QCommandLineParser& parser) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("opção desconhecida: --") + unknown.join(QStringLiteral(", --"));
    return QStringLiteral("argumentos inválidos");
}

} // namespace cli
