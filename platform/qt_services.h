#pragma once

#include "platform/services.h"

#include <QFont>
#include <functional>
#include <memory>

class QSettings;

namespace platform {

// The services on a real desktop, through the Qt widgets.
class QtServices : public Services
{
public:
    // Settings go to the per-user INI store of each application.
    QtServices();
    // Settings go to <settingsDir>/<app>/<app>.ini instead (tests, portable installs).
    explicit QtServices(const QString& settingsDir);

    MsgAnswer messageBox(const MessageRequest& request) override;
    void beep() override;

    void clearClipboard() override;
    void setClipboardText(const QString& text) override;
    QString clipboardText() override;

    QString readSetting(const QString& app, const QString& section, const QString& key,
                        const QString& defaultValue) override;
    [[nodiscard]] WriteResult writeSetting(const QString& app, const QString& section,
                                           const QString& key, const QString& value) override;
    [[nodiscard]] WriteResult
    writeSettings(const QString& app, const QString& section,
                  const QList<std::pair<QString, QString>>& values) override;

    // Hands the request to helpHandler; without a handler nothing happens.
    void showHelp(const QString& helpFile, int topic) override;

    std::optional<FontSpec> chooseFont(const FontSpec& initial) override;
    std::optional<SaveAnswer> saveFile(const SaveRequest& request) override;
    std::optional<QString> openFile(const SaveRequest& request) override;

    void startDrag(QObject* control, QPoint grabPointPixels) override;

    // The help viewer belongs to the program, which sets this.
    std::function<void(const QString& helpFile, int topic)> helpHandler;

private:
    std::unique_ptr<QSettings> openSettings(const QString& app) const;

    QString m_settingsDir;
};

// Gives the toolkit's own texts (the buttons of message boxes, the font dialog)
// in French, from Qt's translations; false when they are not installed, and the
// toolkit then keeps its English texts.
bool installFrenchToolkitTexts();

QFont toQFont(const FontSpec& wanted);
FontSpec toFontSpec(const QFont& font);

} // namespace platform
