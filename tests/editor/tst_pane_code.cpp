// The text pane reads like code: colours as the formula is typed, the parenthesis that
// matches the one at the caret, and errors underlined before Enter. Real keys, real window.
#include "window_fixture.h"

#include <ctliif/ctliif.h>
#include <frmiif.h>
#include <panehighlighter.h>
#include <textpane.h>

#include <platform/testing/scripted_services.h>
#include <platform/testing/test_main.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVector3D>
#include <memory>

using namespace Qt::StringLiterals;
using brelok::frmIif;
using brelok::PaneHighlighter;
using Kind = formula::Tokens::Kind;

class TestPaneCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void typedFormulaIsColoured();
    void errorsAreUnderlinedWhileTyping();
    void unmatchedParenthesesShowTheirUnderline_data();
    void unmatchedParenthesesShowTheirUnderline();
    void matchingParenthesisFollowsTheCaret();
    void theRestIsDrawnAsQtDrawsIt_data();
    void theRestIsDrawnAsQtDrawsIt();
    void theTreesTextIsColouredToo_data();
    void theTreesTextIsColouredToo();
    void aRefusalSelectsWhatItIsAbout_data();
    void aRefusalSelectsWhatItIsAbout();
    void nothingShowsBehindARefusal_data() { aRefusalSelectsWhatItIsAbout_data(); }
    void nothingShowsBehindARefusal();
    void noPlaceholderShowsBehindANotice();

private:
    brelok::TextPane* pane() const { return m_window->rtfMain(); }
    void type(const QString& text)
    {
        QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClicks(pane(), text);
    }
    // The look of the character at `position` of line `line`, and whether the pane draws it
    // so: its glyph in the look's colour.
    bool looksLike(int position, Kind kind, int depth = 0, int line = 0) const
    {
        const int at = pane()->document()->findBlockByNumber(line).position() + position;
        const QTextCharFormat shown = m_window->highlighter()->formatAt(at);
        const QTextCharFormat expected = PaneHighlighter::formatOf(kind, depth);
        const QColor colour = expected.hasProperty(QTextFormat::ForegroundBrush)
                                  ? expected.foreground().color()
                                  : pane()->palette().color(QPalette::Text);
        return shown.foreground() == expected.foreground() &&
               shown.fontWeight() == expected.fontWeight() &&
               shown.underlineStyle() == expected.underlineStyle() && drawnIn(at, colour);
    }
    // Some pixel of the glyph at `at` is the background mixed with `colour` alone.
    bool drawnIn(int at, const QColor& colour) const
    {
        const QTextBlock block = pane()->document()->findBlock(at);
        const QTextLine line = block.layout()->lineForTextPosition(at - block.position());
        QTextCursor cursor(pane()->document());
        cursor.setPosition(at);
        const QRect left = pane()->cursorRect(cursor);
        const qreal width =
            line.cursorToX(at + 1 - block.position()) - line.cursorToX(at - block.position());
        const QImage image = pane()->viewport()->grab().toImage();
        const QColor background = pane()->palette().color(QPalette::Base);
        const auto ink = [&background](const QColor& c) {
            return QVector3D(background.redF() - c.redF(), background.greenF() - c.greenF(),
                             background.blueF() - c.blueF());
        };
        const QVector3D want = ink(colour);
        for (int y = left.top(); y < left.top() + qRound(line.ascent()); ++y) {
            for (int x = left.left(); x < left.left() + qCeil(width); ++x) {
                const QVector3D got = ink(image.pixelColor(x, y));
                if (got.length() >= 0.3f * want.length() &&
                    QVector3D::dotProduct(got, want) / (got.length() * want.length()) > 0.97f)
                    return true;
            }
        }
        return false;
    }
    // The boxes of the tree shown on the screen, each as its condition and values.
    QStringList shownBoxes() const
    {
        QStringList shown;
        for (const morvane::CtlIif* node : m_window->findChildren<morvane::CtlIif*>())
            if (node->isVisible())
                shown << node->Caption(1) + u" | " + node->Caption(2) + u" | " + node->Caption(3);
        return shown;
    }
    // The same pixels, but for a glyph's edge against a selection: Qt clips the text it draws
    // beside a selection with the selection's outline, which may take a pixel off a glyph that
    // reaches over it. A caret, a glyph or a selection missing or moved is many pixels.
    static bool alike(const QImage& a, const QImage& b)
    {
        if (a.size() != b.size())
            return false;
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QColor p = a.pixelColor(x, y);
                const QColor q = b.pixelColor(x, y);
                differ += qAbs(p.red() - q.red()) > 8 || qAbs(p.green() - q.green()) > 8 ||
                          qAbs(p.blue() - q.blue()) > 8;
            }
        return differ <= 4;
    }
    QList<int> marked() const
    {
        QList<int> at;
        for (const QTextEdit::ExtraSelection& s : pane()->extraSelections())
            at << s.cursor.selectionStart();
        return at;
    }

    testing::OpenWindow m_open;
    std::unique_ptr<platform::testing::ScriptedServices>& m_services = m_open.services;
    std::unique_ptr<frmIif>& m_window = m_open.window;
};

void TestPaneCode::init()
{
    QVERIFY(m_open.open(QSize(1000, 700)));
}

void TestPaneCode::cleanup()
{
    QVERIFY(m_open.close());
}

void TestPaneCode::aRefusalSelectsWhatItIsAbout_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<int>("answer"); // to the box, or the question
    QTest::addColumn<QString>("selected");
    const int ok = int(platform::MsgAnswer::Ok);
    QTest::newRow("a closing parenthesis too many") << u"Iif(a, (b), c))"_s << ok << u")"_s;
    QTest::newRow("an opening parenthesis left open") << u"Iif(a, Left(b, c)"_s << ok << u"("_s;
    QTest::newRow("text before the call") << u"[x] & Iif(a, b, c)"_s << ok << u"[x] &"_s;
    QTest::newRow("arguments in surplus") << u"Iif(a, b, c, d, e)"_s << ok << u", d, e"_s;
    QTest::newRow("surplus on a continued line") << u"Iif(a, _\nb, c, _\nd)"_s << ok << u", _\nd"_s;
    QTest::newRow("a missing argument") << u"x + Iif(a)"_s << ok << u"Iif(a)"_s;
    QTest::newRow("a quote never closed, declined")
        << u"Iif(a, \"b, c)"_s << int(platform::MsgAnswer::No) << u"\"b, c)"_s;
    QTest::newRow("no call at all: the whole text") << u"a + b"_s << ok << u"a + b"_s;
}

// After the box, the pane selects what it was about, for the user to mend at once.
void TestPaneCode::aRefusalSelectsWhatItIsAbout()
{
    QFETCH(QString, formula);
    QFETCH(int, answer);
    QFETCH(QString, selected);
    // The node control's own reading, whose refusals these are.
    QVERIFY(m_open.close());
    QVERIFY(m_open.open(QSize(1000, 700), true));
    m_services->answer(platform::MsgAnswer(answer));
    pane()->setPlainText(formula);
    pane()->moveCursor(QTextCursor::End);
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_Return);
    QVERIFY(!m_window->miifMaster());
    QCOMPARE(pane()->toPlainText(), formula);
    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(pane()->textCursor().selectedText().replace(QChar::ParagraphSeparator, u'\n'),
             selected);
    QVERIFY(pane()->hasFocus());
}

// While the box says why a text gives no tree, nothing stands in the tree area behind it.
void TestPaneCode::nothingShowsBehindARefusal()
{
    QFETCH(QString, formula);
    QFETCH(int, answer);
    // The node control's own reading, whose refusals these are.
    QVERIFY(m_open.close());
    QVERIFY(m_open.open(QSize(1000, 700), true));
    QStringList behind;
    m_services->setWhileBoxOpen([&](const platform::MessageRequest&) { behind << shownBoxes(); });
    m_services->answer(platform::MsgAnswer(answer));
    pane()->setPlainText(formula);
    pane()->moveCursor(QTextCursor::End);
    pane()->setFocus();
    QTest::keyClick(pane(), Qt::Key_Return);
    QVERIFY(!m_window->miifMaster());
    QCOMPARE(m_services->shown().size(), 1);
    QCOMPARE(behind, QStringList());
}

// A text that gives a tree after a notice shows no box of placeholders behind the notice.
void TestPaneCode::noPlaceholderShowsBehindANotice()
{
    // Read as the node control reads it, the text after the call is told about.
    QVERIFY(m_open.close());
    QVERIFY(m_open.open(QSize(1000, 700), true));
    QStringList behind;
    m_services->setWhileBoxOpen([&](const platform::MessageRequest&) { behind << shownBoxes(); });
    m_services->answer(platform::MsgAnswer::Ok);
    type(u"Iif(a, b, c) & \" kg\""_s);
    QTest::keyClick(pane(), Qt::Key_Return);
    QVERIFY(m_window->miifMaster());
    QCOMPARE(m_services->shown().size(), 1);
    QVERIFY2(!behind.join(u'\n').contains(u"Valeur si vrai"_s), qPrintable(behind.join(u'\n')));
    QCOMPARE(shownBoxes(), QStringList{u"a | b | c"_s});
}

void TestPaneCode::typedFormulaIsColoured()
{
    const QString f = u"Iif([A] > 0, \"x, (y\", Iif(b, 1, 2))"_s;
    type(f);
    QVERIFY(looksLike(0, Kind::Function));
    QVERIFY(looksLike(3, Kind::Paren, 0));
    QVERIFY(looksLike(4, Kind::Plain));
    QVERIFY(looksLike(11, Kind::Separator));
    QVERIFY(looksLike(13, Kind::Quoted));
    QVERIFY(looksLike(15, Kind::Quoted)); // a comma inside quotes
    QVERIFY(looksLike(17, Kind::Quoted)); // a parenthesis inside quotes
    QVERIFY(looksLike(22, Kind::Function));
    QVERIFY(looksLike(25, Kind::Paren, 1));
    QVERIFY(looksLike(27, Kind::Separator));
    QVERIFY(looksLike(33, Kind::Paren, 1));
    QVERIFY(looksLike(34, Kind::Paren, 0));
    QVERIFY(PaneHighlighter::formatOf(Kind::Paren, 0).foreground() !=
            PaneHighlighter::formatOf(Kind::Paren, 1).foreground());
}

void TestPaneCode::errorsAreUnderlinedWhileTyping()
{
    type(u"Iif(a, (b"_s);
    QVERIFY(looksLike(3, Kind::Unmatched));
    QVERIFY(looksLike(7, Kind::Unmatched));
    QTest::keyClicks(pane(), u"))"_s);
    QVERIFY(looksLike(3, Kind::Paren, 0));
    QVERIFY(looksLike(7, Kind::Paren, 1));
    QTest::keyClicks(pane(), u" & \"kg"_s);
    QVERIFY(looksLike(14, Kind::OpenQuote));
    QTest::keyClicks(pane(), u"\""_s);
    QVERIFY(looksLike(14, Kind::Quoted));

    // A parenthesis closed on the next line colours the line before again.
    pane()->clear();
    pane()->insertPlainText(u"Iif(a,\n(b, c"_s);
    QVERIFY(looksLike(3, Kind::Unmatched, 0, 0));
    QTest::keyClicks(pane(), u"))"_s);
    QTRY_VERIFY(looksLike(3, Kind::Paren, 0, 0));
    QVERIFY(looksLike(0, Kind::Paren, 1, 1));
}

void TestPaneCode::unmatchedParenthesesShowTheirUnderline_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("at"); // the parenthesis without a partner
    QTest::addColumn<int>("pointSize");
    QTest::newRow("a closing one too many") << u"Iif(a, b, c))"_s << 12 << 8;
    QTest::newRow("one too many, larger") << u"Iif(a, b, c))"_s << 12 << 14;
    QTest::newRow("a closing one first") << u")Iif(a, b, c)"_s << 0 << 11;
    QTest::newRow("an opening one left open") << u"Iif(a, b, c) & (x"_s << 15 << 8;
    QTest::newRow("left open, larger") << u"Iif(a, b, c) & (x"_s << 15 << 14;
    QTest::newRow("an opening one, further") << u"Iif(a, bb, c) & (x"_s << 16 << 11;
}

// The mark of a parenthesis without a partner is seen under it, whatever the font and
// wherever the parenthesis stands: a red line under the whole character, wider than the
// parenthesis itself.
void TestPaneCode::unmatchedParenthesesShowTheirUnderline()
{
    QFETCH(QString, text);
    QFETCH(int, at);
    QFETCH(int, pointSize);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSize(pointSize);
    pane()->setFont(font);
    type(text);
    QVERIFY(looksLike(at, Kind::Unmatched));
    QTextCursor cursor(pane()->document());
    cursor.setPosition(at);
    const QRect before = pane()->cursorRect(cursor);
    cursor.setPosition(at + 1);
    const int right = pane()->cursorRect(cursor).left();
    const QTextLine line = pane()->document()->firstBlock().layout()->lineAt(0);
    const int baseline = before.top() + qRound(line.ascent());
    const QImage shown = pane()->viewport()->grab().toImage();
    const auto red = [&shown](int x, int y) {
        const QColor c = shown.pixelColor(x, y);
        return c.red() > 160 && c.green() < 120 && c.blue() < 120;
    };
    bool underlined = false;
    for (int y = baseline + 1; y <= before.bottom() && !underlined; ++y) {
        underlined = true;
        for (int x = before.left() + 1; x < right - 1 && underlined; ++x)
            underlined = red(x, y);
    }
    QVERIFY2(underlined, qPrintable(u"no line under %1 (x %2 to %3, baseline %4)"_s.arg(at)
                                        .arg(before.left())
                                        .arg(right)
                                        .arg(baseline)));
}

void TestPaneCode::matchingParenthesisFollowsTheCaret()
{
    type(u"Iif(a, Mid(\")\", 1))"_s);
    QCOMPARE(marked(), (QList<int>{3, 18})); // the caret stands after the last one
    QTest::keyClick(pane(), Qt::Key_Home);
    QCOMPARE(marked(), QList<int>());
    for (int i = 0; i < 11; ++i)
        QTest::keyClick(pane(), Qt::Key_Right);
    QCOMPARE(marked(), (QList<int>{10, 17})); // a parenthesis in quotes is text
    QTest::keyClick(pane(), Qt::Key_Right);
    QTest::keyClick(pane(), Qt::Key_Right);
    QCOMPARE(marked(), QList<int>());
    QTest::keyClick(pane(), Qt::Key_End);
    QTest::keyClicks(pane(), u")"_s); // one too many: nothing to match
    QCOMPARE(marked(), QList<int>());
    QVERIFY(looksLike(19, Kind::Unmatched));
}

void TestPaneCode::theRestIsDrawnAsQtDrawsIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from"); // the selection, -1 for the caret at the end
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<int>("scroll"); // the scroll bar's value
    const QString one = u"Iif([A] > 0, \"x, (y\", Iif(b, 1, 2))"_s;
    QString wrapped;
    for (int i = 0; i < 60; ++i)
        wrapped += u"Iif([Champ %1] <> \"a, b\", %1, "_s.arg(i);
    wrapped += u"0"_s + QString(60, u')');
    QTest::newRow("the caret and a mark") << one << -1 << 0 << false << 0;
    QTest::newRow("a selection") << one << 4 << 15 << false << 0;
    QTest::newRow("several lines") << u"Iif(a, _\n\"b\", _\nIif(c, 1))"_s << 2 << 12 << false << 0;
    QTest::newRow("greyed, a selection") << one << 0 << 3 << true << 0;
    QTest::newRow("a long line, scrolled") << wrapped << 500 << 40 << false << 7;
}

// The text is drawn over Qt's own drawing of the pane: with nothing coloured, not a pixel
// differs (caret, selection, marks, a greyed pane, a scrolled one); with the colours, text under
// the selection is as Qt draws it.
void TestPaneCode::theRestIsDrawnAsQtDrawsIt()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, length);
    QFETCH(bool, locked);
    QFETCH(int, scroll);
    QTest::mouseClick(pane()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    pane()->insertPlainText(text);
    pane()->setLocked(locked);
    if (from >= 0)
        pane()->setSelection(from, length);
    pane()->verticalScrollBar()->setValue(scroll);
    const auto shown = [this](brelok::TextPane::Colouring colouring) {
        pane()->setColouring(std::move(colouring));
        return pane()->viewport()->grab().toImage();
    };
    brelok::PaneHighlighter* colours = m_window->highlighter();
    const QImage qt = shown({});
    QVERIFY(alike(shown([](int, int) { return QList<QTextLayout::FormatRange>(); }), qt));
    const QImage coloured = shown([colours](int f, int t) { return colours->formats(f, t); });
    QVERIFY(coloured != qt);
    if (from < 0)
        return;
    QTextCursor cursor(pane()->document());
    cursor.setPosition(from);
    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
    for (int at = from; at < from + length; ++at) {
        cursor.setPosition(at);
        const QRect left = pane()->cursorRect(cursor);
        cursor.setPosition(at + 1);
        const QRect right = pane()->cursorRect(cursor);
        if (right.top() != left.top())
            continue; // the line ends there
        // Inside the character's cell: a bold neighbour may reach a pixel over its edge.
        const QRect glyph(left.topLeft() + QPoint(1, 0), QPoint(right.left() - 2, left.bottom()));
        QVERIFY2(alike(coloured.copy(glyph), qt.copy(glyph)), qPrintable(u"at %1"_s.arg(at)));
    }
}

void TestPaneCode::theTreesTextIsColouredToo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("kept as typed") << u"Iif(a, \"b\", Iif(c, 1))"_s;
    // The tree writes it anew: the pane is given a new text, coloured once it stands.
    QTest::newRow("written anew") << u"iif(a,\"b\",IIF(c,1))"_s;
}

void TestPaneCode::theTreesTextIsColouredToo()
{
    QFETCH(QString, typed);
    type(typed);
    QTest::keyClick(pane(), Qt::Key_Return);
    QVERIFY(m_window->miifMaster());
    QVERIFY(pane()->isLocked());
    QCOMPARE(pane()->toPlainText(), u"Iif(a, \"b\", Iif(c, 1))"_s);
    QVERIFY(looksLike(0, Kind::Function));
    QVERIFY(looksLike(7, Kind::Quoted));
    QVERIFY(looksLike(12, Kind::Function));
}

BRELOK_TEST_MAIN(TestPaneCode)
#include "tst_pane_code.moc"
