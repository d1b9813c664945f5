#pragma once

#include <QFont>
#include <QLine>
#include <QWidget>

#include <vector>

namespace bench {

// The floor of the tree's figures: one plain widget that keeps the boxes' rectangles and their
// four texts, lays them all out again at each scale and paints only what shows: each box framed
// with its title band, its title and its three parts as elided text (grey bars where the text is
// too small to read), and the lines between the boxes. What any drawing of the tree has to do,
// and nothing more.
class BoxesFloor : public QWidget
{
public:
    struct Box
    {
        QRect twips;
        QString title;
        QString parts[3]; // condition, value if true, value if false
    };

    explicit BoxesFloor(std::vector<Box> boxes, std::vector<QLine> lines,
                        QWidget* parent = nullptr);

    // The boxes at `percent`, the model's (0, 0) at the pixel `origin`.
    void setScale(int percent, QPoint origin = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Laid
    {
        QRect box;
        QRect band;
        QRect title;
        QRect parts[3];
    };

    std::vector<Box> m_boxes;
    std::vector<QLine> m_lines;
    std::vector<Laid> m_laid;
    std::vector<QLine> m_laidLines;
    QFont m_font;
    QFont m_bold;
};

} // namespace bench
