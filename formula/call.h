#pragma once

#include "formula/diagnosis.h"
#include "formula/rare.h"
#include "formula/textparams.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace formula {

struct Call;

// Where a part stands in the text a reading worked on (its working text): [from, to).
struct Range
{
    qsizetype from = 0;
    qsizetype to = 0;
    bool operator==(const Range&) const = default;
};

// Text that may hold calls: the formula itself, a condition, a value of a call. It is plain
// text, exactly one call, or text with calls standing in it. What a reading could not read
// as a call stays text, as typed, and says why.
struct Value
{
    enum class Kind {
        Text,          // plain text
        Call,          // exactly one call: `call` holds it
        RefusedCall,   // text that begins with a call the reading refused; in error
        CallAfterText, // a call after other text, which the documented reading cannot show; in
                       // error
        QuotedCall,    // a call inside quotes: plain text
        Mixed,         // text with calls in it: `pieces` holds them, in text order
    };

    Kind kind = Kind::Text;
    // As read, trimmed; for text with calls the whole text, calls included; empty for one
    // call, which is written from it.
    QString text;
    std::unique_ptr<Call> call; // the call, for Kind::Call
    // For Kind::Mixed: the text between the calls as it stands (blanks kept) and the calls,
    // each a Call piece or, when it could not be read, a RefusedCall piece, in text order.
    std::vector<Value> pieces;
    // What reading told about the value: why it stays text, or the nested call's refusal.
    Rare<Diagnosis> notice;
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
    // Text with calls in it, from its pieces; its text is what the pieces read as, the calls'
    // own `text` given for them.
    static Value ofPieces(std::vector<Value> pieces, const QString& text);

    // A call that could not be read stands in it.
    bool isError() const;
    // How many calls it holds at its own level: one for a call, its call pieces for text with
    // calls.
    int callCount() const;
};

// One call of the function: the condition, the value if true and the optional value if
// false, and, in the documented reading, the text that followed the call, which has no box
// of its own but stays in the formula. A value that is a call nests as deep as the text does.
struct Call
{
    Value condition; // plain text, or text with calls in the complete reading
    Value ifTrue;
    std::optional<Value> ifFalse; // none: the call has two arguments
    QString trailing;             // as read, not trimmed
    Rare<Diagnosis> trailingNotice;

    Span span; // from the function name to the closing parenthesis, in the text given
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

// The calls a call holds, in visiting order: those of its condition, of its value if true,
// then of its value if false, each part's in text order. `part` is 1, 2 or 3 (condition,
// value if true, value if false); `rank` is 0 for a value that is exactly one call, else the
// call's number among the calls of its part, from 1.
struct Nested
{
    const Call* call;
    int part;
    int rank;
    // For a call standing in text: that text, and where the call's own text stands in it.
    const Value* holder = nullptr;
    qsizetype at = 0;
    qsizetype length = 0;
};
std::vector<Nested> nestedCalls(const Call& call);
// The same for the formula itself: its calls at the top level, part 0; rank 0 when it holds
// only one.
std::vector<Nested> topCalls(const Value& formula);

// The step a call adds to the path of the call that holds it: "V" and "F" for a value that
// is exactly one call, "C", "V" or "F" and the call's number for a call standing in text,
// the number alone for one of several calls of the formula. Example: V2
QString stepName(int part, int rank);
// A box's title: "Principal" for the top call, else the part's word and the path
// ("Vrai P/V", "Condition P/C1", "Fonction P/2").
QString titleOf(int part, const QString& path);

// Whether two calls say the same: the same conditions, values (their kinds and texts, or
// their nested calls) and trailing texts. Where they were read from, and what reading
// told about them, are not compared.
bool sameFormula(const Call& a, const Call& b);
bool sameFormula(const Value& a, const Value& b);

// One line per call, in visiting order (a call, then the calls of its condition, of its
// value if true, of its value if false): its path ("P", "P/V", "P/F/C1"), then the
// condition, the values and the trailing text in brackets, "~" for no value if false, "!"
// after a value in error, "*" for a value that is one call, and «*» for each call standing
// in text. Example: P [a][*][x]! +[ & "kg"]
// A formula that is more than one call starts with its own line, "F" and its text.
QStringList outline(const Call& call);
QStringList outline(const Value& formula);

// The text of the call as the tree writes it: the function name, "(", the condition, the
// separator, the value if true, then the separator and the value if false when the call
// has one, ")", and the text that followed the call. A nested call is written the same
// way in place of its value, and text with calls in it as its pieces; no line break or
// continuation marker is written.
QString write(const Call& call, const TextParams& params);
QString write(const Value& value, const TextParams& params);
// The parameters a formula is written with: text standing around calls takes in none of the
// blanks a function name may be given with, or each writing would add them again.
TextParams writingParams(const Value& formula, const TextParams& params);

// The same for one call whose nested calls are written already.
QString writeCall(const TextParams& params, QStringView condition, QStringView ifTrue,
                  const std::optional<QStringView>& ifFalse, QStringView trailing);

} // namespace formula
