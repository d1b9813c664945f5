#pragma once

#include <QString>
#include <QStringView>
#include <optional>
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

// The first call of `function` in `text[from, to)`: the name in any letter case, as a
// whole word (not preceded, within the range, by a letter, a digit, "." or "_"), then
// optional blanks, then "(". Quotes are not looked at. A blank or empty name is never
// found.
CallMatch findCall(QStringView text, QStringView function, qsizetype from, qsizetype to);
inline CallMatch findCall(QStringView text, QStringView function)
{
    return findCall(text, function, 0, text.size());
}

// How many characters other than blanks stand in `text[from, index)`.
qsizetype nonBlankBefore(QStringView text, qsizetype from, qsizetype index);
inline qsizetype nonBlankBefore(QStringView text, qsizetype index)
{
    return nonBlankBefore(text, 0, index);
}

// Whether the text is a call of the function from its first character that is not blank
// on: what an edited part must look like to become a nested call.
bool startsWithCall(QStringView text, QStringView function);

// A text with, for each of its characters, the index where it stood in the text first
// given: the spans of a formula's parts point into what the user typed. The map is kept
// as runs: from each run's first character on, characters stand one after the other in
// the text given, up to the next run.
struct MappedText
{
    struct Run
    {
        qsizetype from;   // in `text`
        qsizetype origin; // in the text given
    };
    QString text;
    std::vector<Run> runs;

    static MappedText of(const QString& given);
    // Where character `index` stood in the text given; past the end, just after the last.
    qsizetype originOf(qsizetype index) const;
};

// Every occurrence of `marker` that ends a line (before blanks and a line break, or the
// end of the text) taken out: exact, letter case included.
MappedText withoutMarker(const MappedText& text, QStringView marker);

// The character that ends every line of the text, when the user may have meant it as a
// line-continuation marker: the same character, not a space, before each of at least two
// carriage returns. Line breaks before the text's first word end no line and are not
// looked at.
std::optional<QChar> lineEndCharacter(QStringView text);
// The character taken out where it stands just before a carriage return.
MappedText withoutLineEnds(const MappedText& text, QChar character);

// The text a formula is read from: line breaks taken out, and the whole trimmed.
// A line break between two characters that are not blank reads as one space, so
// that the words on either side stay apart; next to a blank it is just removed.
MappedText workingText(const MappedText& text);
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
// With `brackets`, a separator in brackets or braces does not count either, as the complete
// reading splits a call's arguments.
PartProblem checkPart(QStringView text, QChar separator, QChar quote, bool brackets = false);

} // namespace formula
