#pragma once

#include "formula/call.h"
#include "formula/textparams.h"

namespace formula {

struct FormatOptions
{
    int indent = 4;  // columns per level of nesting
    int width = 100; // a call longer than this, once indented, goes on several lines
};

// The formula laid out for reading: a call that fits the width stays on one line as the
// tree writes it; one that does not puts its condition and each value on a line of their
// own, one indent deeper, the closing parenthesis back at the call's depth. Lines end with
// the line-continuation marker when there is one, so that the text can go back into code
// as it is; read back with the same parameters, it gives the same calls. The indentation
// stops growing three quarters across the width.
QString format(const Call& call, const TextParams& params, const FormatOptions& options = {});
// The same for a whole formula: text with calls in it that does not fit on a line goes call
// by call, the text between two calls ending the line of the call before it.
QString format(const Value& formula, const TextParams& params, const FormatOptions& options = {});

} // namespace formula
