#pragma once

#include <QString>

namespace formula {

// A place in the text the user gave: [start, end), 0-based.
struct Span
{
    qsizetype start = 0;
    qsizetype end = 0;
    bool operator==(const Span&) const = default;
};

// What reading a formula has to tell, or ask, the user: one message box of the window,
// with its exact text, icon, buttons and help topic. The command line prints the same.
struct Diagnosis
{
    enum class Kind {
        LineEndCharacter, // question: a character ends every line
        OpenQuote,        // question: a quote is never closed
        Refused,          // the text holds an error: no tree
        CallInCondition,  // the condition holds a call: no tree
        Failed,           // the call cannot be located: no tree
        QuotedCall,       // a value's call is inside quotes: kept as text
        CallAfterText,    // a value's call comes after text: kept as text, in error
        TrailingText,     // text after the call: kept after it, without a box of its own
        TwoCalls,         // a second call after the first: kept as text after it
    };
    enum class Icon { Information, Question, Exclamation };

    Kind kind = Kind::Refused;
    QString text;
    Icon icon = Icon::Information;
    int help = 0; // the help topic; 0 when the box has no Help button
    Span span;    // where in the text given it applies: the call read, as a rule
    Span focus;   // the piece of it the message is about: the isolated parenthesis, the
                  // unclosed quote, the arguments in surplus, the text before the call…

    bool isQuestion() const { return icon == Icon::Question; }
    bool operator==(const Diagnosis&) const = default;
};

// The title of every box that reading a formula shows.
QString readingTitle();

// The user's answers to the questions reading may ask. A window asks with message boxes;
// a test or the command line answers from a script.
class Questions
{
public:
    virtual ~Questions();
    // True for Yes.
    virtual bool yes(const Diagnosis& question) = 0;
};

// Every question answered the same way.
class FixedAnswers : public Questions
{
public:
    explicit FixedAnswers(bool answer) : m_answer(answer) {}
    bool yes(const Diagnosis&) override { return m_answer; }

private:
    bool m_answer;
};

} // namespace formula
