#pragma once

#include <QFont>
#include <QSize>
#include <QStringList>

#include <memory>

class QColor;
class QPainter;
class QRect;

namespace morvane {

// A text in a rectangle of fixed size, as a box shows it: the lines that fit (one line when it
// does not wrap), the last one ending with "…" when the text goes on beyond. Only the lines
// shown are laid out, so a text of any length is cheap.
struct ElidedText
{
    QStringList lines;
    bool elided = false;

    static ElidedText fit(QStringView text, const QFont& font, QSize area, bool wrap);

    // A tooltip longer than this ends with "…": a tooltip is read at a glance.
    static constexpr qsizetype kToolTipLength = 2000;
    // Below this height in pixels a font is not read but seen as grey bars.
    static constexpr int kLeastReadableHeight = 6;
    static bool readable(const QFont& font);
    // The whole text, as a tooltip shows it.
    static QString toolTip(const QString& text);

    // Draws `text` in `area`: the lines fitted, or grey bars where the lines would run when the
    // font is too small to read (nothing is laid out then).
    static void paint(QPainter& painter, const QRect& area, QStringView text, const QFont& font,
                      const QColor& ink, bool wrap, const ElidedText* fitted);
};

// What a label showed last, kept while its text, font and size stay: a large tree repaints
// without laying its texts out again. Nothing is kept for a label never drawn, as most of a
// large tree's are.
class FittedCache
{
public:
    const ElidedText& of(QStringView text, const QFont& font, QSize area, bool wrap) const;
    void clear() { m_fitted.reset(); }

private:
    struct Fitted
    {
        ElidedText text;
        QFont font;
        QSize area;
    };
    mutable std::unique_ptr<Fitted> m_fitted;
};

} // namespace morvane
