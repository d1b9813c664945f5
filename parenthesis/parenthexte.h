#pragma once

#include "error.h"
#include "index.h"
#include "paires.h"
#include "parentheses.h"

#include <QVariant>
#include <memory>

namespace tavrin {

// Analyses a text for parentheses outside quoted passages: numbers them, pairs
// each opening parenthesis with its closing one, and reports unbalanced
// parentheses (Parentheses()->ParErr()) and a quote left open (CitationErr()).
// Positions are 1-based UTF-16 positions held in 16 bits: a text longer than
// 32767 characters yields empty results.
class Parenthexte
{
public:
    Parenthexte();

    std::shared_ptr<tavrin::Parentheses> Parentheses() const { return m_parentheses; }
    bool CitationErr() const { return m_parentheses->ErrCitation(); }
    std::shared_ptr<tavrin::Paires> Paires() const { return m_paires; }

    // Stores the text and analyses it. The quote character of the previous call
    // stays when none is given. Never raises: a quote character that is not a
    // string or is longer than one character stops the call after the text is
    // stored, leaving the previous quote character and results in place.
    void InitParenth(const QString& texte);
    void InitParenth(const QString& texte, const QVariant& carCitation);

    QString Texte() const { return m_texte; }

    // Start = position of the opening parenthesis of the pair, Length = closing
    // position - Start. False, with Start and Length untouched, on any failure.
    bool PairSel(const Index& index, qint16& start, qint16& length) const;

    // The pair that holds the parenthesis; throws Error for an isolated one.
    std::shared_ptr<Paire> ParToPair(const std::shared_ptr<Parenthese>& par) const;
    // The opening / closing parenthesis of a pair; null when not found.
    std::shared_ptr<Parenthese> PairToParOuvr(const std::shared_ptr<Paire>& pair) const;
    std::shared_ptr<Parenthese> PairToParFerm(const std::shared_ptr<Paire>& pair) const;

    QString CarCitation() const { return m_carCitation; }
    // Empty or one character; a longer value throws Error 0x800405DC and keeps the old one.
    void setCarCitation(const QString& value);

    static constexpr qint32 kQuoteLengthError = Error::kObjectErrorBase + 1500;

private:
    QString m_texte;
    QString m_carCitation;
    std::shared_ptr<tavrin::Parentheses> m_parentheses;
    std::shared_ptr<tavrin::Paires> m_paires;
};

} // namespace tavrin
