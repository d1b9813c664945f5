/*
 * Rebuilds, from the master box, the formula, its calls, the boxes paired with those calls by
 * index, the comparisons above each call and the check findings. While simulating, it also
 * rebuilds the simulation from the marks. Marks are kept by condition key, and every change of
 * marks or mode runs the simulation again.
 */
#include "treelogic.h"

#include <ctliif/ctliif.h>
#include <ctliif/walk.h>

namespace brelok {

void TreeLogic::refresh(morvane::CtlIif* master, const formula::TextParams& params,
                        const formula::CheckOptions& options)
{
    if (!master) {
        clear();
        return;
    }
    m_formula = master->toFormula();
    m_quote = params.quoteChar();
    m_calls = formula::listCalls(m_formula);
    // The boxes of the calls in visiting order, as listCalls() lists the calls; a formula's
    // own box is no call.
    m_nodes.clear();
    m_index.clear();
    // Skipping formula boxes keeps m_nodes[i] as the box of m_calls[i], so the index from
    // indexOf() serves as a call index.
    morvane::visitSubtree(master, [this](morvane::CtlIif* node) {
        if (node->isFormulaBox())
            return;
        m_index.insert(node, int(m_nodes.size()));
        m_nodes.emplace_back(node);
    });
    // The comparisons above each call, which the checks and each simulation use.
    m_compared = formula::comparedAbove(m_calls, m_quote);
    // The checks read m_compared, so the comparisons must be computed first.
    m_findings = formula::check(m_calls, m_compared, params, options);
    // Marks survive a refresh because they are keyed by condition, so the new simulation uses the
    // ones already set.
    simulate();
}

void TreeLogic::clear()
{
    m_formula = {};
    m_calls.clear();
    m_compared.clear();
    m_nodes.clear();
    m_index.clear();
    m_findings.clear();
    m_simulation = {};
}

int TreeLogic::indexOf(const morvane::CtlIif* node) const
{
    return m_index.value(node, -1);
}

void TreeLogic::setSimulating(bool on)
{
    m_simulating = on;
    // Switching the mode either way drops every mark, so each run starts with none set.
    m_marks.clear();
    simulate();
}

formula::Mark TreeLogic::markOf(int call) const
{
    // An index outside the simulation's calls gives Unknown.
    if (call < 0 || size_t(call) >= m_simulation.calls.size())
        return formula::Mark::Unknown;
    return m_simulation.calls[size_t(call)].mark;
}

formula::Mark TreeLogic::setMarkOf(int call) const
{
    if (call < 0 || size_t(call) >= m_calls.size())
        return formula::Mark::Unknown;
    // Calls whose conditions give the same key share one mark.
    return m_marks.value(formula::conditionKey(m_calls[size_t(call)].call->condition.text),
                         formula::Mark::Unknown);
}

void TreeLogic::setMark(int call, formula::Mark mark)
{
    if (call < 0 || size_t(call) >= m_calls.size())
        return;
    m_marks.insert(formula::conditionKey(m_calls[size_t(call)].call->condition.text), mark);
    simulate();
}

void TreeLogic::simulate()
{
    // With simulation off or no calls, the simulation is reset to its default rather than
    // computed.
    m_simulation = m_simulating && !m_calls.empty()
                       ? formula::simulate(m_calls, m_compared, m_marks, m_quote)
                       : formula::Simulation{};
}

QString TreeLogic::simulationStatus() const
{
    // A result call of 0 or more means the marks lead to a single result. Otherwise the count of
    // possible values is shown.
    if (m_simulation.resultCall >= 0)
        return QStringLiteral("Résultat : ") + formula::resultText(m_calls, m_simulation);
    return QStringLiteral("%1 valeurs possibles").arg(m_simulation.possible);
}

} // namespace brelok
