#pragma once

#include <QChar>
#include <QString>

namespace formula {

// The four parameters of the text: the name of the function whose calls form the
// tree, the argument separator, the line-continuation marker and the quote character
// that opens and closes literal text. Default-constructed, they are the program's own.
struct TextParams
{
    QString function = QStringLiteral("Iif");
    QString separator = QStringLiteral(", ");
    QString continuation = QStringLiteral(" _");
    QString quote = QStringLiteral("\"");

    bool operator==(const TextParams&) const = default;

    // As the master of a tree reads with them: an empty function name, separator or
    // quote takes its default. An empty continuation marker stays empty: the line ends
    // are then looked at instead.
    TextParams withDefaults() const;

    // The character the arguments are split at: the separator without its spaces, when
    // that is one character; none otherwise (a longer separator is never found).
    QChar separatorChar() const;
    // The quote character, when the quote is one character; none otherwise.
    QChar quoteChar() const;
};

} // namespace formula
