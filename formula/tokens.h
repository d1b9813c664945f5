#pragma once

#include "formula/textparams.h"

#include <QStringView>
#include <vector>

namespace formula {

// What each character of a formula is, for an editor to colour it as it is typed: text
// that reads no tree yet is coloured too, and its errors shown before it is read.
struct Tokens
{
    enum class Kind : quint8 {
        Plain,
        Function,  // the function's name, in a call
        Separator, // an argument separator of a call, outside quotes and other parentheses
        Quoted,    // quoted text, its quote characters included
        Paren,     // a parenthesis with its partner; `depth` says how deep
        Unmatched, // a parenthesis without a partner
        OpenQuote, // quoted text that never closes, to the end of the text
    };
    std::vector<Kind> kinds;
    std::vector<quint16> depth; // for a parenthesis: 0 for the outermost pair

    Kind at(qsizetype i) const { return kinds[size_t(i)]; }
};

// One pass over the text, outside quotes as the reading sees them: a quote character
// doubled inside quoted text stays inside it. The name matches as reading finds calls: in
// any letter case, as a whole word, before blanks and "(".
Tokens tokensOf(QStringView text, const TextParams& params);

} // namespace formula
