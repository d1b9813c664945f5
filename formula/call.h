#pragma once

#include "formula/diagnosis.h"
#include "formula/textparams.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace formula {

struct Call;

// Where a part stands in the text a reading worked on (its working text): [from, to).
struct Range
{
    qsizetype from = 0;
    qsizetype to = 0;
    bool operator==(const Range&) const = default;
};

// A value of a call: plain text, or a nested call. What a reading could not read as a
// call stays text, as typed, and says why.
struct Value
{
    enum class Kind {
        Text,          // plain text
        Call,          // a nested call: `call` holds it
        RefusedCall,   // text that begins with a call the reading refused; in error
        CallAfterText, // a call after other text, which the tree cannot show; in error
        QuotedCall,    // a call inside quotes: plain text
    };

    Kind kind = Kind::Text;
    QString text;               // as read, trimmed; empty for a nested call, written from it
    std::unique_ptr<Call> call; // the nested call
    // What reading told about the value: why it stays text, or the nested call's refusal.
    std::optional<Diagnosis> notice;
    Span span;  // in the text given
    Range read; // in the reading's working text

    Value() = default;
    Value(const Value& other);
    Value& operator=(const Value& other);
    Value(Value&&) noexcept = default;
    Value& operator=(Value&&) noexcept = default;
    ~Value();

    static Value ofText(const QString& text);
    static Value ofCall(Call call);

    bool isError() const { return kind == Kind::RefusedCall || kind == Kind::CallAfterText; }
};

// One call of the function: the condition, the value if true and the optional value if
// false, and the text that followed the call, which has no box of its own but stays in
// the formula. A value that is a call nests as deep as the text does.
struct Call
{
    QString condition;
    Value ifTrue;
    std::optional<Value> ifFalse; // none: the call has two arguments
    QString trailing;             // as read, not trimmed
    std::optional<Diagnosis> trailingNotice;

    Span span; // from the function name to the closing parenthesis, in the text given
    Span conditionSpan;
    Span trailingSpan;
    Range read; // the call and its trailing text, in the reading's working text

    Call() = default;
    Call(const Call&) = default;
    Call& operator=(const Call&) = default;
    Call(Call&&) noexcept = default;
    Call& operator=(Call&&) noexcept = default;
    // Nested calls are let go of in a loop: a formula nests thousands of levels deep.
    ~Call();
};

// Whether two calls say the same: the same conditions, values (their kinds and texts, or
// their nested calls) and trailing texts. Where they were read from, and what reading
// told about them, are not compared.
bool sameFormula(const Call& a, const Call& b);

// One line per call, in visiting order (a call, its value if true, its value if false):
// its path ("P", "P/V", "P/V/F"), then the condition, the values and the trailing text in
// brackets, "~" for no value if false, "!" after a value in error, "*" for a nested call.
// Example: P [a][*][x]! +[ & "kg"]
QStringList outline(const Call& call);

// The text of the call as the tree writes it: the function name, "(", the condition, the
// separator, the value if true, then the separator and the value if false when the call
// has one, ")", and the text that followed the call. A nested call is written the same
// way in place of its value; no line break or continuation marker is written.
QString write(const Call& call, const TextParams& params);

// The same for one call whose nested calls are written already.
QString writeCall(const TextParams& params, QStringView condition, QStringView ifTrue,
                  const std::optional<QStringView>& ifFalse, QStringView trailing);

} // namespace formula
