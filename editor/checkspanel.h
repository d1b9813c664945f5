#pragma once

#include <formula/checks.h>

#include <QDockWidget>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace brelok {

// The panel "Vérifications": one row per finding of the checks, with the level and the
// part of the box it concerns. Clicking a row asks for that box.
class ChecksPanel : public QDockWidget
{
    Q_OBJECT

public:
    explicit ChecksPanel(QWidget* parent = nullptr);

    // `levels` gives each call's level, in the order of the findings' calls. The same
    // findings leave the rows, and the row the user is on, as they are.
    void showFindings(const std::vector<formula::Finding>& findings,
                      const std::vector<int>& levels);
    QTreeWidget* list() const { return m_list; }
    static QString partName(formula::Finding::Part part);

Q_SIGNALS:
    void findingChosen(int call, formula::Finding::Part part);

private:
    void choose(QTreeWidgetItem* item);

    QTreeWidget* m_list;
    std::vector<formula::Finding> m_findings;
    std::vector<int> m_levels;
};

} // namespace brelok
