#pragma once

#include <QChar>
#include <QString>
#include <optional>

// What the text of a condition proves on its own, read as conservatively as it can be:
// field names, functions and anything the text does not spell out are never guessed at.
namespace formula {

// A plain comparison: one comparison operator outside quotes, brackets and parentheses,
// no logical word beside it, and text on both sides. The sides have their blanks folded.
struct Comparison
{
    QString left;
    QString op; // one of = <> < > <= >=
    QString right;
    // The same sides with the opposite operator: "a > 0" gives "a <= 0".
    Comparison negated() const;
    // What two comparisons are compared by.
    QString key() const;
};
std::optional<Comparison> comparisonOf(const QString& condition, QChar quote);

// Whether a condition gives the same result whatever the data: True, False, Vrai, Faux, a
// lone number or quoted text, or two of these compared. Known when the text proves it.
enum class Constant { No, AlwaysTrue, AlwaysFalse, Unknown };
Constant constantOf(const QString& condition, QChar quote);
// The same, when the comparison the condition makes, if any, is known already.
Constant constantOf(const QString& condition, const std::optional<Comparison>& comparison,
                    QChar quote);

} // namespace formula
