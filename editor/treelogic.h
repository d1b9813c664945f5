#pragma once

#include <formula/calllist.h>
#include <formula/checks.h>
#include <formula/textparams.h>
#include <formula/whatif.h>

#include <QHash>
#include <QPointer>
#include <vector>

namespace morvane {
class CtlIif;
}

namespace brelok {

// What the tree on screen decides, kept beside it: its formula value, the checks of its
// logic and, while values are tried out, the simulation. Read again from the boxes after
// every change; the boxes come in the same visiting order as the calls.
class TreeLogic
{
public:
    void refresh(morvane::CtlIif* master, const formula::TextParams& params,
                 const formula::CheckOptions& options);
    void clear();

    const std::vector<QPointer<morvane::CtlIif>>& nodes() const { return m_nodes; }
    int indexOf(const morvane::CtlIif* node) const;
    const std::vector<formula::CallPlace>& calls() const { return m_calls; }
    const std::vector<formula::Finding>& findings() const { return m_findings; }

    // Trying values out: the marks by condition, and what they leave.
    bool simulating() const { return m_simulating; }
    void setSimulating(bool on);
    formula::Mark markOf(int call) const;    // in effect: set, or proved by the path
    formula::Mark setMarkOf(int call) const; // as the user set it for that condition
    void setMark(int call, formula::Mark mark);
    const formula::Simulation& simulation() const { return m_simulation; }
    // What the status bar says of the simulation.
    QString simulationStatus() const;

private:
    void simulate();

    formula::Value m_formula;
    std::vector<formula::CallPlace> m_calls;
    std::vector<formula::Compared> m_compared;
    std::vector<QPointer<morvane::CtlIif>> m_nodes;
    QHash<const morvane::CtlIif*, int> m_index;
    std::vector<formula::Finding> m_findings;
    bool m_simulating = false;
    formula::Marks m_marks;
    formula::Simulation m_simulation;
    QChar m_quote; // of the tree's text
};

} // namespace brelok
