#include "registries/PeriodYearTab.hpp"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolButton>

#include "db/PeriodYearStore.hpp"
#include "registries/RegistryForm.hpp"

namespace registries {

PeriodYearTab::PeriodYearTab(db::Database& database, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent)
    , m_database(database)
    , m_dialogs(dialogs)
    , m_period(new QComboBox)
    , m_year(new QComboBox)
    , m_store(new QToolButton) {
    m_period->setObjectName(QStringLiteral("periodList"));
    m_year->setObjectName(QStringLiteral("yearList"));
    m_store->setObjectName(QStringLiteral("storePeriodButton"));
    for (int p = 1; p <= 10; ++p)
        m_period->addItem(QString::number(p));
    m_year->addItems(yearItems(QDate::currentDate().year()));
    m_store->setToolTip(QStringLiteral("Marcar como período vigente"));
    m_store->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    m_store->setIconSize(QSize(24, 24));

    auto* group = new QGroupBox(QStringLiteral("Selecione o período e ano da Grade"));
    auto* fields = new QGridLayout;
    RegistryForm form(fields);
    form.setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form.addField(0, 0, QStringLiteral("Período / Semestre"), m_period);
    form.addField(1, 0, QStringLiteral("Ano"), m_year);
    auto* groupLayout = new QHBoxLayout(group);
    groupLayout->addLayout(fields);
    groupLayout->addWidget(m_store, 0, Qt::AlignBottom);

    auto* note = new QPlainTextEdit;
    note->setReadOnly(true);
    note->setObjectName(QStringLiteral("periodNote"));
    note->setPlainText(
        QStringLiteral("A GRADE é gerada para o Período/Semestre e Ano selecionado.\n\n"
                       "O Período/Semestre e Ano devem ser selecionados antes do cadastro da (Série/Período) e "
                       "(Turma).\n\n"
                       "Após gerar várias grades, basta ALTERAR o Período/Semestre e Ano para visualizar a Grade "
                       "correspondente."));

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(group, 0, Qt::AlignTop);
    layout->addWidget(note, 1);

    connect(m_store, &QToolButton::clicked, this, &PeriodYearTab::storeSelection);
    connect(m_period, &QComboBox::currentIndexChanged, this, &PeriodYearTab::selectionChanged);
    connect(m_year, &QComboBox::currentIndexChanged, this, &PeriodYearTab::selectionChanged);
}

QStringList PeriodYearTab::yearItems(int currentYear) {
    QStringList years;
    for (int y = 2012; y <= currentYear + 1; ++y)
        years << QString::number(y);
    return years;
}

QString PeriodYearTab::period() const {
    return m_period->currentText();
}
QString PeriodYearTab::year() const {
    return m_year->currentText();
}

void PeriodYearTab::load() {
    const std::optional<db::StoredPeriod> stored = db::PeriodYearStore(m_database).current();
    m_period->setCurrentIndex(stored ? m_period->findText(stored->period) : -1);
    m_year->setCurrentIndex(stored ? m_year->findText(stored->year) : -1);
}

void PeriodYearTab::storeSelection() {
    if (period().isEmpty()) {
        m_dialogs.warning(QStringLiteral("Selecione o Período / Semestre."));
        if (m_period->isEnabled())
            m_period->setFocus();
        return;
    }
    if (year().isEmpty()) {
        m_dialogs.warning(QStringLiteral("Selecione o Ano."));
        m_year->setFocus();
        return;
    }
    db::PeriodYearStore store(m_database);
    try {
        store.clearDefault();
    } catch (const db::DbError&) {
        m_dialogs.warning(QStringLiteral("Não foi possível apagar a grade!"));
    }
    try {
        store.storeDefault(period(), year());
    } catch (const db::DbError&) {
        m_dialogs.warning(QStringLiteral("Não foi possível apagar a grade!"));
        return;
    }
    emit selectionChanged();
    m_dialogs.success(QStringLiteral("O Período/Semestre e Ano foram gravados com Sucesso!\r\n\r\n"
                                     "Posteriormente será possível visualizar os HORÁRIOS gerados selecionando o "
                                     "Período/Semestre e Ano."));
}

} // namespace registries
