/*
 * Stores a text and its quote character, runs Parentheses::AnalyseTexte to fill both collections,
 * and moves between pairs and parentheses through the Ids each object carries.
 */
#include "parenthexte.h"

namespace tavrin {

namespace {
QString quoteLengthMessage()
{
    return QStringLiteral("Le caractère de citation ") +
           QStringLiteral("de texte doit être unique.");
}

std::shared_ptr<Parenthese> requireParenthese(const std::shared_ptr<Parenthese>& par)
{
    if (!par)
        throw Error(Error::kObjectNotSet, QStringLiteral("Aucune parenthèse n'est désignée."));
    return par;
}
} // namespace

Parenthexte::Parenthexte() : m_parentheses(new tavrin::Parentheses), m_paires(new tavrin::Paires) {}

void Parenthexte::InitParenth(const QString& texte)
{
    m_texte = texte;
    m_parentheses->AnalyseTexte(m_texte, *m_paires, m_carCitation);
}

void Parenthexte::InitParenth(const QString& texte, const QVariant& carCitation)
{
    m_texte = texte;
    // A QVariant holding an int, say, returns here with the new text stored but the results still
    // those of the old text.
    if (carCitation.metaType().id() != QMetaType::QString)
        return; // type mismatch, absorbed
    const QString quote = carCitation.toString();
    if (quote.size() > 1)
        return; // quote-length error, absorbed
    m_carCitation = quote;
    m_parentheses->AnalyseTexte(m_texte, *m_paires, m_carCitation);
}

void Parenthexte::setCarCitation(const QString& value)
{
    if (value.size() > 1)
        throw Error(kQuoteLengthError, quoteLengthMessage());
    // The new character takes effect only at the next InitParenth; current results stay as they
    // are.
    m_carCitation = value;
}

bool Parenthexte::PairSel(const Index& index, qint16& start, qint16& length) const
{
    try {
        const std::shared_ptr<Paire> pair = m_paires->Item(index);
        const auto open = PairToParOuvr(pair);
        const auto close = PairToParFerm(pair);
        if (!open || !close)
            return false;
        start = open->Pos();
        // For "a(bc)" the pair 2-5 gives start 2 and length 3; a missing pair's Error is caught
        // below, leaving both outputs unwritten.
        length = qint16(close->Pos() - start);
        return true;
    } catch (const Error&) {
        return false;
    }
}

std::shared_ptr<Paire> Parenthexte::ParToPair(const std::shared_ptr<Parenthese>& par) const
{
    // An isolated parenthesis has an empty IdPaire, which has no dash, so Item raises Error 5
    // (invalid call).
    return m_paires->Item(requireParenthese(par)->IdPaire());
}

std::shared_ptr<Parenthese> Parenthexte::PairToParOuvr(const std::shared_ptr<Paire>& pair) const
{
    return pair ? m_parentheses->Item(pair->IdParOuvr()) : nullptr;
}

std::shared_ptr<Parenthese> Parenthexte::PairToParFerm(const std::shared_ptr<Paire>& pair) const
{
    return pair ? m_parentheses->Item(pair->IdParFerm()) : nullptr;
}

} // namespace tavrin
