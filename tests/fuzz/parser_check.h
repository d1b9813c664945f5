#pragma once

#include <QByteArray>
#include <QString>

namespace fuzzing {

// Builds a master from one input and checks what it left behind. The first four
// bytes choose the function name, the separator, the line-continuation marker and
// the quote character; the next two answer the questions, one bit per question;
// the rest, read as UTF-8, is the formula. Returns what is wrong, or an empty string.
//
// After any input the master must be in one of three states: built (Erreur false,
// every value text or a child), a value in error (the same, with a part marked
// ETpValErr), or refused (Erreur true, ControlRemoved(true) raised, no child left).
// A tree built without any message must come back from its ReconsTexte unchanged.
QString checkInput(const QByteArray& data);

} // namespace fuzzing
