#pragma once

#include <formula/diagnosis.h>
#include <formula/textparams.h>

#include <QByteArray>
#include <QString>

namespace fuzzing {

// One fuzzing input: the first four bytes choose the function name, the separator, the
// line-continuation marker and the quote character, among ordinary and awkward ones;
// the next two answer the questions, one bit per question; the rest, read as UTF-8, is
// the formula.
struct Input
{
    formula::TextParams params;
    quint16 answers = 0;
    QString text;

    static Input decode(const QByteArray& data);
    // The answer to the question number `asked` (0 the first).
    bool yes(int asked) const { return (answers >> (asked % 16)) & 1; }
};

// Reading's questions answered from an input's bits, in order.
class BitAnswers : public formula::Questions
{
public:
    explicit BitAnswers(const Input& input) : m_input(input) {}
    bool yes(const formula::Diagnosis&) override { return m_input.yes(m_asked++); }

private:
    const Input& m_input;
    int m_asked = 0;
};

} // namespace fuzzing
