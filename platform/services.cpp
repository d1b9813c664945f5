/*
 * Supplies the shared parts of the Services interface: a default multi-key settings write built on
 * writeSetting, and the two rules about message-box buttons that the desktop and the scripted
 * services both follow.
 */
#include "platform/services.h"

namespace platform {

Services::~Services() = default;

WriteResult Services::writeSettings(const QString& app, const QString& section,
                                    const QList<std::pair<QString, QString>>& values)
{
    WriteResult first;
    // Each key is still written after a failure; only the first failed result is kept, because
    // once it replaces first, first.ok is false and later failures no longer match.
    for (const auto& [key, value] : values)
        if (const WriteResult written = writeSetting(app, section, key, value);
            !written.ok && first.ok)
            first = written;
    return first;
}

MsgAnswer escapeAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::SaveDiscardCancel:
        return MsgAnswer::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return MsgAnswer::Ok;
}

bool isButtonOf(MsgAnswer answer, MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
    case MsgButtons::SaveDiscardCancel:
        return answer == MsgAnswer::Save || answer == MsgAnswer::Discard ||
               answer == MsgAnswer::Cancel;
    case MsgButtons::Ok:
        break;
    }
    return answer == MsgAnswer::Ok;
}

} // namespace platform
