#pragma once

#include "formula/call.h"
#include "formula/diagnosis.h"
#include "formula/grammar.h"
#include "formula/textparams.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace formula {

// Who reads a text: the master of a tree, which gives the parameters their defaults and
// takes the line-continuation marker out (or asks about the line ends), or a node below
// it, which reads a value as it is given.
enum class Role { Master, Nested };

// How much of a text is read as calls.
enum class Grammar {
    // One call at the start of the text, no call in its condition, a value's call only at
    // the start of the value: what the node control reads when a host sets its text.
    Documented,
    // Every call outside quotes, wherever it stands: at the top level, in a condition, in a
    // value after or between other text, inside other functions' parentheses. The text
    // around the calls is kept as typed, and a call's arguments are split outside
    // brackets and braces as well. A text the documented reading reads without a message
    // reads the same.
    Complete,
};

// A formula read: its calls, or why there are none, with everything reading told and
// asked on the way.
struct Reading
{
    TextParams params;  // as read with: a master's defaults applied
    MappedText working; // the text the calls were read from, with where it stood in the text given
    std::vector<Diagnosis> questions; // asked, in order
    // The formula read: one call, or text with calls in it; plain text when the text gives
    // no tree.
    Value formula;
    std::optional<Diagnosis> refusal; // why there is no tree; none when the user declined

    bool hasTree() const
    {
        return formula.kind == Value::Kind::Call || formula.kind == Value::Kind::Mixed;
    }
    // The formula's call when it holds exactly one at its top level, text around it or not;
    // none otherwise.
    const Call* call() const;
    // The text of a value as read, a nested call's included.
    QStringView textAsRead(const Value& value) const;
    // Every box reading shows, in the order the window shows them: the questions, then the
    // refusal, or what is told of each call (its values, its nested calls in visiting
    // order, the text after it).
    std::vector<Diagnosis> diagnoses() const;
    // What the window tells of a reading once its tree stands, in one box: the nested calls
    // that cannot be read and the notices (a call kept as text, text after a call), in the
    // order above, each text once with a blank line between them; the first help topic among
    // them, and the exclamation icon when one has it. None without a tree, or with nothing
    // to tell.
    std::optional<Diagnosis> oneBox() const;
};

// Reads the calls a text holds, with every nested call. Positions are 16-bit: a working
// text longer than 32,767 characters is refused. Questions are put to `questions` as
// they come; the rest of the reading never stops half-way.
Reading read(const QString& text, const TextParams& params, Questions& questions,
             Role role = Role::Master, Grammar grammar = Grammar::Documented);

} // namespace formula
