/*
 * Fills a master's empty function, separator or quote from a default-constructed TextParams, and
 * reduces the separator and quote to single characters, trimming only the separator.
 */
#include "formula/textparams.h"

namespace formula {

TextParams TextParams::withDefaults() const
{
    const TextParams defaults;
    TextParams out = *this;
    if (out.function.isEmpty())
        out.function = defaults.function;
    if (out.separator.isEmpty())
        out.separator = defaults.separator;
    if (out.quote.isEmpty())
        out.quote = defaults.quote;
    return out;
}

QChar TextParams::separatorChar() const
{
    // With ", " the trim leaves ","; a separator of blanks only leaves nothing and gives a null
    // character.
    const QString trimmed = separator.trimmed();
    return trimmed.size() == 1 ? trimmed.front() : QChar();
}

QChar TextParams::quoteChar() const
{
    return quote.size() == 1 ? quote.front() : QChar();
}

} // namespace formula
