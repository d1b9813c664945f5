// Text with calls in it: a part that holds calls among other text (or a condition that
// holds calls) keeps its pieces, each call shown by a child box below the part.
#include "ctliif/ctliif.h"
#include "ctliif/partlabel.h"
#include "ctliif/reading_boxes.h"

#include <formula/call.h>
#include <formula/reader.h>
#include <parenthesis/error.h>
#include <platform/services.h>

namespace morvane {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
} // namespace

std::vector<CtlIif::Piece>& CtlIif::pieces(qint32 part)
{
    partLabel(part); // an unknown part is the caller's error
    return m_pieces[size_t(part - 1)];
}

const std::vector<CtlIif::Piece>& CtlIif::pieces(qint32 part) const
{
    partLabel(part);
    return m_pieces[size_t(part - 1)];
}

std::vector<CtlIif*> CtlIif::children() const
{
    std::vector<CtlIif*> out;
    forEachChild([&out](CtlIif* child) { out.push_back(child); });
    return out;
}

bool CtlIif::hasChildren() const
{
    bool any = false;
    forEachChild([&any](CtlIif*) { any = true; });
    return any;
}

bool CtlIif::partHoldsCalls(qint32 part) const
{
    if (part == ESelectedPartVrai && m_extVrai)
        return true;
    if (part == ESelectedPartFaux && m_extFaux)
        return true;
    for (const Piece& piece : pieces(part))
        if (piece.kind == Piece::Kind::Call)
            return true;
    return false;
}

// The pieces of a value read as text with calls in it: its calls get their boxes as the
// build reaches them.
void CtlIif::fillPieces(ESelectedPart part, const formula::Value& value)
{
    std::vector<Piece>& list = pieces(part);
    list.clear();
    if (value.kind != formula::Value::Kind::Mixed)
        return;
    for (const formula::Value& piece : value.pieces) {
        const Piece::Kind kind = piece.kind == formula::Value::Kind::Call ? Piece::Kind::Call
                                 : piece.isError()                        ? Piece::Kind::Error
                                                                          : Piece::Kind::Text;
        list.push_back({kind, piece.text, nullptr});
    }
}

// The text a part takes when its call is deleted.
QString CtlIif::placeholder(qint32 part) const
{
    if (m_formulaBox)
        return QStringLiteral("Valeur");
    static const QString texts[] = {QStringLiteral("Condition"), QStringLiteral("Valeur si vrai"),
                                    QStringLiteral("Valeur si faux")};
    return texts[qBound(1, part, 3) - 1];
}

// Lets go of a box standing in text, whose subtree is gone, and tells the host; its call's
// text stays in the part. A part left with no call is plain text again.
void CtlIif::detachPieceChild(CtlIif* child)
{
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part) {
        std::vector<Piece>& list = pieces(part);
        for (size_t i = 0; i < list.size(); ++i) {
            Piece& piece = list[i];
            if (piece.kind != Piece::Kind::Call || piece.child != child)
                continue;
            if (child)
                piece.text = child->Texte();
            setPieceChild(ESelectedPart(part), i, nullptr);
            piece.kind = Piece::Kind::Text;
            raiseControlRemoved(false);
            if (!partHoldsCalls(part))
                list.clear();
            return;
        }
    }
}

// Where the lines to a part's boxes start: below the value for a value, below the middle of
// the box for the condition and the formula's own box.
PointAncr CtlIif::exitPoint(ESelectedPart part) const
{
    if (part == ESelectedPartVrai || part == ESelectedPartFaux)
        return RefPointAncr(part);
    return {Left() + Width() / 2, Top() + Height()};
}

// Removes the boxes of every call a part shows; the part keeps its text.
void CtlIif::removeCalls(ESelectedPart part)
{
    if (part != ESelectedPartCond) {
        if (CtlIif* child = part == ESelectedPartVrai ? m_extVrai : m_extFaux) {
            child->RemoveAll();
            detachChild(part);
        }
    }
    std::vector<QPointer<CtlIif>> boxes;
    for (const Piece& piece : pieces(part))
        if (piece.child)
            boxes.emplace_back(piece.child);
    for (const QPointer<CtlIif>& box : boxes) {
        if (!box)
            continue;
        box->RemoveAll();
        detachPieceChild(box);
    }
    pieces(part).clear();
}

// Deleting a call that stands in text: its text gives way to the part's placeholder, the
// text around it stays, and the part is read again.
void CtlIif::removePieceChild(CtlIif* child)
{
    const ESelectedPart part = child->ParentPart();
    QString text;
    for (const Piece& piece : pieces(part))
        text += piece.child == child ? placeholder(part)
                : piece.child        ? piece.child->Texte()
                                     : piece.text;
    rebuildPart(part, text);
    const QString written = MasterCtl()->ReconsTexte();
    raiseTextChanged(written);
    EffaceLignes();
    MasterCtl()->Arrange();
    MasterCtl()->DeselectAll();
    raiseAreaChange();
    DefaultStatus();
}

// Shows a part's new text, read completely: plain text, a value that is one call, or text
// with calls in it, each with its box. What the part showed before goes. A call that cannot
// be read keeps its text, greyed, after its message. False when the text gave no tree on the
// formula's own box, which then keeps what it showed.
bool CtlIif::rebuildPart(ESelectedPart part, const QString& text, bool alreadyTold)
{
    if (m_formulaBox)
        return rebuildFormula(text, alreadyTold);
    removeCalls(part);
    setCaption(part, text);
    const bool isValue = part != ESelectedPartCond;
    if (isValue)
        setPartType(part, ETpValString);
    BoxQuestions questions(services());
    const formula::Reading reading = formula::read(
        text, textParams(), questions, formula::Role::Nested, formula::Grammar::Complete);
    if (!reading.hasTree()) {
        // No call in it is plain text; a call that cannot be read is kept as typed.
        const bool noCall =
            !reading.refusal || reading.refusal->kind == formula::Diagnosis::Kind::Failed;
        if (!noCall) {
            if (!alreadyTold)
                tell(*reading.refusal);
            if (isValue)
                setPartType(part, ETpValErr);
        }
        return true;
    }
    const formula::Value& value = reading.formula;
    std::vector<BuildItem> items;
    if (value.kind == formula::Value::Kind::Call && isValue) {
        items.push_back({this, value.call.get(), part, 0, nullptr});
    } else if (value.kind == formula::Value::Kind::Call) {
        // A condition's lone call stands in its text all the same.
        pieces(part).push_back({Piece::Kind::Call, text, nullptr});
        items.push_back({this, value.call.get(), part, 1, nullptr});
    } else {
        fillPieces(part, value);
        if (isValue)
            items.push_back({this, nullptr, part, 0, &value});
        int rank = 0;
        for (const formula::Value& piece : value.pieces)
            if (piece.kind == formula::Value::Kind::Call)
                items.push_back({this, piece.call.get(), part, ++rank, nullptr});
    }
    buildCalls(std::move(items), reading);
    if (const std::optional<formula::Diagnosis> box = reading.oneBox(); box && !alreadyTold)
        tell(*box);
    return true;
}

// The formula's own box given a new text: the text is read as a whole formula and the
// tree built again from it, the top box becoming a call's when it holds one call only.
bool CtlIif::rebuildFormula(const QString& text, bool alreadyTold)
{
    BoxQuestions questions(services());
    const formula::Reading reading = formula::read(
        text, textParams(), questions, formula::Role::Nested, formula::Grammar::Complete);
    if (!reading.hasTree()) {
        if (reading.refusal)
            tell(*reading.refusal);
        return false;
    }
    RemoveAll(true);
    m_formulaBox = false;
    m_avant.clear();
    m_suite.clear();
    for (std::vector<Piece>& list : m_pieces)
        list.clear();
    partLabel(ESelectedPartVrai)->setVisible(true);
    partLabel(ESelectedPartFaux)->setVisible(true);
    m_typeVrai = m_typeFaux = ETpValVide;
    setTitre(QStringLiteral("Principal"));
    build(reading);
    if (const std::optional<formula::Diagnosis> box = reading.oneBox(); box && !alreadyTold)
        tell(*box);
    return true;
}

} // namespace morvane
