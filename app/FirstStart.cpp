#include "app/FirstStart.hpp"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "newschool/NewSchoolDatabase.hpp"
#include "schoolfile/SchoolFormats.hpp"

namespace app {

namespace {

const QString kCaption = QStringLiteral("Zavonte");

} // namespace

QStringList FirstStart::options() {
    return {QStringLiteral("Criar uma escola vazia"), QStringLiteral("Criar a escola de exemplo"),
            QStringLiteral("Importar uma escola de um arquivo..."), QStringLiteral("Sair")};
}

QString FirstStart::question(const QString& path) {
    return QStringLiteral("Bem-vindo ao Zavonte!\n\nAinda não existe o banco de dados da escola (%1).\n\n"
                          "O que deseja fazer?\n\n"
                          "- Criar uma escola vazia: cadastre a escola do começo.\n"
                          "- Criar a escola de exemplo: uma escola pronta, com turnos, cursos, professores e turmas, "
                          "para conhecer o programa e gerar uma grade de exemplo.\n"
                          "- Importar uma escola de um arquivo: uma planilha (.xlsx ou .ods, como as que "
                          "\"Exportar escola...\" grava), um arquivo de escola (.json) ou uma instância XHSTT (.xml).")
        .arg(QDir::toNativeSeparators(path));
}

bool FirstStart::run() {
    while (true) {
        const int choice = m_dialogs.choose(question(m_path), options(), kCaption);
        if (choice < EmptySchool || choice >= Leave)
            return false;
        if (create(Choice(choice)))
            return true;
    }
}

bool FirstStart::create(Choice choice) {
    QByteArray json;
    newschool::Contents contents = newschool::Contents::Empty;
    if (choice == SampleSchool) {
        contents = newschool::Contents::Sample;
    } else if (choice == ImportSchool) {
        const QString file = m_dialogs.openFileName(QStringLiteral("Importar escola"), db::schoolFileFilter(false));
        if (file.isEmpty())
            return false;
        QFile input(file);
        if (!input.open(QIODevice::ReadOnly)) {
            m_dialogs.warning(
                QStringLiteral("Não foi possível ler o arquivo %1: %2\n\nNenhum banco de dados foi criado.")
                    .arg(QDir::toNativeSeparators(file), input.errorString()),
                kCaption);
            return false;
        }
        json = input.readAll();
        contents = newschool::Contents::Imported;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    const newschool::Outcome outcome = newschool::createSchoolDatabase(m_path, contents, json);
    if (!outcome.ok) {
        m_dialogs.warning(outcome.message, kCaption);
        return false;
    }
    m_dialogs.information(outcome.message, kCaption);
    return true;
}

} // namespace app
