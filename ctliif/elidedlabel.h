#pragma once

#include <QLabel>
#include <QStringList>

namespace morvane {

// A label of fixed size that shows as much of its text as fits: the lines that fit
// (one line when it does not wrap), the last one ending with "…" when the text goes
// on beyond. A cut text is shown whole in the tooltip, unless the label has a tooltip
// of its own. Only the lines shown are laid out, so a text of any length is cheap.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(bool wrap, QWidget* parent = nullptr);

    // What the label shows, line by line, for its current text, font and size.
    QStringList shownLines() const;
    bool isElided() const;

    // A tooltip longer than this ends with "…": a tooltip is read at a glance.
    static constexpr qsizetype kToolTipLength = 2000;
    // Below this height in pixels a font is not read but seen as grey bars.
    static constexpr int kLeastReadableHeight = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Fitted
    {
        QStringList lines;
        bool elided = false;
    };
    Fitted fit() const;
    void paintGreeked(QPainter& painter, const QRect& area, int lineHeight);

    bool m_wrap;
};

} // namespace morvane
