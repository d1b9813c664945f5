#pragma once

#include "ctliif/elidedlabel.h"

#include <optional>

namespace morvane {

// A part label of a node. Its caption is stored with every "&" doubled, as the
// label shows "&&" as one ampersand; the widget displays the decoded text, cut
// with "…" where it does not fit.
class PartLabel : public ElidedLabel
{
    Q_OBJECT

public:
    explicit PartLabel(QWidget* parent = nullptr);

    // The stored caption, ampersands doubled.
    QString caption() const { return m_caption; }
    void setCaption(const QString& encoded);

    // The caption with "&&" read back as "&".
    QString decodedText() const { return decode(m_caption); }
    void setDecodedText(const QString& text);

    // A colour value: kColorWindow, kColorButtonFace or a plain 0x00BBGGRR colour.
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);

    bool isItalic() const { return font().italic(); }
    void setItalic(bool italic);

    // The part reached with Tab shows a focus frame.
    bool keyMark() const { return m_keyMark; }
    void setKeyMark(bool marked);

    // While on, the label is drawn as it prints: neither greyed, in italics nor framed. Its
    // own state is kept and shows again once it is off.
    void setPlainLook(bool plain);

    static QString encode(const QString& text);
    static QString decode(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    qint32 m_backColor;
    bool m_keyMark = false;
    struct Look
    {
        bool enabled;
        bool italic;
    };
    std::optional<Look> m_keptLook; // set while the plain look is on
};

} // namespace morvane
