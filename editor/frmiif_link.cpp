// The pane's text and the tree, linked: a box or a part under the mouse, or the selected
// box, shows where it stands in the formula; the caret moved in the formula marks the box
// whose call holds it.
#include "frmiif.h"

#include "logicoverlay.h"
#include "textpane.h"

#include <ctliif/ctliif.h>

namespace brelok {

namespace {
// A position in the text with carriage returns, in the pane's text without them.
int paneOffset(const QString& withCr, qsizetype at)
{
    return int(at - withCr.left(at).count(u'\r'));
}
} // namespace

// After every change: what was linked is forgotten, and read again when it is next needed.
void frmIif::readLinks()
{
    m_linksRead = false;
    m_linkCalls.clear();
    m_linkReading.reset();
    m_hoverCall = -1;
    m_overlay->setLinkedCall(-1);
    showLinks();
}

// The pane's text read again as the tree's formula: its calls, in visiting order, are the
// boxes. A text that does not read as the same number of calls is not linked.
void frmIif::ensureLinks()
{
    if (m_linksRead)
        return;
    m_linksRead = true;
    if (!m_master || m_etat != EtatArbre)
        return;
    m_linkText = withCrLf(m_rtfMain->toPlainText());
    formula::FixedAnswers no(false);
    auto reading = std::make_unique<formula::Reading>(formula::read(
        m_linkText, paneParams(), no, formula::Role::Master,
        m_master->LectureComplete() ? formula::Grammar::Complete : formula::Grammar::Documented));
    if (reading->hasTree()) {
        auto calls = formula::listCalls(reading->formula);
        if (calls.size() == m_logic.nodes().size()) {
            m_linkCalls = std::move(calls);
            m_linkReading = std::move(reading);
        }
    }
}

// The call, or the part, the mouse is over; else the selected box's call.
void frmIif::showLinks()
{
    m_linkMarks.clear();
    int call = m_hoverCall;
    int part = m_hoverPart;
    if (call < 0) {
        part = 0;
        for (size_t i = 0; i < m_logic.nodes().size(); ++i)
            if (m_logic.nodes()[i] && m_logic.nodes()[i]->Selection())
                call = int(i);
    }
    if (call >= 0)
        ensureLinks();
    if (call >= 0 && size_t(call) < m_linkCalls.size()) {
        const formula::Call& c = *m_linkCalls[size_t(call)].call;
        const formula::Value* value = part == 2                ? &c.ifTrue
                                      : part == 3 && c.ifFalse ? &*c.ifFalse
                                                               : nullptr;
        const formula::Span span = part == 1 ? c.condition.span : value ? value->span : c.span;
        QTextEdit::ExtraSelection mark;
        mark.cursor = QTextCursor(m_rtfMain->document());
        mark.cursor.setPosition(paneOffset(m_linkText, span.start));
        mark.cursor.setPosition(paneOffset(m_linkText, span.end), QTextCursor::KeepAnchor);
        mark.format.setBackground(QColor(0xCF, 0xE8, 0xFC));
        m_linkMarks << mark;
    }
    applyPaneMarks();
}

void frmIif::linkHover(morvane::CtlIif* node, int part)
{
    m_hoverCall = node ? m_logic.indexOf(node) : -1;
    m_hoverPart = part;
    showLinks();
}

// Only a caret the user moves in the tree's formula: the text being rewritten after a
// change moves it too.
void frmIif::onPaneCaretMoved()
{
    if (!m_overlay)
        return; // the window is still being built
    const int before = m_overlay->linkedCall();
    int found = -1;
    if (m_etat == EtatArbre && m_rtfMain->hasFocus())
        ensureLinks();
    if (m_etat == EtatArbre && m_rtfMain->hasFocus() && !m_linkCalls.empty()) {
        const int caret = m_rtfMain->textCursor().position();
        for (size_t i = 0; i < m_linkCalls.size(); ++i) {
            const formula::Span span = m_linkCalls[i].call->span;
            if (paneOffset(m_linkText, span.start) <= caret &&
                caret <= paneOffset(m_linkText, span.end) &&
                (found < 0 || m_linkCalls[i].level > m_linkCalls[size_t(found)].level))
                found = int(i);
        }
    }
    if (found == before)
        return;
    m_overlay->setLinkedCall(found);
    if (found >= 0 && size_t(found) < m_logic.nodes().size() && m_logic.nodes()[size_t(found)])
        ensureNodeVisible(m_logic.nodes()[size_t(found)]);
}

morvane::CtlIif* frmIif::caretBox() const
{
    const int call = m_overlay->linkedCall();
    if (call < 0 || size_t(call) >= m_logic.nodes().size())
        return nullptr;
    return m_logic.nodes()[size_t(call)];
}

} // namespace brelok
