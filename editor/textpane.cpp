#include "textpane.h"

#include <platform/control_drag.h>

#include <QDropEvent>
#include <QMetaMethod>
#include <QMimeData>
#include <QTextBlock>

namespace brelok {

namespace {
// Qt lays a line out and lets its glyphs go, to shape them again when it is drawn. A formula is
// one long line: its lines keep their glyphs from the layout to the drawing.
class GlyphKeepingLayout : public QPlainTextDocumentLayout
{
public:
    using QPlainTextDocumentLayout::QPlainTextDocumentLayout;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override
    {
        const QTextBlock last = document()->findBlock(qMax(0, from + charsAdded));
        for (QTextBlock block = document()->findBlock(from); block.isValid();
             block = block.next()) {
            block.layout()->setCacheEnabled(true);
            if (block == last)
                break;
        }
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
};
} // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent)
{
    auto* text = new QTextDocument(this);
    text->setDocumentLayout(new GlyphKeepingLayout(text));
    setDocument(text);
    setAcceptDrops(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A formula is one long line, laid out whole at each change of the pane's width: a scroll
    // bar that came and went as the text grew past the pane's height would wrap it all again.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TextPane::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    setReadOnly(locked);
    if (locked) {
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        m_editablePalette = palette();
        QPalette greyed = m_editablePalette;
        greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
        greyed.setColor(QPalette::Text, greyed.color(QPalette::Disabled, QPalette::Text));
        setPalette(greyed);
    } else {
        setPalette(m_editablePalette);
    }
}

int TextPane::selectionStart() const
{
    return textCursor().selectionStart();
}

int TextPane::selectionLength() const
{
    const QTextCursor c = textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextPane::setSelection(int start, int length)
{
    QTextCursor c = textCursor();
    const int size = document()->characterCount() - 1;
    c.setPosition(qBound(0, start, size));
    c.setPosition(qBound(0, start + length, size), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

void TextPane::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && isSignalConnected(QMetaMethod::fromSignal(&TextPane::enterPressed))) {
        event->accept();
        Q_EMIT enterPressed();
        return;
    }
    if (key == Qt::Key_Escape &&
        isSignalConnected(QMetaMethod::fromSignal(&TextPane::escapePressed))) {
        event->accept();
        Q_EMIT escapePressed();
        return;
    }
    // Ctrl+Y redoes, as Ctrl+Shift+Z does.
    if (event->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y) &&
        !isReadOnly()) {
        event->accept();
        redo();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

// Tab types a tab while the text is editable; Shift+Tab is the window's to place, whatever the
// state of the text.
bool TextPane::focusNextPrevChild(bool next)
{
    if (next)
        return QPlainTextEdit::focusNextPrevChild(next);
    return QWidget::focusNextPrevChild(next);
}

void TextPane::mousePressEvent(QMouseEvent* event)
{
    QPlainTextEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        Q_EMIT clickedOrFocused();
}

void TextPane::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        Q_EMIT rightReleased(event->globalPosition().toPoint());
}

void TextPane::focusInEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT clickedOrFocused();
}

// The window's own popup menu opens on the right-button release instead.
void TextPane::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

// Only plain text ever enters the pane.
bool TextPane::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText();
}

void TextPane::insertFromMimeData(const QMimeData* source)
{
    if (source->hasText())
        insertPlainText(source->text());
}

// Text from elsewhere only enters an editable pane; the window's own controls
// (the splitter, a node) may be dropped on it at any time.
bool TextPane::acceptsDrag(const QMimeData* data) const
{
    return platform::decodeControlDrag(data) || (data->hasText() && !m_locked);
}

void TextPane::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// While text from elsewhere is dragged over the pane, the caret follows the mouse.
void TextPane::dragMoveEvent(QDragMoveEvent* event)
{
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    if (platform::decodeControlDrag(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    // The drag reaches the pane through its viewport, in the viewport's coordinates.
    const int index = cursorForPosition(event->position().toPoint()).position();
    setSelection(index, 0);
    setFocus();
    event->acceptProposedAction();
}

// Dropped text replaces the selection; the selection is not moved afterwards.
void TextPane::dropEvent(QDropEvent* event)
{
    if (const auto drag = platform::decodeControlDrag(event->mimeData())) {
        event->acceptProposedAction();
        Q_EMIT controlDropped(drag->controlName,
                              viewport()->mapTo(this, event->position().toPoint()));
        return;
    }
    if (!acceptsDrag(event->mimeData())) {
        event->ignore();
        return;
    }
    const QString text = toPlainText();
    const int start = selectionStart();
    const int length = selectionLength();
    const int selectionStartBefore = start;
    setPlainText(text.left(start) + event->mimeData()->text() +
                 text.right(text.size() - start - length));
    setSelection(selectionStartBefore, length);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace brelok
