#pragma once

#include <QString>
#include <QStringView>
#include <vector>

// The grammar of a formula, as plain text functions. Positions are 0-based
// indexes into the text given.
namespace formula {

// A call of the function found in a text: where its name starts and where the
// "(" that opens its arguments stands.
struct CallMatch
{
    qsizetype name = -1; // -1: no call
    qsizetype open = -1;
    bool found() const { return name >= 0; }
};

// The first call of `function` in `text`: the name in any letter case, as a whole
// word (not preceded by a letter, a digit, "." or "_"), then optional blanks, then
// "(". Quotes are not looked at. A blank or empty name is never found.
CallMatch findCall(QStringView text, QStringView function);

// How many characters other than blanks stand before `index`.
qsizetype nonBlankBefore(QStringView text, qsizetype index);

// The text a formula is read from: line breaks taken out, and the whole trimmed.
// A line break between two characters that are not blank reads as one space, so
// that the words on either side stay apart; next to a blank it is just removed.
QString workingText(QStringView text);

// Positions of the separator characters at the top level of `text[from, to)`:
// outside quoted passages and outside parentheses opened in that range. Inside a
// quoted passage a doubled quote character stands for one and does not end it.
// A null `separator` or `quote` never matches.
std::vector<qsizetype> topLevelSeparators(QStringView text, qsizetype from, qsizetype to,
                                          QChar separator, QChar quote);

// What a piece of text would do to the argument list of the call it is put in.
enum class PartProblem {
    None,
    Separator, // holds a separator at its top level: it would add an argument
    OpenQuote, // ends inside a quoted passage: it would swallow what follows
};
PartProblem checkPart(QStringView text, QChar separator, QChar quote);

} // namespace formula
