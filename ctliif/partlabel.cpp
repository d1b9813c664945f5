#include "ctliif/partlabel.h"

#include "ctliif/types.h"

#include <platform/line_surface.h>

#include <QPalette>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace morvane {

PartLabel::PartLabel(QWidget* parent) : ElidedLabel(true, parent), m_backColor(kColorWindow)
{
    // The window colour comes with the palette the node gives its labels.
    setAutoFillBackground(true);
}

void PartLabel::setCaption(const QString& encoded)
{
    m_caption = encoded;
    setText(decode(encoded));
}

// The caption read back from the encoded form is the text itself.
void PartLabel::setDecodedText(const QString& text)
{
    m_caption = encode(text);
    setText(text);
}

void PartLabel::setBackColor(qint32 color)
{
    m_backColor = color;
    QPalette p = palette();
    QColor c;
    if (color == kColorWindow)
        c = QPalette().color(QPalette::Base);
    else if (color == kColorButtonFace)
        c = QPalette().color(QPalette::Button);
    else
        c = platform::colorFromValue(color);
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void PartLabel::setKeyMark(bool marked)
{
    if (m_keyMark == marked)
        return;
    m_keyMark = marked;
    update();
}

void PartLabel::setPlainLook(bool plain)
{
    if (plain == m_keptLook.has_value())
        return;
    if (plain) {
        m_keptLook = Look{isEnabled(), isItalic()};
        setEnabled(true);
        setItalic(false);
    } else {
        const Look kept = *m_keptLook;
        m_keptLook.reset();
        setEnabled(kept.enabled);
        setItalic(kept.italic);
    }
    update();
}

void PartLabel::paintEvent(QPaintEvent* event)
{
    ElidedLabel::paintEvent(event);
    if (!m_keyMark || m_keptLook)
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(1, 1, -1, -1);
    frame.backgroundColor = palette().color(QPalette::Window);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

void PartLabel::setItalic(bool italic)
{
    if (font().italic() == italic)
        return;
    QFont f = font();
    f.setItalic(italic);
    setFont(f);
}

QString PartLabel::encode(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString out = text;
    return out.replace(u'&', QStringLiteral("&&"));
}

QString PartLabel::decode(const QString& caption)
{
    if (!caption.contains(u'&'))
        return caption;
    QString out = caption;
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace morvane
