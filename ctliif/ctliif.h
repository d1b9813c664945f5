#pragma once

#include "ctliif/elidedtext.h"
#include "ctliif/partlabel.h"
#include "ctliif/textslice.h"
#include "ctliif/types.h"

#include <formula/diagnosis.h>
#include <formula/rare.h>
#include <platform/windowless_control.h>

#include <QPointer>
#include <QVariant>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QMenu;
class QWidget;

namespace formula {
struct Call;
struct Reading;
struct TextParams;
struct Value;
} // namespace formula

namespace platform {
enum class MsgIcon;
class LineSurface;
class OwnerForm;
class Services;
} // namespace platform

namespace morvane {

// One call of the Iif function, shown as a box with a title bar, the condition,
// the value if true and the optional value if false. A value that is itself a
// call is shown by a child node placed below, joined by a connector line. The
// node whose Niveau is 1 is the master of its tree; the host talks to the
// master only and receives, through it, the events of every node.
//
// Geometry is in twips in the coordinate space of the nodes' container. The node is a windowless
// control: the container, a surface, draws it with the whole tree in one pass and gives it the
// mouse and the keyboard by hit area (its title, its parts, its body).
class CtlIif : public platform::WindowlessControl
{
    Q_OBJECT
    Q_PROPERTY(QString StringCopie READ StringCopie WRITE setStringCopie)
    Q_PROPERTY(bool CtlIsDirty READ CtlIsDirty WRITE setCtlIsDirty)
    Q_PROPERTY(qint16 CurX READ CurX WRITE setCurX)
    Q_PROPERTY(qint16 CurY READ CurY WRITE setCurY)
    Q_PROPERTY(QString Id READ Id WRITE setId)
    Q_PROPERTY(QString NomFonction READ NomFonction WRITE setNomFonction)
    Q_PROPERTY(QString SepArg READ SepArg WRITE setSepArg)
    Q_PROPERTY(QString SautLigne READ SautLigne WRITE setSautLigne)
    Q_PROPERTY(QString Citation READ Citation WRITE setCitation)
    Q_PROPERTY(qint32 TypeVrai READ TypeVrai)
    Q_PROPERTY(qint32 TypeFaux READ TypeFaux)
    Q_PROPERTY(QString Condition READ Condition WRITE setCondition)
    Q_PROPERTY(QVariant ValSiVrai READ ValSiVrai)
    Q_PROPERTY(QVariant ValSiFaux READ ValSiFaux)
    Q_PROPERTY(bool Erreur READ Erreur WRITE setErreur)
    Q_PROPERTY(QString Chemin READ Chemin WRITE setChemin)
    Q_PROPERTY(QString Titre READ Titre WRITE setTitre)
    Q_PROPERTY(qint16 Length READ Length)
    Q_PROPERTY(qint16 LengthCond READ LengthCond)
    Q_PROPERTY(qint16 LengthVrai READ LengthVrai)
    Q_PROPERTY(qint16 LengthFaux READ LengthFaux)
    Q_PROPERTY(qint16 Niveau READ Niveau WRITE setNiveau)
    Q_PROPERTY(QString MasterId READ MasterId WRITE setMasterId)
    Q_PROPERTY(QString ContainerId READ ContainerId WRITE setContainerId)
    Q_PROPERTY(QString ParentId READ ParentId WRITE setParentId)
    Q_PROPERTY(qint32 ParentPart READ ParentPart WRITE setParentPartValue)
    Q_PROPERTY(QString Texte READ Texte WRITE setTexte)
    Q_PROPERTY(bool Edition READ Edition)
    Q_PROPERTY(qint32 SelectedPart READ SelectedPart)
    Q_PROPERTY(QString SelectedText READ SelectedText)
    Q_PROPERTY(bool Selection READ Selection)

public:
    static constexpr int kWidth = 3000;  // twips
    static constexpr int kHeight = 1900; // twips
    static constexpr int kPictureNotSelected = 102;
    static constexpr int kPictureSelected = 101;

    explicit CtlIif(QWidget* parent = nullptr);
    ~CtlIif() override;

    // --- Public interface, in interface order ---------------------------------
    QString StringCopie() const { return m_stringCopie; }
    void setStringCopie(const QString& value) { m_stringCopie = value; }
    bool CtlIsDirty() const { return m_ctlIsDirty; }
    void setCtlIsDirty(bool value) { m_ctlIsDirty = value; }
    qint16 CurX() const { return m_curX; }
    void setCurX(qint16 value) { m_curX = value; }
    qint16 CurY() const { return m_curY; }
    void setCurY(qint16 value) { m_curY = value; }
    QString Id() const { return m_id; }
    void setId(const QString& value); // effective once only
    QString NomFonction() const { return m_nomFonction; }
    void setNomFonction(const QString& value) { m_nomFonction = value; }
    QString SepArg() const { return m_sepArg; }
    void setSepArg(const QString& value) { m_sepArg = value; }
    QString SautLigne() const { return m_sautLigne; }
    void setSautLigne(const QString& value) { m_sautLigne = value; }
    QString Citation() const { return m_citation; }
    void setCitation(const QString& value) { m_citation = value; }
    // TypeVrai for Vrai, TypeFaux for Faux, ETpValVide for any other part.
    ETpVal TypePart(ESelectedPart selPart) const;
    ETpVal TypeVrai() const { return m_typeVrai; }
    ETpVal TypeFaux() const { return m_typeFaux; }
    QString Condition() const { return m_condition; }
    void setCondition(const QString& value) { m_condition = value; }
    // The child node (as a QObject*) while the part holds a call, else the part's decoded text.
    QVariant ValSiVrai() const;
    QVariant ValSiFaux() const;
    bool Erreur() const { return m_erreur; }
    void setErreur(bool value) { m_erreur = value; }
    QString Chemin() const { return m_chemin; }
    void setChemin(const QString& value) { m_chemin = value; }
    QString Titre() const;
    void setTitre(const QString& value);
    qint16 Length() const;
    qint16 LengthCond() const;
    qint16 LengthVrai() const;
    qint16 LengthFaux() const;
    qint16 Niveau() const { return m_niveau; }
    void setNiveau(qint16 value); // 1 makes the node a master
    QString MasterId() const { return m_masterId; }
    void setMasterId(const QString& value); // passed on to the whole subtree
    QString ContainerId() const { return m_containerId; }
    void setContainerId(const QString& value) { m_containerId = value; }
    QString ParentId() const { return m_parentId; }
    void setParentId(const QString& value) { m_parentId = value; }
    ESelectedPart ParentPart() const { return m_parentPart; }
    void setParentPart(ESelectedPart value) { m_parentPart = value; }
    QString Texte() const;
    // Parses the text and builds the node and its subtree from it. Never throws:
    // failures are reported in message boxes and leave Erreur set.
    void setTexte(const QString& value);
    bool Edition() const { return m_edition; }
    ESelectedPart SelectedPart() const { return m_selectedPart; }
    QString SelectedText() const;
    bool Selection() const { return m_selection; }
    // Decoded text of part 1, 2 or 3; throws tavrin::Error for any other part.
    QString Caption(qint32 part) const;
    void setCaption(qint32 part, const QString& value);
    QObject* OwnerObj() const;
    // The master of the tree; throws tavrin::Error when MasterId names no control.
    CtlIif* MasterCtl() const;
    PointAncr RefPointAncr(ESelectedPart part) const;
    // Where the lines to the boxes of a part's calls start: a value's exit point, the middle
    // of the bottom edge for the condition and the formula's own box.
    PointAncr exitPoint(ESelectedPart part) const;

    bool DeselectAll();
    void PreSelecCtl(ESelectedPart part);
    void RemoveAll(bool preserveMe = false); // a failing step is skipped: never throws
    void Reline();
    void ModifTexte(const QString& newText);
    QString ReconsTexte();
    // A quiet tree tells nothing while it is built: the host rebuilds it from a text it
    // was already told about, as when a change is undone.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // The complete reading: every call of a text, wherever it stands (after "=", inside
    // another function, beside another call, in a condition, after other text in a
    // value), the text around the calls kept. A node reads the documented way unless its
    // host says otherwise before setting Texte; its children read as it does.
    bool LectureComplete() const { return m_complete; }
    void setLectureComplete(bool complete) { m_complete = complete; }
    // The top box of a formula of several calls side by side: it shows the formula, and
    // each of its calls is a child box.
    bool isFormulaBox() const { return m_formulaBox; }
    // The text the formula puts around the call of the top box, as "=Sum(" and ")": kept in
    // the formula, shown in the title's tooltip.
    QString textBefore() const { return m_avant; }
    QString textAfter() const { return m_suite; }
    // The number of this box among the calls of its parent's part; 0 when the part is
    // exactly this call (the box is the parent's extVrai or extFaux).
    qint32 rank() const { return m_rank; }
    // Whether a part shows calls of its own: a value that is one call, or text with calls in it.
    bool partHoldsCalls(qint32 part) const;
    // Whether a part is text with calls in it, each shown by a child box.
    bool holdsTextWithCalls(qint32 part) const { return !pieces(part).empty(); }
    // The child boxes in visiting order: the calls of the condition, of the value if true,
    // then of the value if false, each part's in text order.
    template <typename Visit> void forEachChild(Visit visit) const;
    std::vector<CtlIif*> children() const;
    bool hasChildren() const;
    // The whole tree as a formula value, the text around the top call and the formula box's
    // text with calls included; what the window's logic, export and history read.
    formula::Value toFormula() const;
    // Selects the box as a click on its title does, without a drag; false while an edit
    // with changes holds the tree.
    bool selectBox();
    // The subtree as a formula value: what its boxes show, nested calls in their place.
    formula::Call toCall() const;
    // The conditions under which this box is reached, or with a part, under which that
    // value is the result; in the words of the paths of a formula.
    QString conditionPath(ESelectedPart part = ESelectedPartAucun) const;
    bool GetMaxSize(qint32& x, qint32& y) const;
    void Reorganiser(std::vector<std::array<QVariant, 8>>* positions = nullptr,
                     qint16* rang = nullptr);
    void Arrange(LayoutTable* positions = nullptr, qint16* rang = nullptr);
    void GetInfo(qint16& nombre, qint16& niveaux) const;
    void LetParams(const QString& fonction, const QString& separation, const QString& saut,
                   const QString& citation);
    void SupprCtl(ESelectedPart part);
    qint16 GetNbIif() const;
    bool EditEnCours() const;
    void DefaultStatus();
    qint32 GetNewPos(qint16 niveau, const QString& id, qint32* last = nullptr) const;

    // --- Late binding -----------------------------------------------------------
    // Calls a member by dispatch identifier (see typelib.h). `args` holds the
    // arguments in declaration order; by-reference arguments are written back.
    QVariant Invoke(qint32 dispId, int kind, QVariantList& args);
    QVariant InvokeByName(const QString& member, int kind, QVariantList& args);

    // --- Placement, in twips ----------------------------------------------------
    qint32 Left() const { return m_left; }
    qint32 Top() const { return m_top; }
    qint32 Width() const { return kWidth; }
    qint32 Height() const { return kHeight; }
    void Move(qint32 left, qint32 top);
    // Any size asked for, the node keeps 3000 x 1900 twips.
    void Resize(qint32 width, qint32 height);
    // The zoom of the surface the node lies on: the surface shows the node's twips at it.
    int zoomPercent() const;

    // Where in the text given to a master the reason it gave no tree lies: the refusal's
    // subject, or the question the user declined; none once a tree is built.
    std::optional<formula::Span> refusalFocus() const { return m_refusalFocus; }

    // A collapsed box hides the boxes under it and shows their count; the formula is unchanged.
    // Collapsing or opening a branch raises AreaChange: the boxes shown take another room.
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    qint32 callsBelow() const;
    // Opens the collapsed boxes above this one.
    void reveal();
    // What the count at the right of the title band says while the box is collapsed ("+3");
    // empty while it is open.
    QString collapseBadge() const;

    // Called on the master: the name the host's history gives the last change made from a
    // box's menu or keys ("coller", "couper"…), emptied as it is taken.
    QString takeLastCommand() { return std::exchange(m_lastCommand, QString()); }

    // The part Tab has reached on the focused box, 1 to 3; 0 for none.
    qint32 keyPart() const { return m_keyPart; }

    // While on, the box is drawn as it prints (a picture of the tree): not selected, no part
    // greyed, in italics or framed. Its state stays as it is and shows again once it is off.
    void setPlainLook(bool plain);

    // --- State the host and the tests may look at ----------------------------------
    int BackgroundPicture() const { return m_picture; }
    CtlIif* extVrai() const { return m_extVrai; }
    CtlIif* extFaux() const { return m_extFaux; }
    PartLabel* partLabel(qint32 part); // 1, 2 or 3
    const PartLabel* partLabel(qint32 part) const;
    QString msTexteAvant() const { return m_texteAvant; }

    // --- Hit areas, in the box's own pixels ----------------------------------------------
    // The title (lblTitre 0 and 1), the three parts (lblIif 1 to 3) and the body around them.
    static constexpr qint32 kTitleArea = 0;
    static constexpr qint32 kBodyArea = -1;
    // What lies under a point of the box: a part (1 to 3, the value if false only while shown),
    // the title, or the body.
    qint32 areaAt(QPoint local) const;
    // Where an area lies in the box: the title's is its band (lblTitre 0), which holds its text.
    QRect areaRect(qint32 area) const;
    // The font an area's text is drawn in at the surface's zoom, and what it shows there.
    QFont areaFont(qint32 area) const;
    QStringList shownLines(qint32 area) const;
    bool isElided(qint32 area) const;
    // The title's tooltip: the whole title, the call's level and the text around the top call.
    QString titleToolTip() const;

    void paint(QPainter& painter, const QRect& exposed) override;
    bool focusNextPrevChild(bool next) override;
    int helpContextAt(QPoint local) const override;
    platform::AccessibleItem accessibleItem() const override;
    QList<platform::AccessibleItem> accessibleParts() const override;
    // The popup menus, built on first use: "mnuContextuelCond", "mnuContextuelValeur",
    // "mnuContextuelTitre".
    QMenu* menu(const QString& name);

Q_SIGNALS:
    void Edit(const QString& ControlId, const QString& Texte);
    void AreaChange();
    void ControlRemoved(bool Last);
    void ControlAdded(const QString& ControlId);
    void BeginDrag(const QString& ControlId);
    void TextChanged(const QString& NewText);
    void StatusMessage(const QString& Texte);
    // Every event above, also in generic form: its name and its arguments.
    void EventRaised(const QString& name, const QVariantList& args);

protected:
    bool event(QEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;
    void disconnectNotify(const QMetaMethod& signal) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class CtlIifTestAccess;

    void setKeyPart(qint32 part);
    void applyCollapse();
    // The area a press or a release goes to: a disabled part (the one in edit) takes none.
    qint32 inputAreaAt(QPoint local) const;
    void showToolTip(QPoint local, QPoint global);
    QRect titleTextRect() const; // lblTitre(1), over the band
    QRect badgeRect() const;

    void raiseBeginDrag(const QString& controlId);
    void raiseControlRemoved(bool last);
    void raiseEdit(const QString& controlId, const QString& texte);
    void raiseTextChanged(const QString& newText);
    void raiseControlAdded(const QString& controlId);
    void raiseAreaChange();
    void raiseStatusMessage(const QString& texte);
    void raiseEvent(int kind, const QVariantList& args,
                    const std::function<void(CtlIif*)>& emitTyped);
    void emitEvent(int kind, const QVariantList& args,
                   const std::function<void(CtlIif*)>& emitTyped);
    static const std::array<QMetaMethod, 8>& eventSignals();
    static bool isEventSignal(const QMetaMethod& signal);
    void setChild(ESelectedPart part, CtlIif* child);
    void attachNewLeaf(ESelectedPart part, CtlIif* child);
    void setRelayTo(CtlIif* parent);
    CtlIif* treeRoot() const;
    bool infoCacheCurrent(const CtlIif* root) const;
    void updateListenedCount();
    void levelChanging();
    void leaveTrees();

    platform::OwnerForm* owner() const;
    platform::Services& services() const;
    CtlIif* findNode(const QString& name) const;
    platform::LineSurface* drawingSurface() const;
    void drawConnector(PointAncr from, PointAncr to) const;

    formula::TextParams textParams() const;
    void read(const QString& value, bool alreadyTold);
    void tell(const formula::Diagnosis& diagnosis);
    void refuse(const std::optional<formula::Diagnosis>& why);
    void build(const formula::Reading& reading);
    struct BuildItem
    {
        CtlIif* node;
        const formula::Call* call;
        ESelectedPart part;
        qint32 rank;
        const formula::Value* value;
    };
    void buildCalls(std::vector<BuildItem> items, const formula::Reading& reading);
    void fill(const formula::Call& call, const formula::Reading& reading);
    CtlIif* showValue(ESelectedPart part, const formula::Value& value);
    void setPartType(ESelectedPart part, ETpVal type);
    void markValueInError(ESelectedPart part, const QString& text);
    bool buildChild(ESelectedPart part, const QString& text, bool alreadyTold = false);
    void reportParseFailure(const std::exception& failure);
    CtlIif* nodeInEdit();
    void applyEdit(const QString& newText);
    void applyEditCompletely(ESelectedPart part, const QString& newText);
    bool refusesPartText(const QString& text);

    // mouse and keyboard
    void pressOnPart(qint32 part);
    void pressOnTitle(QPoint twips);
    void releaseOnPart(Qt::MouseButton button, qint32 part);
    void releaseOnTitle(Qt::MouseButton button);
    void releaseOnBody(Qt::MouseButton button);
    bool refusedWhileDirty();
    CtlIif* neighbour(int key) const;
    void popup(QMenu* menu);
    QWidget* menuParent() const;
    void guarded(const std::function<void()>& action);
    void reportFailure(const std::exception& failure);

    // menu commands
    void noteCommand(const QString& name);
    void askAndDelete();
    void buildMenus();
    void copyNode();
    void copyNodeText();
    void copyPartText(qint32 part);
    void cutNode();
    void pasteIntoPart();
    void addNestedCall();
    void toggleValueIfFalse();
    void copyConditionPath();
    void editSelectedPart();

    void arrangeOne(LayoutTable& table, qint16& rang);
    struct WritingStep;
    std::vector<WritingStep> writingSteps() const;
    WritingStep partStep(qint32 part) const;
    void AjoutCtl(ESelectedPart part);
    CtlIif* addChild(ESelectedPart part);
    // A box for a call that stands in the text of a part: its number among the part's calls.
    CtlIif* addPieceChild(ESelectedPart part, qint32 rank);
    CtlIif* createChild(ESelectedPart part, qint32 rank);
    // Text with calls in it, and the calls a part holds.
    struct Piece
    {
        enum class Kind { Text, Call, Error };
        Kind kind = Kind::Text;
        // The text between the calls, a call kept as typed (Error), or a call's text as read
        // until its box takes over.
        QString text;
        QPointer<CtlIif> child; // the box of a call
    };
    std::vector<Piece>& pieces(qint32 part);
    const std::vector<Piece>& pieces(qint32 part) const;
    void setPieceChild(ESelectedPart part, size_t index, CtlIif* child);
    void detachPieceChild(CtlIif* child);
    QString placeholder(qint32 part) const;
    // Building from a reading, and a part of it from text.
    void buildFormula(const formula::Reading& reading);
    void fillPieces(ESelectedPart part, const formula::Value& value);
    CtlIif* addPieceChildFor(ESelectedPart part, size_t index);
    bool rebuildPart(ESelectedPart part, const QString& text, bool alreadyTold = false);
    bool rebuildFormula(const QString& text, bool alreadyTold);
    std::vector<std::pair<const CtlIif*, formula::Call*>> partValue(qint32 part,
                                                                    formula::Value& value) const;
    static void fillCalls(const CtlIif* top, formula::Call* root);
    void removeCalls(ESelectedPart part);
    void removePieceChild(CtlIif* child);
    bool DemandeSuppr();
    void SelecCtl();
    void EffaceLignes();
    void detachChild(ESelectedPart part);
    void detachChildNode(CtlIif* child);
    void setPicture(int resource);

    // state
    QString m_stringCopie;
    bool m_ctlIsDirty = false;
    qint16 m_curX = 0;
    qint16 m_curY = 0;
    qint16 m_niveau = 0;
    // GetInfo's last walk, valid while the same top's tree has not changed shape since.
    mutable struct
    {
        QPointer<const CtlIif> root;
        quint64 generation = 0;
        qint32 nombre = 0;
        qint16 niveaux = 0;
    } m_infoCache;
    QString m_id;
    QString m_parentId;
    QString m_masterId;
    QString m_condition;
    QString m_texteAvant;
    // Texte as the reading left it is written out only when asked for: on every level of
    // a deep formula it holds the nested calls' texts.
    struct ReadForm
    {
        QString function;
        QString separator;
        QString condition;
        TextSlice vrai;
        std::optional<TextSlice> faux;
    };
    mutable formula::Rare<ReadForm> m_readForm;
    mutable TextSlice m_texte;
    QString m_suite; // text after the call, kept as read: it is part of the value, not of a box
    QString m_chemin;
    QString m_containerId;
    QString m_nomFonction;
    QString m_sepArg;
    QString m_sautLigne;
    QString m_citation;
    bool m_erreur = false;
    bool m_edition = false;
    bool m_selection = false;
    ETpVal m_typeVrai = ETpValVide;
    ETpVal m_typeFaux = ETpValVide;
    ESelectedPart m_parentPart = ESelectedPartAucun;
    ESelectedPart m_selectedPart = ESelectedPartAucun;
    QPointer<CtlIif> m_extVrai;
    QPointer<CtlIif> m_extFaux;
    QPointer<CtlIif> m_relayTo;           // the parent that holds this node, while it does
    mutable QPointer<CtlIif> m_rootCache; // the top of the tree, while no link in it changed
    // What the top of a tree keeps for the whole tree, so that two trees never share it;
    // a node below a parent leaves it unused. Each generation moves on when the tree
    // changes shape or a chain of parents in it may have changed; a cache holds while the
    // generation it was made at is current.
    struct
    {
        quint64 shape = 1;
        quint64 links = 1;
        int listenedBelowParents = 0; // nodes listened to below a parent, see raiseEvent()
    } m_tree;
    mutable quint64 m_rootGeneration = 0;
    int m_eventConnections = 0;    // connections made to the event signals, less the ones undone
    bool m_countedNonRoot = false; // listened and below a parent: counted for raiseEvent()
    bool m_idFixe = false;
    bool m_quiet = false;
    bool m_complete = false;
    bool m_formulaBox = false;
    qint32 m_rank = 0;
    QString m_avant;                            // text before the top call, kept as read
    std::array<std::vector<Piece>, 3> m_pieces; // per part: empty unless text with calls

    mutable platform::OwnerForm* m_owner = nullptr; // see owner()
    qint32 m_left = 0;
    qint32 m_top = 0;
    int m_picture = kPictureNotSelected;
    bool m_plainLook = false;
    QString m_titre;          // lblTitre(1)
    FittedCache m_titleShown; // the title as last drawn
    // condition, value if true, value if false
    std::array<PartLabel, 3> m_partLabels{PartLabel(this), PartLabel(this), PartLabel(this)};
    QPointer<QMenu> m_menuCond;
    QPointer<QMenu> m_menuValeur;
    QPointer<QMenu> m_menuTitre;
    // The items whose state or text follows the node, set before each popup.
    QAction* m_pasteAction = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_editValueAction = nullptr;
    QAction* m_valueIfFalseAction = nullptr;
    QAction* m_foldAction = nullptr;
    QPoint m_popupAt; // where the mouse was released, for the popup menus
    // The area the mouse was pressed on, which has the mouse until it is released.
    std::optional<qint32> m_pressedArea;
    qint32 m_keyPart = 0;
    bool m_collapsed = false;
    bool m_hiddenByCollapse = false;
    std::optional<formula::Span> m_refusalFocus;
    QString m_lastCommand; // on the master

    void setParentPartValue(qint32 value) { m_parentPart = ESelectedPart(value); }
};

template <typename Visit> void CtlIif::forEachChild(Visit visit) const
{
    for (qint32 part = ESelectedPartCond; part <= ESelectedPartFaux; ++part) {
        if (part == ESelectedPartVrai && m_extVrai)
            visit(m_extVrai.data());
        if (part == ESelectedPartFaux && m_extFaux)
            visit(m_extFaux.data());
        for (const Piece& piece : m_pieces[size_t(part - 1)])
            if (piece.child)
                visit(piece.child.data());
    }
}

} // namespace morvane
