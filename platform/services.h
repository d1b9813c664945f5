#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QObject;

namespace platform {

// SaveDiscardCancel: "Enregistrer", "Ne pas enregistrer", "Annuler", for work about to be lost.
enum class MsgButtons { Ok, YesNo, SaveDiscardCancel };
enum class MsgIcon { None, Information, Question, Exclamation };
enum class MsgAnswer { Ok, Yes, No, Save, Discard, Cancel };

// What a box answers when it is closed without a button: Ok, No or Cancel.
MsgAnswer escapeAnswer(MsgButtons buttons);
// Whether the answer is one of the box's buttons.
bool isButtonOf(MsgAnswer answer, MsgButtons buttons);

struct MessageRequest
{
    QString text;
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    QString title{}; // empty: the box shows the application's name
    QString helpFile{};
    int helpContext = 0; // not 0: the box has a Help button opening helpFile at this topic

    bool operator==(const MessageRequest&) const = default;
};

struct FontSpec
{
    QString family;
    double pointSize = 8;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontSpec&) const = default;
};

// Outcome of a settings write: the store either took the value or refused it, with a reason.
struct WriteResult
{
    bool ok = true;
    QString error{};
};

// A file to read or write, named by the user in the desktop's dialog.
struct SaveRequest
{
    QString caption;
    QString proposed;    // the folder and name the dialog opens with
    QStringList filters; // "Image PNG (*.png)"…: the kinds of file offered
    bool operator==(const SaveRequest&) const = default;
};
struct SaveAnswer
{
    QString path;
    int filter = 0; // the kind chosen: an index into the request's filters
};

// Everything the libraries and the program ask of the desktop: message boxes, beep, clipboard,
// settings, help, the font and file dialogs and the drag of a control. Passed in, never looked up
// globally, so that tests can answer in place of the user.
class Services
{
public:
    virtual ~Services();

    // Modal; returns the button the user chose. Closed without a button (Escape, the close
    // box), it answers Ok, No or Cancel.
    virtual MsgAnswer messageBox(const MessageRequest& request) = 0;
    virtual void beep() = 0;

    // Plain text only.
    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString& text) = 0;
    virtual QString clipboardText() = 0;

    // Per-user store keyed by application, section and key; every value is text.
    virtual QString readSetting(const QString& app, const QString& section, const QString& key,
                                const QString& defaultValue) = 0;
    [[nodiscard]] virtual WriteResult writeSetting(const QString& app, const QString& section,
                                                   const QString& key, const QString& value) = 0;
    // Several keys of one section at once: the store is written once for all of them. The first
    // failure is given back.
    [[nodiscard]] virtual WriteResult
    writeSettings(const QString& app, const QString& section,
                  const QList<std::pair<QString, QString>>& values);

    virtual void showHelp(const QString& helpFile, int topic) = 0;

    // std::nullopt when the user cancelled.
    virtual std::optional<FontSpec> chooseFont(const FontSpec& initial) = 0;
    virtual std::optional<SaveAnswer> saveFile(const SaveRequest& request) = 0;
    // An existing file to read; `proposed` is the folder the dialog opens in.
    virtual std::optional<QString> openFile(const SaveRequest& request) = 0;

    // Manual drag of a control (a widget or a windowless control) inside its window;
    // grabPointPixels is where the mouse holds it, in the control's own coordinates. The
    // receiving side reads it back with decodeControlDrag().
    virtual void startDrag(QObject* control, QPoint grabPointPixels) = 0;
};

} // namespace platform
