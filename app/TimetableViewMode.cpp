#include "app/TimetableViewMode.hpp"

#include <QAction>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "db/TimetableStore.hpp"
#include "views/TimetableEditController.hpp"
#include "views/TimetableViewPage.hpp"

namespace reports {

TimetableViewMode::TimetableViewMode(registries::AppContext& context, QMainWindow& window, QTabWidget& topTabs,
                                     TimetableViewPage& page, QList<QAction*> reducedMenu)
    : QObject(&page)
    , m_context(context)
    , m_window(window)
    , m_topTabs(topTabs)
    , m_page(page)
    , m_reducedMenu(std::move(reducedMenu)) {
    connect(&m_topTabs, &QTabWidget::currentChanged, this, &TimetableViewMode::changeTab);
    m_page.setFocusPolicy(Qt::StrongFocus);
}

TimetableViewMode::~TimetableViewMode() = default;

void TimetableViewMode::close() {
    if (!m_showing)
        return;
    {
        const QSignalBlocker quiet(m_topTabs);
        m_topTabs.setCurrentIndex(0);
    }
    leave();
}

void TimetableViewMode::refresh() {
    if (!m_showing)
        return;
    try {
        build(m_view);
    } catch (const db::DbError& error) {
        m_context.dialogs.warning(error.userText());
    }
}

void TimetableViewMode::setRegistryEditing(bool editing) {
    if (m_showing)
        m_topTabs.setTabVisible(m_topTabs.indexOf(&m_page), !editing);
}

void TimetableViewMode::build(View view) {
    const QString period = m_context.periodSelection.period();
    const QString year = m_context.periodSelection.year();
    db::TimetableStore store(m_context.database.connection());
    m_view = view;
    m_editing.reset();
    if (view == View::Rooms) {
        m_page.showBlocks(ViewBlockBuilder::ofReport(store.reportRows(db::ReportTable::Rooms, period, year)));
    } else if (view == View::Complete) {
        m_page.showBlocks(ViewBlockBuilder::complete(store.view(period, year)));
        if (m_editable)
            m_editing = TimetableEditController::open(m_context, m_page, period.toInt(), year.toInt());
    } else {
        m_page.showBlocks(ViewBlockBuilder::individual(store.view(period, year)));
    }
}

void TimetableViewMode::showComplete() {
    show(View::Complete);
}

void TimetableViewMode::showIndividual() {
    show(View::Individual);
}

void TimetableViewMode::showRooms() {
    show(View::Rooms);
}

void TimetableViewMode::show(View view) {
    const QString period = m_context.periodSelection.period();
    const QString year = m_context.periodSelection.year();
    db::TimetableStore store(m_context.database.connection());
    try {
        // Registered classes alone would give an empty page: what counts is a timetable generated for this period.
        const bool generated =
            view == View::Individual ? store.hasTeacherRows(period, year) : store.hasClassRows(period, year);
        if (!generated) {
            m_context.dialogs.warning(nothingGeneratedMessage());
            return;
        }
        if (view == View::Rooms && !store.hasRoomRows(period, year)) {
            m_context.dialogs.warning(noRoomsMessage());
            return;
        }
        enter();
        build(view);
    } catch (const db::DbError& error) {
        // The window was hidden behind the wait window: it comes back as it was before the command.
        if (m_showing)
            leave();
        m_context.showWait(false);
        m_window.show();
        m_context.dialogs.warning(error.userText());
        return;
    }
    // Without a window manager (or before it acts) maximising alone leaves the size as it was.
    if (const QScreen* screen = m_window.screen())
        m_window.setGeometry(screen->availableGeometry());
    m_window.showMaximized();
    m_context.showWait(false);

    const int tab = m_topTabs.indexOf(&m_page);
    m_topTabs.setTabText(tab, view == View::Complete     ? completeCaption()
                              : view == View::Individual ? individualCaption()
                                                         : roomsCaption());
    m_topTabs.setTabVisible(tab, true);
    if (!m_topTabs.tabBar()->tabButton(tab, QTabBar::RightSide)) {
        auto* closeButton = new QToolButton;
        closeButton->setObjectName(QStringLiteral("closeViewTabButton"));
        closeButton->setText(QStringLiteral("✕"));
        closeButton->setAutoRaise(true);
        closeButton->setToolTip(QStringLiteral("Fechar visualização"));
        closeButton->setFocusPolicy(Qt::NoFocus);
        connect(closeButton, &QToolButton::clicked, this, &TimetableViewMode::close);
        m_topTabs.tabBar()->setTabButton(tab, QTabBar::RightSide, closeButton);
    }
    {
        const QSignalBlocker quiet(m_topTabs); // selecting the view is no change away from it
        m_topTabs.setCurrentIndex(tab);
    }
    m_page.setFocus();
}

void TimetableViewMode::reduceMenu() {
    for (QAction* action : m_reducedMenu) {
        if (action->isVisible() && !m_hiddenByView.contains(action))
            m_hiddenByView.append(action);
        action->setVisible(false);
    }
}

void TimetableViewMode::restoreMenu() {
    for (QAction* action : std::as_const(m_hiddenByView))
        action->setVisible(true);
    m_hiddenByView.clear();
}

void TimetableViewMode::enter() {
    reduceMenu();
    if (!m_showing) {
        m_normalSize = m_window.size();
        m_normalMinimum = m_window.minimumSize();
    }
    m_showing = true;
    emit showingChanged(true);
    m_window.setMinimumSize(0, 0);
    m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_context.showWait(true);
    m_window.hide();
}

void TimetableViewMode::leave() {
    m_showing = false;
    m_editing.reset();
    restoreMenu();
    if (m_window.isVisible())
        m_window.showNormal();
    else
        m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    m_window.setMinimumSize(m_normalMinimum);
    m_window.resize(m_normalSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_window.move(screen->availableGeometry().center() - m_window.rect().center());
    m_topTabs.setTabVisible(m_topTabs.indexOf(&m_page), false);
    emit showingChanged(false);
}

void TimetableViewMode::changeTab(int index) {
    if (!m_showing)
        return;
    if (m_topTabs.widget(index) == &m_page)
        reduceMenu();
    else
        restoreMenu();
}

} // namespace reports
