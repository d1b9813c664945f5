// What the tree decides: the path to each box and value, trying values out, and the
// checks of its logic, shown over the tree, in the status bar and in their panel.
#include "frmiif.h"

#include "checkspanel.h"
#include "findbar.h"
#include "help/helpfile.h"
#include "logicoverlay.h"
#include "panehighlighter.h"
#include "settings/baspublics.h"
#include "ui/helpviewer.h"

#include <ctliif/ctliif.h>
#include <platform/picture_box.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QAction>
#include <QActionGroup>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QToolTip>

namespace brelok {

namespace {
QString markName(formula::Mark mark)
{
    switch (mark) {
    case formula::Mark::True:
        return QStringLiteral("Vraie");
    case formula::Mark::False:
        return QStringLiteral("Fausse");
    case formula::Mark::Unknown:
        break;
    }
    return QStringLiteral("Inconnue");
}

// Where an event of a box happens: the area under its mouse position.
int areaOf(const morvane::CtlIif* node, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Enter:
        return node->areaAt(static_cast<QEnterEvent*>(event)->position().toPoint());
    case QEvent::ToolTip:
        return node->areaAt(static_cast<QHelpEvent*>(event)->pos());
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return node->areaAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    default:
        return morvane::CtlIif::kBodyArea;
    }
}
} // namespace

// The find bar and the checks panel are made the first time they are wanted: most sessions
// never open them, and a window that shows sooner is one the user starts with sooner.
FindBar* frmIif::findBar()
{
    if (m_findBar)
        return m_findBar;
    m_findBar = new FindBar(m_picContain);
    m_findBar->hide();
    connect(m_findBar, &FindBar::textChanged, this, [this](const QString& text) {
        m_find.search(m_logic.calls(), text);
        goToMatch();
    });
    connect(m_findBar, &FindBar::step, this, [this](bool forward) {
        m_find.step(forward);
        goToMatch();
    });
    connect(m_findBar, &FindBar::closed, this, &frmIif::closeFind);
    return m_findBar;
}

ChecksPanel* frmIif::checksPanel()
{
    if (m_checks)
        return m_checks;
    m_checks = new ChecksPanel(this);
    m_checks->hide();
    setHelpContext(m_checks, kHelpChecks);
    connect(m_checks, &ChecksPanel::findingChosen, this, &frmIif::onFindingChosen);
    // Closed from its own title bar, or floated out of the window and back.
    connect(m_checks, &QDockWidget::visibilityChanged, this, [this] {
        button(QStringLiteral("Verifications"))->setChecked(!m_checks->isHidden());
        relayout();
    });
    connect(m_checks, &QDockWidget::topLevelChanged, this, [this] { relayout(); });
    showFindings();
    return m_checks;
}

void frmIif::showFindings()
{
    if (!m_checks)
        return;
    std::vector<int> levels;
    levels.reserve(m_logic.calls().size());
    for (const formula::CallPlace& place : m_logic.calls())
        levels.push_back(place.level);
    m_checks->showFindings(m_logic.findings(), levels);
}

void frmIif::buildLogic()
{
    m_overlay = new LogicOverlay(m_logic, m_find, m_picIntern);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, &frmIif::openFind);

    m_simulationPanel = new QLabel(m_staIif);
    m_simulationPanel->setObjectName(QStringLiteral("staIifSimulation"));
    m_staIif->addPermanentWidget(m_simulationPanel);
    m_simulationPanel->hide();

    // F5 tries values out, as a run; F7 shows the checks, as a spelling check.
    const std::pair<QString, QKeySequence> toggles[] = {
        {QStringLiteral("Simulation"), QKeySequence(Qt::Key_F5)},
        {QStringLiteral("Verifications"), QKeySequence(Qt::Key_F7)}};
    for (const auto& [key, shortcut] : toggles) {
        QAction* action = button(key);
        action->setCheckable(true);
        action->setShortcut(shortcut);
        action->setToolTip(action->toolTip() + QStringLiteral(" (") +
                           shortcut.toString(QKeySequence::NativeText) + u')');
    }
}

// Read again from the boxes after every change; while a tree is being built from text it
// is read once it stands.
void frmIif::refreshLogic()
{
    if (m_building)
        return;
    // The tree's own parameters: new ones apply from the next tree on.
    const formula::TextParams params = paneParams();
    m_logic.refresh(m_master, params, {m_settings.niveauxMax});
    m_highlighter->refresh(); // the tree's parameters, or the next tree's
    if (m_findBar && m_findBar->isVisible()) {
        m_find.search(m_logic.calls(), m_findBar->field()->text());
        m_findBar->setStatus(m_find.status());
    }
    showFindings();
    m_simulationPanel->setText(m_logic.simulating() && m_master ? m_logic.simulationStatus()
                                                                : QString());
    fitPathPanel();
    m_overlay->update();
    readLinks();
    scheduleRecord();
}

// A box tells the window where the mouse is over it: its title, a part or its body.
void frmIif::watchNode(morvane::CtlIif* node)
{
    node->installEventFilter(this);
}

bool frmIif::handleLogicEvent(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Enter && type != QEvent::Leave && type != QEvent::MouseMove &&
        type != QEvent::ToolTip && type != QEvent::FocusIn && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
    auto* node = qobject_cast<morvane::CtlIif*>(watched);
    if (!node || m_logic.indexOf(node) < 0)
        return false;
    const int call = m_logic.indexOf(node);
    const int area = areaOf(node, event);

    // A box reached with the keys comes into view; one clicked is in view already, and the
    // focus coming back from a menu or another window moves nothing.
    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::OtherFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason)
            ensureNodeVisible(node);
        return false;
    }
    // A part under the mouse shows its own text in the pane; elsewhere on the box, the call's.
    if (type == QEvent::MouseMove || type == QEvent::Enter) {
        const int part = qMax(0, area);
        if (m_hoverCall != call || m_hoverPart != part)
            linkHover(node, part);
    }
    if (type == QEvent::Enter || type == QEvent::Leave) {
        // The first panel shows the path while the mouse is over the box.
        if (type == QEvent::Enter) {
            showPath(QStringLiteral("Chemin : ") + node->conditionPath());
        } else {
            linkHover(nullptr, 0);
            showPath({});
        }
        return false;
    }
    if (type == QEvent::MouseMove || area == morvane::CtlIif::kBodyArea)
        return false;
    if (type == QEvent::ToolTip)
        return showPathToolTip(node, area, event);

    // A click may have selected the box: shown once the box has handled it.
    if (type == QEvent::MouseButtonRelease)
        QMetaObject::invokeMethod(this, &frmIif::showLinks, Qt::QueuedConnection);
    // While trying values out, a click on a condition changes its mark instead of editing it.
    if (!m_logic.simulating() || area != morvane::ESelectedPartCond)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
        setMark(call, formula::nextMark(m_logic.setMarkOf(call)));
    else if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::RightButton)
        showMarkMenu(call, mouse->globalPosition().toPoint());
    return true;
}

// The path in the first panel, or the first parameter again when `path` is empty.
void frmIif::showPath(const QString& path)
{
    QLabel* panel = m_panels[0];
    m_path = path;
    if (!path.isEmpty()) {
        if (m_pathPanelWidth < 0)
            m_pathPanelWidth = panel->minimumWidth();
        fitPathPanel();
    } else if (m_pathPanelWidth >= 0) {
        panel->setMinimumWidth(m_pathPanelWidth);
        m_pathPanelWidth = -1;
        panel->setText(m_settings.panelTexts().value(0));
    }
}

// The panel widens for the path into the room the other panels leave: each one shown keeps
// its whole text, and the path is cut instead; the box's tooltip has it whole. Fitted again
// when a message beside it changes.
void frmIif::fitPathPanel()
{
    if (m_path.isEmpty())
        return;
    QLabel* panel = m_panels[0];
    int needed = 0;
    int shown = 0;
    int end = panel->geometry().right() + 1; // where the last panel ends
    for (QWidget* item : m_staIif->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (item == panel || item->isHidden())
            continue;
        needed += qMax(item->minimumWidth(), item->sizeHint().width());
        ++shown;
        end = qMax(end, item->geometry().right() + 1);
    }
    const int gap = qMax(0, m_panels[1]->x() - panel->geometry().right() - 1);
    const int room = end - panel->x() - needed - shown * gap;
    const int wanted = panel->fontMetrics().horizontalAdvance(m_path) + 8;
    panel->setMinimumWidth(qBound(m_pathPanelWidth, wanted, qMax(m_pathPanelWidth, room)));
    panel->setText(
        panel->fontMetrics().elidedText(m_path, Qt::ElideRight, panel->minimumWidth() - 8));
}

// A box's title and condition tell the path to the box; a value tells the path to itself.
bool frmIif::showPathToolTip(morvane::CtlIif* node, int part, QEvent* event)
{
    const auto* help = static_cast<QHelpEvent*>(event);
    const bool holdsCall = (part == morvane::ESelectedPartVrai && node->extVrai()) ||
                           (part == morvane::ESelectedPartFaux && node->extFaux());
    // A formula's own box is no call: it has no path of its own.
    if (node->isFormulaBox())
        return false;
    QStringList lines;
    if (part == morvane::CtlIif::kTitleArea)
        lines << node->titleToolTip();
    else if (node->isElided(part))
        lines << morvane::ElidedText::toolTip(node->Caption(part));
    if (part <= morvane::ESelectedPartCond || holdsCall)
        lines << QStringLiteral("Chemin : ") + node->conditionPath();
    else
        lines << QStringLiteral("Résultat quand : ") +
                     node->conditionPath(morvane::ESelectedPart(part));
    // It goes once the mouse leaves what it tells of.
    QToolTip::showText(help->globalPos(),
                       Qt::convertFromPlainText(lines.join(u'\n'), Qt::WhiteSpaceNormal),
                       m_picIntern, node->areaRect(part).translated(node->pos()));
    return true;
}

// The same choice as the clicks, for the condition right-clicked. Shown without waiting,
// as the boxes' own menus are.
void frmIif::showMarkMenu(int call, QPoint globalPos)
{
    if (!m_markMenu) {
        m_markMenu = new QMenu(this);
        m_markMenu->setObjectName(QStringLiteral("mnuSimulation"));
        auto* group = new QActionGroup(m_markMenu);
        for (const formula::Mark mark :
             {formula::Mark::Unknown, formula::Mark::True, formula::Mark::False}) {
            QAction* action = m_markMenu->addAction(markName(mark));
            action->setObjectName(QStringLiteral("mnuSimulation") + markName(mark));
            action->setCheckable(true);
            action->setData(int(mark));
            group->addAction(action);
            connect(action, &QAction::triggered, this,
                    [this, mark] { setMark(m_markMenuCall, mark); });
        }
    }
    m_markMenuCall = call;
    for (QAction* action : m_markMenu->actions())
        action->setChecked(action->data().toInt() == int(m_logic.markOf(call)));
    m_markMenu->popup(globalPos);
}

void frmIif::setMark(int call, formula::Mark mark)
{
    m_logic.setMark(call, mark);
    m_simulationPanel->setText(m_logic.simulationStatus());
    fitPathPanel();
    m_overlay->update();
}

void frmIif::commandSimulation()
{
    const bool on = button(QStringLiteral("Simulation"))->isChecked();
    m_logic.setSimulating(on);
    // The result takes the place of the count while values are tried out.
    m_simulationPanel->setVisible(on);
    m_panels[4]->setVisible(!on);
    refreshLogic();
}

void frmIif::commandVerifications()
{
    checksPanel()->setVisible(button(QStringLiteral("Verifications"))->isChecked());
    relayout();
}

// A row of the panel selects its box, brings it into view and shows its call in the pane, as
// a click on the box does.
void frmIif::onFindingChosen(int call, formula::Finding::Part)
{
    if (call < 0 || size_t(call) >= m_logic.nodes().size() || !m_master)
        return;
    morvane::CtlIif* node = m_logic.nodes()[size_t(call)];
    if (!node)
        return;
    if (node->selectBox())
        ensureNodeVisible(node);
    showLinks();
}

// Ctrl+F: the find bar over the tree, its text ready to be typed over.
void frmIif::openFind()
{
    findBar();
    placeFindBar();
    m_findBar->show();
    m_findBar->raise();
    m_findBar->field()->setFocus(Qt::ShortcutFocusReason);
    m_findBar->field()->selectAll();
    m_find.search(m_logic.calls(), m_findBar->field()->text());
    m_findBar->setStatus(m_find.status());
    m_overlay->update();
}

void frmIif::closeFind()
{
    if (m_findBar)
        m_findBar->hide();
    m_find.clear();
    m_overlay->update();
    if (m_master)
        m_master->setFocus(Qt::OtherFocusReason);
}

// The match the user is on: its box selected and brought into view, the typing left in
// the bar.
void frmIif::goToMatch()
{
    findBar()->setStatus(m_find.status());
    if (m_find.current() >= 0) {
        const TreeFind::Match match = m_find.matches()[size_t(m_find.current())];
        if (size_t(match.call) < m_logic.nodes().size())
            if (morvane::CtlIif* node = m_logic.nodes()[size_t(match.call)];
                node && node->selectBox())
                ensureNodeVisible(node);
        m_findBar->field()->setFocus(Qt::OtherFocusReason);
    }
    m_overlay->update();
}

// At the top right of the tree area, clear of the scroll bar.
void frmIif::placeFindBar()
{
    if (!m_findBar)
        return;
    const int width = qMin(360, m_picContain->width() - 24);
    const int height = m_findBar->sizeHint().height();
    m_findBar->setGeometry(m_picContain->width() - width - 20, 4, width, height);
}

void frmIif::ensureNodeVisible(morvane::CtlIif* node)
{
    node->reveal(); // a box inside a collapsed branch is shown first
    constexpr int kMargin = 300;
    const QRect view(m_scrHIif->value(), m_scrVIif->value(),
                     platform::toTwips(m_picContain->width()),
                     platform::toTwips(m_picContain->height()));
    const QRect box(viewPoint(QPoint(node->Left(), node->Top())),
                    QSize(viewTwips(node->Width()), viewTwips(node->Height())));
    if (box.left() < view.left() || box.right() > view.right())
        m_scrHIif->setValue(box.left() - kMargin);
    if (box.top() < view.top() || box.bottom() > view.bottom())
        m_scrVIif->setValue(box.top() - kMargin);
}

} // namespace brelok
