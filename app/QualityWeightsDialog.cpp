#include "app/QualityWeightsDialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "db/CostWeightsStore.hpp"
#include "rules/Messages.hpp"
#include "rules/QualityWeights.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace app {

QualityWeightsDialog::QualityWeightsDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_database(database)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("QualityWeightsDialog"));
    setWindowTitle(QStringLiteral("Pesos da qualidade da grade"));
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "O custo de uma grade soma, para cada professor, os critérios abaixo multiplicados pelos seus pesos.\n"
        "Entre as grades que colocam mais aulas, a geração procura a de menor custo. Peso 0 desliga o critério."));
    intro->setObjectName(QStringLiteral("weightsIntroLabel"));
    layout->addWidget(intro);
    auto* form = new QFormLayout;
    const std::array<std::pair<QString, const char*>, 4> rows = {{
        {QStringLiteral("Cada &janela (horário vago entre duas aulas do mesmo dia e turno):"), "gapsWeightBox"},
        {QStringLiteral("Cada &dia com aulas acima do máximo ou abaixo do mínimo desejado:"), "daysWeightBox"},
        {QStringLiteral("Cada aula d&upla desejada que falta:"), "doublesWeightBox"},
        {QStringLiteral("Cada aula em horário &indesejável do professor:"), "undesirableWeightBox"},
    }};
    for (size_t i = 0; i < rows.size(); ++i) {
        auto* box = new QSpinBox;
        box->setObjectName(QString::fromLatin1(rows[i].second));
        box->setRange(0, db::SchoolChecks::kMostWeight);
        form->addRow(rows[i].first, box);
        m_boxes[i] = box;
    }
    layout->addLayout(form);
    m_acrossBreak = new QCheckBox(QStringLiteral(
        "Dupla at&ravessa o intervalo: duas aulas seguidas com o intervalo entre elas contam como dupla"));
    m_acrossBreak->setObjectName(QStringLiteral("doubleAcrossBreakBox"));
    m_acrossBreak->setToolTip(QStringLiteral("Desmarcado (o padrão), aulas às 08:40 e às 09:50 com o intervalo entre "
                                             "elas não formam uma aula dupla."));
    layout->addWidget(m_acrossBreak);
    auto* buttons = new QDialogButtonBox;
    QPushButton* save = buttons->addButton(QStringLiteral("&Gravar"), QDialogButtonBox::AcceptRole);
    save->setObjectName(QStringLiteral("weightsSaveButton"));
    QPushButton* defaults = buttons->addButton(QStringLiteral("&Padrões (3, 9, 1, 1)"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("weightsDefaultsButton"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("weightsCancelButton"));
    layout->addWidget(buttons);
    connect(save, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
    connect(defaults, &QPushButton::clicked, this, [this] { showWeights(generation::CostWeights{}); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    try {
        m_stored = db::CostWeightsStore(m_database).read();
    } catch (const db::DbError& error) {
        m_dialogs.warning(rules::Messages::readFailed(error.userText()));
    }
    showWeights(m_stored);
}

generation::CostWeights QualityWeightsDialog::weights() const {
    generation::CostWeights weights = m_stored;
    weights.janelas = m_boxes[0]->value();
    weights.dias = m_boxes[1]->value();
    weights.duplas = m_boxes[2]->value();
    weights.indesejaveis = m_boxes[3]->value();
    weights.duplaAtravessaIntervalo = m_acrossBreak->isChecked();
    return weights;
}

void QualityWeightsDialog::showWeights(const generation::CostWeights& weights) {
    m_boxes[0]->setValue(weights.janelas);
    m_boxes[1]->setValue(weights.dias);
    m_boxes[2]->setValue(weights.duplas);
    m_boxes[3]->setValue(weights.indesejaveis);
    m_acrossBreak->setChecked(weights.duplaAtravessaIntervalo);
}

bool QualityWeightsDialog::save() {
    const rules::Outcome saved = rules::QualityWeights::save(m_database, weights());
    if (!saved) {
        m_dialogs.warning(saved.message);
        return false;
    }
    m_dialogs.success(rules::Messages::saved());
    return true;
}

} // namespace app
