#pragma once

#include "platform/control_drag.h"
#include "platform/services.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <functional>

namespace platform::testing {

struct HelpRequest
{
    QString helpFile;
    int topic = 0;

    bool operator==(const HelpRequest&) const = default;
};

// Services that answer from a script and record what was asked of them. A test queues the
// user's answers beforehand and checks the records afterwards; a box nobody scripted still
// gets an answer, but is listed in unscripted() so that the test's cleanup can catch it.
class ScriptedServices : public Services
{
public:
    // Message boxes. Answers are used in the order queued.
    void answer(MsgAnswer answer);
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    QList<MessageRequest> shown() const { return m_shown; }
    // Boxes shown with no answer queued, or whose queued answer is not one of their buttons
    // (that answer is used up). They get the answer of Escape: Ok, No or Cancel.
    QList<MessageRequest> unscripted() const { return m_unscripted; }
    // Called while each box is open, before it is answered. A real box runs a nested event
    // loop there; a test can do the same to check what survives it.
    void setWhileBoxOpen(std::function<void(const MessageRequest&)> action);

    int beeps() const { return m_beeps; }
    int clipboardClears() const { return m_clipboardClears; }

    // Settings held in memory.
    void setStoredSetting(const QString& app, const QString& section, const QString& key,
                          const QString& value);
    std::optional<QString> storedSetting(const QString& app, const QString& section,
                                         const QString& key) const;
    // While set, every write is refused with a description and stores nothing.
    void setFailWrites(bool fail) { m_failWrites = fail; }

    QList<HelpRequest> helpRequests() const { return m_helpRequests; }

    // Font dialog: queued outcomes (std::nullopt = cancelled), used in order.
    void answerFont(std::optional<FontSpec> font);
    int pendingFontAnswers() const { return static_cast<int>(m_fontAnswers.size()); }
    QList<FontSpec> fontRequests() const { return m_fontRequests; } // initial font of each dialog
    QList<FontSpec> unscriptedFonts() const { return m_unscriptedFonts; } // answered as cancelled

    // File dialogs: queued outcomes (std::nullopt = cancelled), used in order; a dialog
    // nobody scripted is cancelled and listed.
    void answerSaveFile(std::optional<SaveAnswer> answer) { m_saveAnswers.enqueue(answer); }
    QList<SaveRequest> saveRequests() const { return m_saveRequests; }
    QList<SaveRequest> unscriptedSaves() const { return m_unscriptedSaves; }
    // The file the open dialog gives next; std::nullopt for Cancel.
    void answerOpenFile(std::optional<QString> path) { m_openAnswers.enqueue(path); }
    QList<SaveRequest> openRequests() const { return m_openRequests; }
    QList<SaveRequest> unscriptedOpens() const { return m_unscriptedOpens; }

    QList<ControlDrag> drags() const { return m_drags; }

    MsgAnswer messageBox(const MessageRequest& request) override;
    void beep() override;
    void clearClipboard() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override { return m_clipboard; }
    QString readSetting(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue) override;
    [[nodiscard]] WriteResult writeSetting(const QString& app, const QString& section,
                                           const QString& key, const QString& value) override;
    void showHelp(const QString& helpFile, int topic) override;
    std::optional<FontSpec> chooseFont(const FontSpec& initial) override;
    std::optional<SaveAnswer> saveFile(const SaveRequest& request) override;
    std::optional<QString> openFile(const SaveRequest& request) override;
    void startDrag(QObject* control, QPoint grabPointPixels) override;

private:
    QQueue<MsgAnswer> m_answers;
    QList<MessageRequest> m_shown;
    QList<MessageRequest> m_unscripted;
    std::function<void(const MessageRequest&)> m_whileBoxOpen;
    int m_beeps = 0;
    QString m_clipboard;
    int m_clipboardClears = 0;
    QMap<QString, QString> m_settings;
    QQueue<std::optional<SaveAnswer>> m_saveAnswers;
    QList<SaveRequest> m_saveRequests;
    QList<SaveRequest> m_unscriptedSaves;
    QQueue<std::optional<QString>> m_openAnswers;
    QList<SaveRequest> m_openRequests;
    QList<SaveRequest> m_unscriptedOpens;
    bool m_failWrites = false;
    QList<HelpRequest> m_helpRequests;
    QQueue<std::optional<FontSpec>> m_fontAnswers;
    QList<FontSpec> m_fontRequests;
    QList<FontSpec> m_unscriptedFonts;
    QList<ControlDrag> m_drags;
};

} // namespace platform::testing
