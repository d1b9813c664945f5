/*
 * A dock panel that lists the checks' findings in a three-column tree widget (level, part, text)
 * and turns a click on a row back into the call and part it names. showFindings rebuilds the rows
 * only when the findings or their levels differ from those last shown, and keeps both in members
 * for that comparison. Each row stores its call index and its part as item data on column 0, and
 * choose reads them back to emit findingChosen.
 */
#include "checkspanel.h"

#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

namespace brelok {

namespace {
// Two distinct roles, so the call index and the part can both sit on column 0 of the same item.
constexpr int kCallRole = Qt::UserRole;
constexpr int kPartRole = Qt::UserRole + 1;
} // namespace

ChecksPanel::ChecksPanel(QWidget* parent)
    : QDockWidget(QStringLiteral("Vérifications"), parent), m_list(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("dockVerifications"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable);
    m_list->setObjectName(QStringLiteral("lstVerifications"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels(
        {QStringLiteral("Niveau"), QStringLiteral("Partie"), QStringLiteral("Vérification")});
    m_list->header()->setStretchLastSection(true);
    m_list->setWordWrap(false);
    setWidget(m_list);
    // Clicks and activation both go through choose, so activating a row from the keyboard also
    // asks for the box.
    connect(m_list, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { choose(item); });
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { choose(item); });
}

// Call, and any value the switch does not name, falls through to the generic label "Contrôle".
QString ChecksPanel::partName(formula::Finding::Part part)
{
    switch (part) {
    case formula::Finding::Part::Condition:
        return QStringLiteral("Condition");
    case formula::Finding::Part::IfTrue:
        return QStringLiteral("Valeur si vrai");
    case formula::Finding::Part::IfFalse:
        return QStringLiteral("Valeur si faux");
    case formula::Finding::Part::Call:
        break;
    }
    return QStringLiteral("Contrôle");
}

void ChecksPanel::showFindings(const std::vector<formula::Finding>& findings,
                               const std::vector<int>& levels)
{
    // Asked again after every change, a selection of a box included: the row clicked is
    // still being handled then.
    std::vector<int> shownLevels;
    // levels is indexed by each finding's call, so it must have an entry for every call that a
    // finding names.
    for (const formula::Finding& f : findings)
        shownLevels.push_back(levels[size_t(f.call)]);
    // Levels are part of the test, so a box that moved to another level still refreshes its Niveau
    // cell even when the findings are equal.
    if (findings == m_findings && shownLevels == m_levels)
        return;
    m_findings = findings;
    m_levels = shownLevels;
    // Clearing deletes the old items and loses the current row, which is why the early return
    // above matters.
    m_list->clear();
    const QIcon sign = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QList<QTreeWidgetItem*> rows;
    for (const formula::Finding& f : findings) {
        auto* row = new QTreeWidgetItem(
            {QString::number(levels[size_t(f.call)]), partName(f.part), f.text});
        row->setIcon(2, sign);
        row->setToolTip(2, f.text);
        row->setData(0, kCallRole, f.call);
        row->setData(0, kPartRole, int(f.part));
        rows << row;
    }
    m_list->addTopLevelItems(rows);
    // With three findings the title reads "Vérifications (3)"; with none it is the bare title.
    setWindowTitle(findings.empty() ? QStringLiteral("Vérifications")
                                    : QStringLiteral("Vérifications (%1)").arg(findings.size()));
}

void ChecksPanel::choose(QTreeWidgetItem* item)
{
    // The part comes back from the int stored on the row and is cast to the enum.
    if (item)
        Q_EMIT findingChosen(item->data(0, kCallRole).toInt(),
                             formula::Finding::Part(item->data(0, kPartRole).toInt()));
}

} // namespace brelok
