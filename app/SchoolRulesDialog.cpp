#include "app/SchoolRulesDialog.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "db/CostWeightsStore.hpp"
#include "db/RulesStore.hpp"
#include "rules/Messages.hpp"
#include "rules/SchoolRules.hpp"
#include "schoolfile/SchoolChecks.hpp"

namespace app {

namespace {

using generation::RuleKind;

enum RuleColumn { NameColumn, OnColumn, KindColumn, ValueColumn, WeightColumn };

// The teachers' table: a column per rule on the day.
constexpr std::array<RuleKind, 4> kDayRules = {RuleKind::AulasPorDia, RuleKind::AulasSeguidas, RuleKind::AulasMinimas,
                                               RuleKind::Descanso};

int& weightOf(generation::CostWeights& weights, RuleKind kind) {
    switch (kind) {
    case RuleKind::AulasPorDia:
        return weights.aulasPorDia;
    case RuleKind::AulasSeguidas:
        return weights.aulasSeguidas;
    case RuleKind::AulasMinimas:
        return weights.diaCurto;
    case RuleKind::Descanso:
        return weights.descanso;
    case RuleKind::LugarDisciplina:
        break;
    }
    return weights.lugarDisciplina;
}

QString unitOf(RuleKind kind) {
    return kind == RuleKind::Descanso ? QStringLiteral(" h") : QStringLiteral(" aulas");
}

} // namespace

SchoolRulesDialog::SchoolRulesDialog(db::Database& database, registries::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent)
    , m_database(database)
    , m_dialogs(dialogs) {
    setObjectName(QStringLiteral("SchoolRulesDialog"));
    setWindowTitle(QStringLiteral("Regras da escola"));
    resize(860, 520);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral(
        "Uma regra cadastrada como exigência nunca é quebrada: as aulas que não cabem nela ficam pendentes, com o "
        "motivo.\nComo desejo, cada aula (ou hora) fora dela soma o seu peso ao custo da grade."));
    intro->setObjectName(QStringLiteral("rulesIntroLabel"));
    layout->addWidget(intro);
    auto* tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("rulesTabs"));
    layout->addWidget(tabs);

    m_rules = new QTableWidget(static_cast<int>(generation::kRuleKinds), 5);
    m_rules->setObjectName(QStringLiteral("rulesTable"));
    m_rules->setHorizontalHeaderLabels({QStringLiteral("Regra"), QStringLiteral("Cadastrada"), QStringLiteral("Tipo"),
                                        QStringLiteral("Valor da escola"), QStringLiteral("Peso do desejo")});
    m_rules->verticalHeader()->hide();
    for (int row = 0; row < m_rules->rowCount(); ++row) {
        const RuleKind kind = generation::kRuleOrder[static_cast<std::size_t>(row)];
        auto* name = new QTableWidgetItem(rules::SchoolRules::nameOf(kind));
        name->setFlags(Qt::ItemIsEnabled);
        m_rules->setItem(row, NameColumn, name);
        auto* on = new QCheckBox;
        on->setObjectName(QStringLiteral("ruleOn%1").arg(row));
        m_rules->setCellWidget(row, OnColumn, on);
        auto* type = new QComboBox;
        type->addItems({QStringLiteral("Desejo"), QStringLiteral("Exigência")});
        m_rules->setCellWidget(row, KindColumn, type);
        if (kind != RuleKind::LugarDisciplina) {
            auto* value = new QSpinBox;
            value->setRange(1, kind == RuleKind::Descanso ? rules::SchoolRules::kMostRestHours
                                                          : rules::SchoolRules::kMostLessons);
            value->setSuffix(unitOf(kind));
            m_rules->setCellWidget(row, ValueColumn, value);
        } else {
            auto* none = new QTableWidgetItem(QStringLiteral("(horários na aba Lugar das disciplinas)"));
            none->setFlags(Qt::ItemIsEnabled);
            m_rules->setItem(row, ValueColumn, none);
        }
        auto* weight = new QSpinBox;
        weight->setRange(0, db::SchoolChecks::kMostWeight);
        m_rules->setCellWidget(row, WeightColumn, weight);
        // Registering a rule gives it the school's usual values.
        connect(on, &QCheckBox::toggled, this, [this, row, kind, type](bool checked) {
            if (!checked)
                return;
            const generation::SchoolRule usual = rules::SchoolRules::defaultOf(kind, m_nightShift);
            type->setCurrentIndex(usual.exigencia ? 1 : 0);
            if (auto* value = qobject_cast<QSpinBox*>(m_rules->cellWidget(row, ValueColumn)))
                value->setValue(usual.valor);
        });
    }
    m_rules->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_rules->resizeColumnsToContents();
    tabs->addTab(m_rules, QStringLiteral("&Regras"));

    m_teachers = new QTableWidget(0, static_cast<int>(kDayRules.size()) + 1);
    m_teachers->setObjectName(QStringLiteral("teacherRulesTable"));
    QStringList headers{QStringLiteral("Professor")};
    for (const RuleKind kind : kDayRules)
        headers << rules::SchoolRules::nameOf(kind).section(QLatin1Char(' '), 0, 2);
    m_teachers->setHorizontalHeaderLabels(headers);
    m_teachers->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto* teachersPage = new QWidget;
    auto* teachersLayout = new QVBoxLayout(teachersPage);
    teachersLayout->addWidget(new QLabel(QStringLiteral(
        "Valores próprios de cada professor; vazio: o valor da escola. Só valem as regras cadastradas.")));
    teachersLayout->addWidget(m_teachers);
    tabs->addTab(teachersPage, QStringLiteral("&Professores"));

    m_places = new QTableWidget(0, 3);
    m_places->setObjectName(QStringLiteral("subjectPlacesTable"));
    m_places->setHorizontalHeaderLabels(
        {QStringLiteral("Disciplina"), QStringLiteral("Turno"), QStringLiteral("Horário do turno (1 = o primeiro)")});
    m_places->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    auto* placesPage = new QWidget;
    auto* placesLayout = new QVBoxLayout(placesPage);
    placesLayout->addWidget(new QLabel(QStringLiteral(
        "Horários do dia em que a disciplina não deve ter aula (por exemplo, EDUCAÇÃO FÍSICA logo depois do "
        "intervalo ou no último horário).")));
    placesLayout->addWidget(m_places);
    auto* placeButtons = new QDialogButtonBox;
    QPushButton* add = placeButtons->addButton(QStringLiteral("&Incluir horário"), QDialogButtonBox::ActionRole);
    add->setObjectName(QStringLiteral("placeAddButton"));
    QPushButton* remove = placeButtons->addButton(QStringLiteral("E&xcluir horário"), QDialogButtonBox::ActionRole);
    remove->setObjectName(QStringLiteral("placeRemoveButton"));
    placesLayout->addWidget(placeButtons);
    tabs->addTab(placesPage, QStringLiteral("&Lugar das disciplinas"));
    connect(add, &QPushButton::clicked, this, &SchoolRulesDialog::addPlace);
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_places->currentRow() >= 0)
            m_places->removeRow(m_places->currentRow());
    });

    auto* buttons = new QDialogButtonBox;
    QPushButton* saveButton = buttons->addButton(QStringLiteral("&Gravar"), QDialogButtonBox::AcceptRole);
    saveButton->setObjectName(QStringLiteral("rulesSaveButton"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("rulesCancelButton"));
    layout->addWidget(buttons);
    connect(saveButton, &QPushButton::clicked, this, [this] {
        if (this->save())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    load();
}

void SchoolRulesDialog::load() {
    generation::SchoolRules stored;
    try {
        m_weights = db::CostWeightsStore(m_database).read();
        stored = db::RulesStore(m_database).read();
        db::RulesStore::Choices choices = db::RulesStore(m_database).choices();
        m_teacherList = std::move(choices.teachers);
        m_subjectList = std::move(choices.subjects);
        m_shiftList = std::move(choices.shifts);
        for (const auto& shift : m_shiftList)
            m_nightShift = m_nightShift || shift.first.toUpper().contains(QStringLiteral("NOTURNO"));
    } catch (const db::DbError& error) {
        m_dialogs.warning(rules::Messages::readFailed(error.userText()));
    }
    showRules(stored);
}

void SchoolRulesDialog::showRules(const generation::SchoolRules& shown) {
    for (int row = 0; row < m_rules->rowCount(); ++row) {
        const RuleKind kind = generation::kRuleOrder[static_cast<std::size_t>(row)];
        const generation::SchoolRule& rule = shown.rule(kind);
        auto* on = qobject_cast<QCheckBox*>(m_rules->cellWidget(row, OnColumn));
        const QSignalBlocker quiet(on);
        on->setChecked(rule.ativa);
        const generation::SchoolRule usual = rules::SchoolRules::defaultOf(kind, m_nightShift);
        qobject_cast<QComboBox*>(m_rules->cellWidget(row, KindColumn))
            ->setCurrentIndex((rule.ativa ? rule.exigencia : usual.exigencia) ? 1 : 0);
        if (auto* value = qobject_cast<QSpinBox*>(m_rules->cellWidget(row, ValueColumn)))
            value->setValue(rule.ativa ? rule.valor : usual.valor);
        qobject_cast<QSpinBox*>(m_rules->cellWidget(row, WeightColumn))->setValue(weightOf(m_weights, kind));
    }
    m_teachers->setRowCount(static_cast<int>(m_teacherList.size()));
    for (int row = 0; row < m_teachers->rowCount(); ++row) {
        const auto& [cod, name] = m_teacherList[static_cast<std::size_t>(row)];
        auto* teacher = new QTableWidgetItem(name);
        teacher->setFlags(Qt::ItemIsEnabled);
        teacher->setData(Qt::UserRole, cod);
        m_teachers->setItem(row, 0, teacher);
        for (std::size_t k = 0; k < kDayRules.size(); ++k) {
            const auto own = shown.porProfessor.find({cod, kDayRules[k]});
            m_teachers->setItem(
                row, static_cast<int>(k) + 1,
                new QTableWidgetItem(own == shown.porProfessor.end() ? QString() : QString::number(own->second)));
        }
    }
    m_places->setRowCount(0);
    for (const generation::AvoidedSlot& slot : shown.lugares) {
        addPlace();
        const int row = m_places->rowCount() - 1;
        auto* subject = qobject_cast<QComboBox*>(m_places->cellWidget(row, 0));
        subject->setCurrentIndex(subject->findData(slot.codDisciplina));
        auto* shift = qobject_cast<QComboBox*>(m_places->cellWidget(row, 1));
        shift->setCurrentIndex(shift->findText(QString::fromStdString(slot.turno)));
        qobject_cast<QSpinBox*>(m_places->cellWidget(row, 2))->setValue(slot.posicao);
    }
}

void SchoolRulesDialog::addPlace() {
    const int row = m_places->rowCount();
    m_places->insertRow(row);
    auto* subject = new QComboBox;
    for (const auto& [cod, name] : m_subjectList)
        subject->addItem(name, cod);
    m_places->setCellWidget(row, 0, subject);
    auto* shift = new QComboBox;
    int most = 1;
    for (const auto& [name, count] : m_shiftList) {
        shift->addItem(name);
        most = std::max(most, count);
    }
    m_places->setCellWidget(row, 1, shift);
    auto* position = new QSpinBox;
    position->setRange(1, most);
    m_places->setCellWidget(row, 2, position);
    m_places->setCurrentCell(row, 0);
}

generation::SchoolRules SchoolRulesDialog::rules() const {
    generation::SchoolRules shown;
    for (int row = 0; row < m_rules->rowCount(); ++row) {
        const RuleKind kind = generation::kRuleOrder[static_cast<std::size_t>(row)];
        generation::SchoolRule& rule = shown.rule(kind);
        rule.ativa = qobject_cast<QCheckBox*>(m_rules->cellWidget(row, OnColumn))->isChecked();
        rule.exigencia = qobject_cast<QComboBox*>(m_rules->cellWidget(row, KindColumn))->currentIndex() == 1;
        if (auto* value = qobject_cast<QSpinBox*>(m_rules->cellWidget(row, ValueColumn)))
            rule.valor = value->value();
    }
    for (int row = 0; row < m_teachers->rowCount(); ++row) {
        const int cod = m_teachers->item(row, 0)->data(Qt::UserRole).toInt();
        for (std::size_t k = 0; k < kDayRules.size(); ++k) {
            const QTableWidgetItem* cell = m_teachers->item(row, static_cast<int>(k) + 1);
            const QString text = cell != nullptr ? cell->text().trimmed() : QString();
            if (text.isEmpty())
                continue;
            bool ok = false;
            const int value = text.toInt(&ok);
            shown.porProfessor[{cod, kDayRules[k]}] = ok ? value : 0; // 0 is refused as out of range
        }
    }
    for (int row = 0; row < m_places->rowCount(); ++row) {
        const auto* subject = qobject_cast<QComboBox*>(m_places->cellWidget(row, 0));
        const auto* shift = qobject_cast<QComboBox*>(m_places->cellWidget(row, 1));
        const auto* position = qobject_cast<QSpinBox*>(m_places->cellWidget(row, 2));
        if (subject->currentIndex() < 0 || shift->currentIndex() < 0)
            continue;
        const generation::AvoidedSlot slot{subject->currentData().toInt(), shift->currentText().toStdString(),
                                           position->value()};
        if (std::find(shown.lugares.begin(), shown.lugares.end(), slot) == shown.lugares.end())
            shown.lugares.push_back(slot);
    }
    return shown;
}

generation::CostWeights SchoolRulesDialog::weights() const {
    generation::CostWeights weights = m_weights;
    for (int row = 0; row < m_rules->rowCount(); ++row)
        weightOf(weights, generation::kRuleOrder[static_cast<std::size_t>(row)]) =
            qobject_cast<QSpinBox*>(m_rules->cellWidget(row, WeightColumn))->value();
    return weights;
}

bool SchoolRulesDialog::save() {
    const rules::Outcome saved = rules::SchoolRules::save(m_database, rules(), weights());
    if (!saved) {
        m_dialogs.warning(saved.message);
        return false;
    }
    m_dialogs.success(rules::Messages::saved());
    return true;
}

} // namespace app
