/*
 * Each part of a box shows its text through a PartLabel, which holds the text as a slice plus
 * flags for background colour, enabled, italic, hidden and key mark. Every setter that changes a
 * value calls changed(), so the owning box repaints. paint() fills the background, draws the text
 * elided to the area in an italic or plain font with active or disabled ink, and adds a focus
 * frame for the key mark. setPlainLook stashes enabled and italic and restores them later; encode
 * and decode double and undouble ampersands.
 */
#include "ctliif/partlabel.h"

#include <platform/control_surface.h>
#include <platform/line_surface.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace morvane {

namespace {
// The window and button-face values follow the application palette, so they track the current
// theme; any other value goes through the platform's conversion.
QColor colorOf(qint32 value)
{
    if (value == kColorWindow)
        return QApplication::palette().color(QPalette::Base);
    if (value == kColorButtonFace)
        return QApplication::palette().color(QPalette::Button);
    return platform::colorFromValue(value);
}
} // namespace

void PartLabel::changed()
{
    if (m_box)
        m_box->update();
}

void PartLabel::setDecodedText(const TextSlice& text)
{
    m_text = text;
    // The cached elided form belongs to the old text, so it is dropped before the repaint.
    m_shown.clear();
    changed();
}

void PartLabel::setBackColor(qint32 color)
{
    if (m_backColor == color)
        return;
    m_backColor = color;
    changed();
}

void PartLabel::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    changed();
}

void PartLabel::setItalic(bool italic)
{
    if (m_italic == italic)
        return;
    m_italic = italic;
    changed();
}

void PartLabel::setVisible(bool visible)
{
    if (m_hidden == !visible)
        return;
    m_hidden = !visible;
    changed();
}

void PartLabel::setKeyMark(bool marked)
{
    if (m_keyMark == marked)
        return;
    m_keyMark = marked;
    changed();
}

void PartLabel::setPlainLook(bool plain)
{
    // Plain look is on exactly when a look is kept, so repeating the current state does nothing
    // and restoring never reads an empty optional.
    if (plain == m_keptLook.has_value())
        return;
    if (plain) {
        m_keptLook = Look{m_enabled, m_italic};
        m_enabled = true;
        m_italic = false;
    } else {
        // Any enabled or italic set during the plain look is overwritten here by the saved values.
        m_enabled = m_keptLook->enabled;
        m_italic = m_keptLook->italic;
        m_keptLook.reset();
    }
    changed();
}

QFont PartLabel::fontFrom(const QFont& boxFont) const
{
    if (!m_italic)
        return boxFont;
    QFont italic = boxFont;
    italic.setItalic(true);
    return italic;
}

const ElidedText& PartLabel::shown(const QFont& font, QSize area) const
{
    return m_shown.of(m_text.view(), font, area, true);
}

void PartLabel::paint(QPainter& painter, const QRect& area, const QFont& boxFont) const
{
    if (m_hidden)
        return;
    painter.fillRect(area, colorOf(m_backColor));
    const QFont font = fontFrom(boxFont);
    const QColor ink = QApplication::palette().color(
        m_enabled ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    ElidedText::paint(painter, area, m_text.view(), font, ink, true,
                      ElidedText::readable(font) ? &shown(font, area.size()) : nullptr);
    // A label in plain look never shows the key frame, even when marked.
    if (!m_keyMark || m_keptLook)
        return;
    QStyleOptionFocusRect frame;
    if (m_box && m_box->surface())
        frame.initFrom(m_box->surface());
    frame.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    frame.rect = area.adjusted(1, 1, -1, -1);
    frame.backgroundColor = colorOf(m_backColor);
    QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter,
                                         m_box ? m_box->surface() : nullptr);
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
    // Decoding gives back what encode made: "a&b" becomes "a&&b" and then "a&b" again, while a
    // lone '&' is left as it is.
    return out.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

} // namespace morvane
