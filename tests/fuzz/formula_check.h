#pragma once

#include <QByteArray>
#include <QString>

namespace fuzzing {

// Reads one input (see fuzz_input.h) with the formula library alone and checks the
// reading: a call, or why there is none, never both; every span inside the text given;
// the boxes in order, the questions first; and a formula read without any box but about
// text after a call writes back to a text that reads the same and writes the same.
// Returns what is wrong, or an empty string.
QString checkFormula(const QByteArray& data);

} // namespace fuzzing
