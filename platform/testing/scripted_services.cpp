/*
 * Implements the test double for Services. Each call is recorded in a list and answered from a
 * queue filled beforehand. When the queue holds nothing usable, the call gets the answer of Escape
 * or Cancel and is also recorded as unscripted. Settings live in a map and the clipboard in a
 * string. writeSettings is not overridden, so multi-key writes go through the base loop into
 * writeSetting here.
 */
#include "platform/testing/scripted_services.h"

#include <QWidget>

namespace platform::testing {

namespace {

// Newlines separate the parts, so ("App", "Window", "Left") becomes "App\nWindow\nLeft", and parts
// without newlines cannot run into each other.
QString settingId(const QString& app, const QString& section, const QString& key)
{
    return app + u'\n' + section + u'\n' + key;
}

} // namespace

void ScriptedServices::answer(MsgAnswer answer)
{
    m_answers.enqueue(answer);
}

void ScriptedServices::setWhileBoxOpen(std::function<void(const MessageRequest&)> action)
{
    m_whileBoxOpen = std::move(action);
}

MsgAnswer ScriptedServices::messageBox(const MessageRequest& request)
{
    // Recorded before the while-open action runs, so the action already sees this box in shown().
    m_shown.append(request);
    if (m_whileBoxOpen)
        m_whileBoxOpen(request);
    if (!m_answers.isEmpty()) {
        // The queued answer is used up even when it does not fit: Yes queued for an Ok box returns
        // Ok, and that box is listed as unscripted.
        const MsgAnswer scripted = m_answers.dequeue();
        if (isButtonOf(scripted, request.buttons))
            return scripted;
    }
    m_unscripted.append(request);
    return escapeAnswer(request.buttons);
}

void ScriptedServices::beep()
{
    ++m_beeps;
}

void ScriptedServices::clearClipboard()
{
    ++m_clipboardClears;
    m_clipboard.clear();
}

void ScriptedServices::setClipboardText(const QString& text)
{
    m_clipboard = text;
}

void ScriptedServices::setStoredSetting(const QString& app, const QString& section,
                                        const QString& key, const QString& value)
{
    m_settings.insert(settingId(app, section, key), value);
}

std::optional<QString> ScriptedServices::storedSetting(const QString& app, const QString& section,
                                                       const QString& key) const
{
    const auto found = m_settings.constFind(settingId(app, section, key));
    if (found == m_settings.constEnd())
        return std::nullopt;
    return *found;
}

QString ScriptedServices::readSetting(const QString& app, const QString& section,
                                      const QString& key, const QString& defaultValue)
{
    return storedSetting(app, section, key).value_or(defaultValue);
}

WriteResult ScriptedServices::writeSetting(const QString& app, const QString& section,
                                           const QString& key, const QString& value)
{
    // A refused write leaves the stored map untouched.
    if (m_failWrites)
        return {false, QStringLiteral("Écriture refusée : ") + section + u'/' + key};
    setStoredSetting(app, section, key, value);
    return {};
}

void ScriptedServices::showHelp(const QString& helpFile, int topic)
{
    m_helpRequests.append({helpFile, topic});
}

void ScriptedServices::answerFont(std::optional<FontSpec> font)
{
    m_fontAnswers.enqueue(std::move(font));
}

std::optional<FontSpec> ScriptedServices::chooseFont(const FontSpec& initial)
{
    m_fontRequests.append(initial);
    if (m_fontAnswers.isEmpty()) {
        m_unscriptedFonts.append(initial);
        return std::nullopt;
    }
    return m_fontAnswers.dequeue();
}

std::optional<SaveAnswer> ScriptedServices::saveFile(const SaveRequest& request)
{
    m_saveRequests.append(request);
    if (m_saveAnswers.isEmpty()) {
        m_unscriptedSaves.append(request);
        return std::nullopt;
    }
    return m_saveAnswers.dequeue();
}

std::optional<QString> ScriptedServices::openFile(const SaveRequest& request)
{
    m_openRequests.append(request);
    if (m_openAnswers.isEmpty()) {
        m_unscriptedOpens.append(request);
        return std::nullopt;
    }
    return m_openAnswers.dequeue();
}

void ScriptedServices::startDrag(QObject* control, QPoint grabPointPixels)
{
    m_drags.append({control ? control->objectName() : QString(), grabPointPixels});
}

} // namespace platform::testing
