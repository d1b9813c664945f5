#pragma once

#include "formulafile.h"
#include "treefind.h"
#include "treehistory.h"
#include "treelogic.h"

#include "settings/settings.h"
#include <formula/reader.h>

#include <ctliif/ctliif.h>
#include <platform/form.h>

#include <QPointer>
#include <QTextEdit>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QScrollBar;
class QStatusBar;
class QToolBar;
class QUndoStack;
class QWheelEvent;

namespace platform {
class PictureBox;
}

namespace brelok {

class ChecksPanel;
class FindBar;
class LogicOverlay;
class PaneHighlighter;
class TextPane;

// The pane holds plain lines; the tree reads line breaks as carriage return and line feed.
QString withCrLf(QString text);

// State of the text pane.
enum EEtat : qint32 {
    EtatVide = 0,    // the pane is empty
    EtatSaisie = 1,  // text typed or pasted; no tree built from it
    EtatArbre = 2,   // a tree exists and the pane shows its text (read-only)
    EtatEdition = 3, // the pane holds the text of one part being edited
};

// The main window: the text pane above, the tree of nodes below, the toolbar
// and the status bar. Geometry is kept in twips and converted at the widgets.
class frmIif : public platform::Form
{
    Q_OBJECT

public:
    explicit frmIif(platform::Services& services, QWidget* parent = nullptr);
    ~frmIif() override;

    // --- what the tests and the commands look at ------------------------------------
    EEtat meEtat() const { return m_etat; }
    morvane::CtlIif* miifMaster() const { return m_master; }
    TextPane* rtfMain() const { return m_rtfMain; }
    platform::PictureBox* picIntern() const { return m_picIntern; }
    QWidget* picContain() const { return m_picContain; }
    QWidget* picAngle() const { return m_picAngle; }
    QLabel* lblRedim() const { return m_lblRedim; }
    QScrollBar* scrHIif() const { return m_scrHIif; }
    QScrollBar* scrVIif() const { return m_scrVIif; }
    QToolBar* toolbar() const { return m_toolbar; }
    QAction* button(const QString& key) const;
    QString panelText(int panel) const; // 1 to 5
    void setPanelText(int panel, const QString& text);
    QMenu* mnuContextuel() const { return m_menu; }
    QString helpFile() const { return m_helpFile; }
    // What the tree decides: its checks and, while values are tried out, the simulation.
    const TreeLogic& logic() const { return m_logic; }
    ChecksPanel* checksPanel();
    LogicOverlay* logicOverlay() const { return m_overlay; }
    QLabel* simulationPanel() const { return m_simulationPanel; }
    // The box whose call holds the pane's caret, marked in the tree.
    morvane::CtlIif* caretBox() const;
    QMenu* markMenu() const { return m_markMenu; }
    PaneHighlighter* highlighter() const { return m_highlighter; }
    FindBar* findBar();
    QUndoStack* history() const { return m_history; }
    // The formula, the tree and where its boxes stand, as a step of the history keeps them.
    TreeSnapshot snapshot() const;
    const TreeFind& find() const { return m_find; }
    // The tree's zoom in percent, 10 to 200; the boxes keep their twips.
    int zoom() const;
    void setZoom(int percent);
    QLabel* zoomPanel() const { return m_zoomPanel; }
    // The text parameters and the nesting limit, as read at start-up and set by "Configuration".
    const Settings& settings() const { return m_settings; }
    // The formula's file, empty while it has none; the recent files, the latest first.
    QString filePath() const { return m_filePath; }
    QStringList recentFiles() const { return m_settings.recentFiles; }
    QMenu* recentMenu() const { return m_recentMenu; }
    // Reads a formula file into the pane and builds its tree, as "Ouvrir…" does.
    void openFormulaFile(const QString& path);
    // Reads the tree's logic again: after every change, and when the parameters change.
    void refreshLogic();

    // Geometry of a child widget in twips (window coordinates for the window's
    // own children, viewport coordinates for the tree area's).
    static QRect twipsGeometry(const QWidget* widget);

    // Shows the configuration dialog and tells whether new parameters were stored;
    // tests put the user's part in its place.
    std::function<bool()> showConfig;

    // --- operations -------------------------------------------------------------------------
    void CreeArborescence(const QString& texte);
    void PlaceLimite(double y);
    void relayout();
    // Runs a toolbar command as a click on its button would.
    void runCommand(const QString& key);
    // A window control (a node or the splitter) dropped at `pixels`, in the coordinates of
    // `target`.
    void dropControl(QWidget* target, const QString& controlName, QPoint pixels);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void showFindings(); // the checks panel, once made, follows the tree
    void buildControls();
    void buildToolbar();
    void buildMenu();
    void restoreSettings();
    void saveSettings();

    // text pane and tree
    void onPaneTextChanged();
    void onPaneEnter();
    void onPaneSelectionChanged();
    void updatePasteButton();
    void onEdit(const QString& controlId, const QString& texte);
    void onAreaChange();
    void onControlRemoved(bool last);
    void onControlAdded(const QString& controlId);
    void onBeginDrag(const QString& controlId);
    void onTextChanged(const QString& newText);
    void setPaneText(const QString& text);
    void showTreeText(const QString& text);
    void selectRefusal(std::optional<formula::Span> focus);
    // The parameters the pane's text is read with: the tree's while there is one.
    formula::TextParams paneParams() const;
    void markMatchingParenthesis();
    void applyPaneMarks();

    // the pane's text and the tree, linked
    void readLinks();
    void ensureLinks();
    void showLinks();
    void linkHover(morvane::CtlIif* node, int part);
    void onPaneCaretMoved();
    void lockPane(bool locked);
    void dropTree();
    // The whole formula: the tree's while there is one, the pane's otherwise.
    QString formulaText() const;

    // commands
    void runGuarded(void (frmIif::*command)());
    void commandCopier();
    void commandCopierFormule();
    void commandExporter();
    void commandDefaire();
    void commandRefaire();
    void scheduleRecord();
    void recordStep();
    void restoreStep(const TreeSnapshot& s);
    bool editingPart() const;
    void updateHistoryButtons();
    bool handleUndoKeys(QObject* watched, QEvent* event);
    void commandSupprimer();
    void commandCouper();
    void commandColler();
    void commandNouveau();
    void commandEnregistrer();
    void commandAnnuler();
    void commandArrange();
    void commandPolice();
    void commandConfiguration();
    void commandWhatsThis();
    void commandAide();
    void showPaneMenu(QPoint globalPos);
    void onSurfaceClick();
    bool moveDropped(morvane::CtlIif* node, QPoint grab);
    void nameTypingStep(const QString& name);
    bool handleWhatsThis(QObject* watched, QEvent* event);
    void applyEditedText();

    // what the tree decides
    void buildLogic();
    void buildHistory();
    void watchNode(morvane::CtlIif* node);
    bool handleLogicEvent(QObject* watched, QEvent* event);
    bool showPathToolTip(morvane::CtlIif* node, int area, QEvent* event);
    void showPath(const QString& path);
    void fitPathPanel();
    void showMarkMenu(int call, QPoint globalPos);
    void setMark(int call, formula::Mark mark);
    void commandSimulation();
    void commandVerifications();
    void onFindingChosen(int call, formula::Finding::Part part);
    void ensureNodeVisible(morvane::CtlIif* node);
    void openFind();
    void closeFind();
    void goToMatch();
    void placeFindBar();

    // files
    void buildFiles();
    void fillRecentMenu();
    void rememberFile(const QString& path);
    void forgetFile(const QString& path);
    bool formulaChangedSinceFile() const;
    void updateFileTitle();
    void commandOuvrir();
    void commandEnregistrerSous();
    void commandEnregistrerFichier();
    void saveFormulaFile(const QString& path, FileEncoding encoding);
    bool mayClose();
    bool saveBeforeClosing();
    void tellFileFailure(const QString& path, const QString& done, const QString& why);

    // zoom
    void buildZoom();
    void showZoom();
    void setZoomAround(int percent, QPoint anchor);
    void zoomBySteps(int steps);
    bool zoomByWheel(QWheelEvent* event);
    void commandAjuster();
    // Shows the tree at a zoom and an origin (the pixel of the surface where the tree's (0, 0)
    // lies); the caller lays the window out after it.
    void showAt(int percent, QPoint origin);
    int viewTwips(int modelTwips) const; // a length of the tree, as the zoom shows it
    static int scaledTwips(int modelTwips, int percent);
    QPoint viewPoint(QPoint modelTwips) const;    // a point of the tree on the surface, in twips
    QPoint treePoint(QPoint surfacePixels) const; // the point of the tree under a pixel
    // The origin that centres the boxes shown in the tree area at a zoom, or that puts their
    // left or top edge at the area's, where they do not fit.
    QPoint centredOrigin(int percent) const;

    // layout
    static constexpr int kTreeMargin = 500; // twips kept around the boxes in the scroll area
    QRect shownArea() const;
    QSize surfaceNeed(int percent, QPoint origin) const;
    void keepTreeOnSurface();
    int bottomReserve() const;
    bool checksPanelDocked() const;
    void placeChecksPanel();
    void placeScrollBars();
    bool scrollByWheel(QWheelEvent* event);
    void onScroll();
    void setTwipsGeometry(QWidget* widget, const QRect& twips);

    Settings m_settings;
    EEtat m_etat = EtatVide;
    QPointer<morvane::CtlIif> m_master;
    QString m_helpFile;

    QToolBar* m_toolbar = nullptr;
    TextPane* m_rtfMain = nullptr;
    QLabel* m_lblRedim = nullptr;
    QWidget* m_picContain = nullptr;
    platform::PictureBox* m_picIntern = nullptr;
    QScrollBar* m_scrHIif = nullptr;
    QScrollBar* m_scrVIif = nullptr;
    QWidget* m_picAngle = nullptr;
    QStatusBar* m_staIif = nullptr;
    QList<QLabel*> m_panels;
    QMenu* m_menu = nullptr;
    QHash<QString, QAction*> m_buttons;
    bool m_whatsThis = false;
    bool m_building = false; // a tree is being built from text

    TreeLogic m_logic;
    LogicOverlay* m_overlay = nullptr;
    ChecksPanel* m_checks = nullptr;
    QLabel* m_simulationPanel = nullptr;
    QMenu* m_markMenu = nullptr;
    PaneHighlighter* m_highlighter = nullptr;
    QString m_exportFolder; // where the last export went
    FindBar* m_findBar = nullptr;
    TreeFind m_find;

    QUndoStack* m_history = nullptr;
    TreeSnapshot m_shown; // the state the last step left
    bool m_recordPending = false;
    bool m_restoring = false;
    bool m_quietBuild = false; // a tree built again from the history tells nothing
    QString m_stepName;        // what the window's command running now calls its step
    int m_typingRun = -1;      // the pane's undo steps when typing was last recorded
    QString m_copiedCall;      // the copied call of a tree the history took away

    // Where each box's call and parts stand in the pane's text: the pane's text read again,
    // its calls in the boxes' order. Empty when it does not read as the tree.
    std::vector<formula::CallPlace> m_linkCalls;
    std::unique_ptr<formula::Reading> m_linkReading;
    QString m_linkText; // the pane's text as read, line ends as carriage return and line feed
    bool m_linksRead = false;
    int m_hoverCall = -1;
    int m_hoverPart = 0; // 0: the whole call
    QList<QTextEdit::ExtraSelection> m_parenMarks;
    QList<QTextEdit::ExtraSelection> m_linkMarks;
    int m_markMenuCall = -1;
    int m_pathPanelWidth = -1; // the first panel's own width, while it shows a path
    QString m_path;            // the path the first panel shows, while the mouse is over a box
    QLabel* m_zoomPanel = nullptr;
    QString m_filePath;
    QString m_fileText; // the formula as the file holds it, to tell a change
    FileEncoding m_fileEncoding = FileEncoding::Utf8;
    QMenu* m_recentMenu = nullptr;
    int m_wheelZoom = 0;                        // a fine wheel's turn not yet a whole notch
    QPointer<morvane::CtlIif> m_lastFocusedBox; // where Shift+Tab from the pane goes back
};

} // namespace brelok
