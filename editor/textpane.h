#pragma once

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <functional>

namespace brelok {

// The text pane: plain text only. It reports the keys, clicks and drops the
// window handles, and lets the caret follow the mouse while text from another
// application is dragged over it.
class TextPane : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextPane(QWidget* parent = nullptr);

    // Lines wrap this many pixels short of the pane's width.
    void setWrapInset(int pixels) { setViewportMargins(0, 0, pixels, 0); }

    // The look of the text from document position `from` to `to`: ranges in document
    // positions, in order; the rest is drawn in the palette's text colour. The look is drawn
    // over the text rather than set as its formats, which would cut what Qt shapes into as
    // many pieces: a formula is one long line, laid out whole at each change of its width.
    using Colouring = std::function<QList<QTextLayout::FormatRange>(int from, int to)>;
    void setColouring(Colouring colouring);

    // While the tree is shown the pane holds its text, greyed and read-only; the
    // text can still be selected and copied with the mouse, the keyboard and the menu.
    void setLocked(bool locked);
    bool isLocked() const { return m_locked; }

    int selectionStart() const;
    int selectionLength() const;
    void setSelection(int start, int length);

Q_SIGNALS:
    // Enter and Escape, taken by the pane once something listens to these.
    void enterPressed();
    void escapePressed();
    void clickedOrFocused();
    void rightReleased(QPoint globalPos);
    // A control of the window (the splitter or a node) dropped on the pane, at `pos` in pixels.
    void controlDropped(const QString& controlName, QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool acceptsDrag(const QMimeData* data) const;
    void paintBlock(QPainter& painter, const QTextBlock& block, QPointF offset, const QRect& clip,
                    const QAbstractTextDocumentLayout::PaintContext& context);
    void paintLine(QPainter& painter, const QTextLine& line, QPointF origin, int blockStart,
                   const QList<QTextLayout::FormatRange>& selections, const QColor& text);

    Colouring m_colouring;

    bool m_locked = false;
    QPalette m_editablePalette;
};

} // namespace brelok
