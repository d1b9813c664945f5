#pragma once

#include <QByteArray>
#include <QString>

namespace fuzzing {

// Builds a tree of boxes from one input (see fuzz_input.h) and checks what it left
// behind. Returns what is wrong, or an empty string.
//
// After any input the master must be in one of three states: built (Erreur false,
// every value text or a child), a value in error (the same, with a part marked
// ETpValErr), or refused (Erreur true, ControlRemoved(true) raised, no child left).
// The tree must show what the formula library reads from the same input: the same
// calls and parts, and the same boxes in the same order. A tree built without any
// message but about text after a call must come back from its ReconsTexte unchanged.
QString checkInput(const QByteArray& data);

} // namespace fuzzing
