/*
 * Turns what reading a formula tells or asks into a platform message box, and asks reading's
 * questions through it.
 */
#include "ctliif/reading_boxes.h"

#include <platform/help_path.h>

namespace morvane {

namespace {
platform::MsgIcon iconOf(formula::Diagnosis::Icon icon)
{
    switch (icon) {
    case formula::Diagnosis::Icon::Question:
        return platform::MsgIcon::Question;
    case formula::Diagnosis::Icon::Exclamation:
        return platform::MsgIcon::Exclamation;
    case formula::Diagnosis::Icon::Information:
        break;
    }
    return platform::MsgIcon::Information;
}
} // namespace

platform::MessageRequest boxOf(const formula::Diagnosis& diagnosis)
{
    // A question gets Yes and No buttons and anything else gets OK; the help file path is given
    // only when the diagnosis has a help topic.
    return {diagnosis.text,
            diagnosis.isQuestion() ? platform::MsgButtons::YesNo : platform::MsgButtons::Ok,
            iconOf(diagnosis.icon),
            formula::readingTitle(),
            diagnosis.help ? platform::helpFilePath() : QString(),
            diagnosis.help};
}

bool BoxQuestions::yes(const formula::Diagnosis& question)
{
    const bool yes = m_services.messageBox(boxOf(question)) == platform::MsgAnswer::Yes;
    // Only an answer other than Yes records the question's focus, and a Yes leaves declined as it
    // was.
    if (!yes)
        declined = question.focus;
    return yes;
}

} // namespace morvane
