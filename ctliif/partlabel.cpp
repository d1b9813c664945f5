#include "ctliif/partlabel.h"

#include "ctliif/types.h"

#include <QPalette>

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
        c = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    p.setColor(QPalette::Window, c);
    setPalette(p);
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
