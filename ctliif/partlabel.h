#pragma once

#include "ctliif/elidedtext.h"
#include "ctliif/textslice.h"
#include "ctliif/types.h"

#include <QString>
#include <optional>

class QPainter;
class QRect;

namespace platform {
class WindowlessControl;
}

namespace morvane {

// A part label of a box (lblIif 1 to 3): what the box shows of a part, drawn by the box on its
// surface. Its caption is stored with every "&" doubled, as the label shows "&&" as one
// ampersand; it shows the decoded text, cut with "…" where it does not fit. Each change asks
// its box to be drawn again.
class PartLabel
{
public:
    explicit PartLabel(platform::WindowlessControl* box = nullptr) : m_box(box) {}

    // The stored caption, ampersands doubled.
    QString caption() const { return encode(m_text.toString()); }
    void setCaption(const QString& encoded) { setDecodedText(decode(encoded)); }
    // The caption with "&&" read back as "&": what the label shows.
    QString decodedText() const { return m_text.toString(); }
    QString text() const { return m_text.toString(); }
    void setDecodedText(const TextSlice& text);

    // A colour value: kColorWindow, kColorButtonFace or a plain 0x00BBGGRR colour.
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);

    // A disabled label (the part in edit) shows its text greyed and takes no mouse input.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isItalic() const { return m_italic; }
    void setItalic(bool italic);
    // Only the value if false is ever hidden: the call has none.
    bool isHidden() const { return m_hidden; }
    void setVisible(bool visible);
    // The part reached with Tab shows a focus frame.
    bool keyMark() const { return m_keyMark; }
    void setKeyMark(bool marked);
    // While on, the label is drawn as it prints: neither greyed, in italics nor framed. Its
    // own state is kept and shows again once it is off.
    void setPlainLook(bool plain);
    // The context help topic of the part; 0 for the box's own.
    int helpContext() const { return m_helpContext; }
    void setHelpContext(int topic) { m_helpContext = topic; }

    // What the label shows in `area` with `font` (italic applied by the label).
    const ElidedText& shown(const QFont& font, QSize area) const;
    QFont fontFrom(const QFont& boxFont) const;
    void paint(QPainter& painter, const QRect& area, const QFont& boxFont) const;

    static QString encode(const QString& text);
    static QString decode(const QString& caption);

private:
    void changed();

    platform::WindowlessControl* m_box;
    TextSlice m_text;
    qint32 m_backColor = kColorWindow;
    bool m_enabled = true;
    bool m_italic = false;
    bool m_hidden = false;
    bool m_keyMark = false;
    int m_helpContext = 0;
    struct Look
    {
        bool enabled;
        bool italic;
    };
    std::optional<Look> m_keptLook; // set while the plain look is on
    FittedCache m_shown;
};

} // namespace morvane
