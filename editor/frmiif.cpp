// The main window: its controls, start-up, activation and closing.
#include "frmiif.h"

#include "checkspanel.h"
#include "panehighlighter.h"
#include "settings/baspublics.h"
#include "settings/placement.h"
#include "settings/settings.h"
#include "textpane.h"
#include "ui/frmconfig.h"
#include "ui/helpviewer.h"
#include "ui/toolbaricons.h"

#include <ctliif/ctliif.h>
#include <ctliif/registration.h>
#include <platform/help_path.h>
#include <platform/picture_box.h>
#include <platform/services.h>
#include <platform/twips.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QWindow>

namespace brelok {

namespace {
// The pane's top edge in twips; restoreSettings places the splitter at this plus the stored pane
// height.
constexpr int kPaneTop = 600;
// The smallest window worth opening, and the least of the tree area a stored pane
// height leaves (twips): the status bar, the margins and a strip of the tree.
constexpr QSize kSmallestWindow(4500, 3000);
constexpr int kLeastBelowPane = 1800;
// Starting widths in twips of the five status panels; the fifth stretches, so its minimum is held
// at 1440 rather than its 3435.
constexpr int kPanelWidths[] = {2000, 1440, 1440, 1440, 3435};

// One toolbar button: key is the action's text, object name and m_buttons key; image goes to
// toolbarIcon; separatorBefore opens a new group; command runs through runGuarded.
struct ButtonSpec
{
    const char16_t* key;
    const char16_t* tooltip;
    const char16_t* image;
    bool separatorBefore;
    void (frmIif::*command)();
};

// Three dots, as splitters show them.
QPixmap splitterGrip(const QColor& color)
{
    QPixmap grip(27, 5);
    grip.fill(Qt::transparent);
    QPainter painter(&grip);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(1 + i * 10, 0.5, 4, 4));
    return grip;
}
} // namespace

frmIif::frmIif(platform::Services& services, QWidget* parent)
    : platform::Form(services, QStringLiteral("frmIif"), parent), m_settings(services)
{
    morvane::registerControls(); // the window builds its trees from the registry
    setWindowTitle(QStringLiteral("Brelok"));
    setAcceptDrops(true);
    // A replaceable function, so tests can stand in for the dialog; the dialog gets a callback
    // that writes status panels while it is open.
    showConfig = [this] {
        FrmConfig dialog(
            m_settings, [this](int panel, const QString& text) { setPanelText(panel, text); },
            this);
        return dialog.ShowConfig();
    };
    m_settings.load(); // the recent files menu is built from them
    buildControls();
    auto* quit = new QShortcut(QKeySequence::Quit, this);
    connect(quit, &QShortcut::activated, this, &QWidget::close);
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [this] { runCommand(QStringLiteral("Aide")); });
    buildToolbar();
    buildHistory();
    buildLogic();
    buildZoom();
    buildFiles();
    buildMenu();
    // Runs after every control is built, since it sets the panels' text, the pane's font, the
    // splitter and the tree's zoom on them.
    restoreSettings();
    // Nothing is selected yet: nothing to cut or copy.
    onPaneSelectionChanged();
}

frmIif::~frmIif()
{
    // The panel hides, and the history clears, as the window's children go, after this
    // window's own members.
    if (m_checks)
        m_checks->disconnect(this);
    // Disconnected here so signals the panel or the history send while being destroyed reach no
    // slot of a window whose members are already gone.
    if (m_history)
        m_history->disconnect(this);
    // The application-wide filter is only installed while What's This mode is on; removing it
    // stops qApp calling eventFilter on a destroyed window.
    if (m_whatsThis)
        qApp->removeEventFilter(this);
}

void frmIif::buildControls()
{
    m_rtfMain = new TextPane(this);
    m_rtfMain->setObjectName(QStringLiteral("rtfMain"));
    setTwipsGeometry(m_rtfMain, QRect(120, kPaneTop, 9855, 975));

    m_lblRedim = new QLabel(this);
    m_lblRedim->setObjectName(QStringLiteral("lblRedim"));
    m_lblRedim->setCursor(Qt::SizeVerCursor);
    // A grip in the middle of the window shows where to take the boundary.
    m_lblRedim->setAlignment(Qt::AlignCenter);
    m_lblRedim->setPixmap(splitterGrip(palette().color(QPalette::Mid)));
    setTwipsGeometry(m_lblRedim, QRect(0, 1560, 20000, 135));
    // The window's eventFilter watches the splitter label, the tree area and the surface inside
    // it.
    m_lblRedim->installEventFilter(this);

    m_picContain = new QWidget(this);
    m_picContain->setObjectName(QStringLiteral("picContain"));
    m_picContain->installEventFilter(this);
    setTwipsGeometry(m_picContain, QRect(120, 1680, 9855, 4455));

    // A child of the tree area, so its geometry, like the scroll bars', is in the area's
    // coordinates.
    m_picIntern = new platform::PictureBox(m_picContain);
    m_picIntern->setObjectName(QStringLiteral("picIntern"));
    m_picIntern->setAcceptDrops(true);
    m_picIntern->installEventFilter(this);
    setTwipsGeometry(m_picIntern, QRect(0, 0, 5415, 2895));

    m_scrHIif = new QScrollBar(Qt::Horizontal, m_picContain);
    m_scrHIif->setObjectName(QStringLiteral("scrHIif"));
    setTwipsGeometry(m_scrHIif, QRect(840, 1800, 3735, 255));
    m_scrVIif = new QScrollBar(Qt::Vertical, m_picContain);
    m_scrVIif->setObjectName(QStringLiteral("scrVIif"));
    setTwipsGeometry(m_scrVIif, QRect(5400, 0, 255, 3975));
    m_picAngle = new QWidget(m_picContain);
    m_picAngle->setObjectName(QStringLiteral("picAngle"));
    m_picAngle->setAutoFillBackground(true);
    setTwipsGeometry(m_picAngle, QRect(2640, 600, 255, 255));

    m_staIif = new QStatusBar(this);
    m_staIif->setObjectName(QStringLiteral("staIif"));
    m_staIif->setSizeGripEnabled(false);
    // The fifth panel (i == 4) gets stretch 1 and takes the bar's leftover width; the first four
    // keep fixed minimums, the first 2000 twips, the others 1440.
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(m_staIif);
        panel->setObjectName(QStringLiteral("staIifPanel%1").arg(i + 1));
        panel->setMinimumWidth(platform::toPixels(i == 4 ? 1440 : kPanelWidths[i]));
        panel->resize(platform::toPixels(kPanelWidths[i]), panel->height());
        m_staIif->addWidget(panel, i == 4 ? 1 : 0);
        m_panels << panel;
    }

    // Context help: the pane, the tree area and the status bar have topics of their own
    // (the nodes' own topics win over the tree area's).
    setHelpContext(m_rtfMain, kHelpPane);
    setHelpContext(m_picContain, kHelpTreeArea);
    setHelpContext(m_staIif, kHelpOverview);

    // The static casts give the initializer list one element type; each of the eight controls is
    // adopted into the form's control collection.
    for (QWidget* w :
         {static_cast<QWidget*>(m_rtfMain), static_cast<QWidget*>(m_lblRedim), m_picContain,
          static_cast<QWidget*>(m_picIntern), static_cast<QWidget*>(m_scrHIif),
          static_cast<QWidget*>(m_scrVIif), m_picAngle, static_cast<QWidget*>(m_staIif)})
        controls().adopt(w);

    connect(m_rtfMain, &TextPane::enterPressed, this, &frmIif::onPaneEnter);
    connect(m_rtfMain, &TextPane::escapePressed, this,
            [this] { runCommand(QStringLiteral("Annuler")); });
    connect(m_rtfMain, &TextPane::clickedOrFocused, this, &frmIif::updatePasteButton);
    connect(m_rtfMain, &TextPane::rightReleased, this, &frmIif::showPaneMenu);
    connect(m_rtfMain, &TextPane::controlDropped, this,
            [this](const QString& name, QPoint pos) { dropControl(m_rtfMain, name, pos); });
    m_highlighter = new PaneHighlighter(m_rtfMain, [this] { return paneParams(); });
    // Qt calls slots in connection order, so on each caret move the parenthesis marks are updated
    // before the caret links and then the selection-dependent buttons.
    connect(m_rtfMain, &QPlainTextEdit::cursorPositionChanged, this,
            &frmIif::markMatchingParenthesis);
    connect(m_rtfMain, &QPlainTextEdit::cursorPositionChanged, this, &frmIif::onPaneCaretMoved);
    connect(m_rtfMain, &QPlainTextEdit::textChanged, this, &frmIif::onPaneTextChanged);
    // A caret that moves without selecting counts as a selection change too.
    connect(m_rtfMain, &QPlainTextEdit::selectionChanged, this, &frmIif::onPaneSelectionChanged);
    connect(m_rtfMain, &QPlainTextEdit::cursorPositionChanged, this,
            &frmIif::onPaneSelectionChanged);
    // Both scroll bars feed the one onScroll, which reads both values.
    connect(m_scrHIif, &QScrollBar::valueChanged, this, &frmIif::onScroll);
    connect(m_scrVIif, &QScrollBar::valueChanged, this, &frmIif::onScroll);
}

void frmIif::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    setHelpContext(m_toolbar, kHelpToolbar);
    // Seven groups: New, Open, Save as | Validate, Cancel, Undo, Redo | Cut, Copy, Paste, Copy the
    // formula, Export | Arrange, Fit | Simulation, Checks | Font, Settings | Help.
    static constexpr ButtonSpec kButtons[] = {
        {u"Nouveau", u"Nouveau", u"New", false, &frmIif::commandNouveau},
        {u"Ouvrir", u"Ouvrir… (Ctrl+O)", u"Open", false, &frmIif::commandOuvrir},
        {u"EnregistrerSous", u"Enregistrer sous… (Ctrl+Maj+S)", u"Save", false,
         &frmIif::commandEnregistrerSous},
        {u"Enregistrer", u"Valider", u"Coche2", true, &frmIif::commandEnregistrer},
        {u"Annuler", u"Annuler", u"Delete", false, &frmIif::commandAnnuler},
        {u"Defaire", u"Défaire (Ctrl+Z)", u"Undo", false, &frmIif::commandDefaire},
        {u"Refaire", u"Refaire (Ctrl+Y)", u"Redo", false, &frmIif::commandRefaire},
        {u"Couper", u"Couper", u"Cut", true, &frmIif::commandCouper},
        {u"Copier", u"Copier", u"Copy", false, &frmIif::commandCopier},
        {u"Coller", u"Coller", u"Paste", false, &frmIif::commandColler},
        {u"CopierFormule", u"Copier la formule", u"Copy Formula", false,
         &frmIif::commandCopierFormule},
        {u"Exporter", u"Exporter", u"Export", false, &frmIif::commandExporter},
        {u"Arrange", u"Réorganiser", u"Reorg", true, &frmIif::commandArrange},
        {u"Ajuster", u"Ajuster l'arbre à la fenêtre (Ctrl+*)", u"Fit", false,
         &frmIif::commandAjuster},
        {u"Simulation", u"Simulation", u"Simulation", true, &frmIif::commandSimulation},
        {u"Verifications", u"Vérifications", u"Checks", false, &frmIif::commandVerifications},
        {u"Police", u"Police", u"SMALLCAP", true, &frmIif::commandPolice},
        {u"Configuration", u"Configuration", u"Properties", false, &frmIif::commandConfiguration},
        {u"Aide Qu'est ce que c'est", u"Aide Qu'est ce que c'est", u"Help What's This", true,
         &frmIif::commandWhatsThis},
        {u"Aide", u"Aide", u"HLP", false, &frmIif::commandAide},
    };
    // The key is the action's text, object name and m_buttons key, so button() and runCommand find
    // an action by the same name.
    for (const ButtonSpec& button : kButtons) {
        if (button.separatorBefore)
            m_toolbar->addSeparator();
        const QString key = QString::fromUtf16(button.key);
        QAction* action = m_toolbar->addAction(toolbarIcon(QString::fromUtf16(button.image)), key);
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf16(button.tooltip));
        const auto command = button.command;
        // The member pointer is captured by value and every click goes through runGuarded rather
        // than calling the command directly.
        connect(action, &QAction::triggered, this, [this, command] { runGuarded(command); });
        m_buttons.insert(key, action);
    }
}

QAction* frmIif::button(const QString& key) const
{
    // An unknown key gives nullptr.
    return m_buttons.value(key);
}

// Panels are numbered 1 to 5; any other number is the caller's mistake.
QString frmIif::panelText(int panel) const
{
    // Without assertions, value() gives nullptr for an index out of range, so the result is an
    // empty string.
    Q_ASSERT(panel >= 1 && panel <= m_panels.size());
    const QLabel* label = m_panels.value(panel - 1);
    return label ? label->text() : QString();
}

void frmIif::setPanelText(int panel, const QString& text)
{
    Q_ASSERT(panel >= 1 && panel <= m_panels.size());
    if (QLabel* label = m_panels.value(panel - 1))
        label->setText(text);
    if (panel == 5)
        fitPathPanel();
}

// The stored settings, brought onto this screen: whatever the stored numbers, the
// window opens whole on it, with room for the tree below the pane.
void frmIif::restoreSettings()
{
    m_helpFile = platform::helpFilePath();
    const QRect wanted = platform::toPixels(m_settings.placement);
    // The screen holding the stored top-left corner is used, else the primary one; with no screen
    // at all the stored rectangle is used unchanged.
    QScreen* screen = QGuiApplication::screenAt(wanted.topLeft());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect placement = screen ? fitOnScreen(wanted, screen->availableGeometry(),
                                                 style()->pixelMetric(QStyle::PM_TitleBarHeight),
                                                 platform::toPixels(kSmallestWindow))
                                   : wanted;
    move(placement.topLeft());
    resize(placement.size());
    // Codes as saveSettings writes them: 1 minimized, 2 maximized, anything else normal.
    if (m_settings.windowState == 1)
        setWindowState(Qt::WindowMinimized);
    else if (m_settings.windowState == 2)
        setWindowState(Qt::WindowMaximized);

    // A 6000-twip window allows 6000 - 600 - 1800 = 3600; a stored height of 5000 puts the
    // splitter at 600 + 3600 = 4200. A window under 2400 twips gives 0, leaving the splitter at
    // the pane's top.
    const double mostEditHeight = qMax(0, platform::toTwips(height()) - kPaneTop - kLeastBelowPane);
    PlaceLimite(kPaneTop + qMin(m_settings.editHeight, mostEditHeight));
    m_rtfMain->setFont(m_settings.paneFont);

    const QStringList panels = m_settings.panelTexts();
    // The first four panels come from the settings, a missing entry giving an empty text; the
    // fifth always starts with the start-up hint.
    for (int i = 0; i < 4; ++i)
        setPanelText(i + 1, panels.value(i));
    setPanelText(5, kStartupHint);

    // The zoom is applied to the surface before showZoom reports it.
    m_picIntern->setZoomPercent(m_settings.zoom);
    showZoom();
}

// The window as it closes, into the settings.
void frmIif::saveSettings()
{
    m_settings.windowState = (windowState() & Qt::WindowMinimized)   ? 1
                             : (windowState() & Qt::WindowMaximized) ? 2
                                                                     : 0;
    // The position is the frame's, as move() takes it at start-up; the size is the
    // inner size, as resize() takes it.
    m_settings.placement = platform::toTwips(QRect(pos(), size()));
    // The pane's height, which restoreSettings adds to kPaneTop at the next start.
    m_settings.editHeight = twipsGeometry(m_rtfMain).height();
    m_settings.paneFont = m_rtfMain->font();
    m_settings.zoom = zoom();
    m_settings.save();
}

void frmIif::changeEvent(QEvent* event)
{
    platform::Form::changeEvent(event);
    // The paste button is refreshed each time the window becomes active, as it is when the pane is
    // clicked or focused.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        updatePasteButton();
}

void frmIif::closeEvent(QCloseEvent* event)
{
    // A refused close keeps the window and its tree, and saves no settings.
    if (!mayClose()) {
        event->ignore();
        return;
    }
    // The tree's boxes are removed before the settings are saved; clearing the pointer leaves no
    // master for the code that runs while the window goes.
    if (m_master) {
        m_master->RemoveAll(); // each step's failure is skipped inside
        m_master = nullptr;
    }
    saveSettings();
    event->accept();
}

QRect frmIif::twipsGeometry(const QWidget* widget)
{
    // Pixels to twips; the result is in the widget's parent's coordinates.
    return platform::toTwips(widget->geometry());
}

void frmIif::setTwipsGeometry(QWidget* widget, const QRect& twips)
{
    widget->setGeometry(platform::toPixels(twips));
}

} // namespace brelok
