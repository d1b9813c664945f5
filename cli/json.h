#pragma once

#include <formula/call.h>
#include <formula/diagnosis.h>
#include <formula/paths.h>
#include <formula/textparams.h>

#include <QString>
#include <vector>

// The JSON the command line writes, by hand rather than through QJsonDocument: a formula
// nests thousands of levels deep, and the document would be built and written with one
// nested call per level.
namespace cli::json {

// Places in a formula as the user counts them: the formula is read with its line ends as
// carriage return and line feed, as the window reads them; the JSON counts each line end
// as one character, as the file has it after its own line ends are read.
class Offsets
{
public:
    explicit Offsets(const QString& textRead);
    qsizetype operator()(qsizetype position) const;

private:
    std::vector<qsizetype> m_carriageReturns;
};

QString string(QStringView text);
QString span(const formula::Span& span, const Offsets& offsets); // "start":S,"end":E
QString parameters(const formula::TextParams& params);
// A call with everything it holds; `path` names it ("P", "P/2").
QString call(const formula::Call& root, const Offsets& offsets,
             const QString& path = QStringLiteral("P"));
// A formula that is text with calls in it: its text and its pieces.
QString formula(const formula::Value& formula, const Offsets& offsets);
QString test(const formula::Outcome::Test& test);

// The names the JSON gives to kinds, stable whatever the messages say.
QString kindName(formula::Diagnosis::Kind kind);
QString kindName(formula::Value::Kind kind);

} // namespace cli::json
