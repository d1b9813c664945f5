#pragma once

#include "formula/call.h"

#include <QHash>
#include <QString>
#include <functional>
#include <vector>

namespace formula {

// One value a formula can give, with the conditions under which it is the result: the
// condition of every call on the way, as it holds or not.
struct Outcome
{
    struct Test
    {
        QString condition;
        bool holds = true; // false: the value lies on the value-if-false side
        bool operator==(const Test&) const = default;
    };
    // Each condition once: reading the same condition twice on one path says nothing more.
    std::vector<Test> tests;
    // The path asks for what the text rules out: a condition both ways, a comparison both
    // ways however written ("a>0" and "a > 0"), a comparison and its opposite ("a <= 0") the
    // same way, a constant against its value. The value is never the result.
    bool never = false;
    // The value as read; empty for a call without a value if false, which gives Null.
    QString value;
    bool absent = false;
    const Value* source = nullptr; // the value in the call read; none when absent
    // The text before the calls on the way, the outermost's first, and after them, the
    // innermost's first, as read: what the formula puts around the value, as in
    // "Total : " & Iif(a, 1, 2) & " kg".
    QString leading;
    QString trailing;
};

// Every value a formula can give, in visiting order (the value if true before the value
// if false, each nested call's values in their place), each handed to `visit` as it is
// reached. The outcome handed over lives until `visit` returns: a formula thousands of
// levels deep has thousands of paths thousands of tests long. `quote` is the quote
// character of the text, for what its conditions compare.
void visitOutcomes(const Call& root, QChar quote, const std::function<void(const Outcome&)>& visit);
// The same for a whole formula: text with several calls gives the values of each call in
// turn, the rest of the text around it as it stands. Calls in conditions give no value of
// the formula.
void visitOutcomes(const Value& formula, QChar quote,
                   const std::function<void(const Outcome&)>& visit);
// The same, kept.
std::vector<Outcome> outcomes(const Call& root, QChar quote);

// The words of a path: the French interface's by default.
struct PathWords
{
    QString conjunction = QStringLiteral("ET");
    QString negation = QStringLiteral("NON");
    QString never = QStringLiteral("JAMAIS");
    QString null = QStringLiteral("Null");
    QString always = QStringLiteral("TOUJOURS"); // a path with no test: the top of a formula
};

// What two conditions are compared by: the same text with blanks folded.
QString conditionKey(const QString& condition);

// The path through a chain of tests, outermost first: each condition once, and never when
// the chain asks for what the text rules out. Only the tests and `never` are set.
Outcome pathOf(const std::vector<Outcome::Test>& chain, QChar quote);

// The path as one line of text: the tests joined by the conjunction, a test that does not
// hold behind the negation, a condition in parentheses where it could be misread (a
// negated one with blanks, or one holding an "or"). Example: NON (a > 0) ET b = "x"
QString pathText(const Outcome& outcome, const PathWords& words = {});
// What the path gives: the value, or Null when the call has no value if false, with the
// text around the calls on the way.
QString valueText(const Outcome& outcome, const PathWords& words = {});

} // namespace formula
