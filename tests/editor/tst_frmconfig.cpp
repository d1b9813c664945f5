/*
 * Drives the configuration dialog FrmConfig against Settings built on scripted platform services,
 * which keep written settings in memory and record each message box requested. DrivenConfig stands
 * in for the modal loop: ShowConfig runs a user script on the shown dialog, then records whether
 * the script left it open. ShowConfig's return value tells whether the parameters were validated.
 * The tests check the layout in twips, the tab order, the fields' length limits, the order of Ok's
 * checks and their messages, cancelling, refused writes, the nesting limit, Enter and Escape, the
 * presets and the reading mode, all through the widgets' object names.
 */
#include "settings/baspublics.h"
#include "settings/settings.h"
#include "ui/frmconfig.h"
#include "ui/helpviewer.h"

#include <platform/testing/scripted_services.h>
#include <platform/twips.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace brelok;
using namespace Qt::StringLiterals;
using platform::MessageRequest;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::testing::ScriptedServices;

namespace {

// Application and section under which every parameter checked here is stored and read back.
const QString kApp = u"Brelok"_s;
const QString kSection = u"Paramètres"_s;

// Scripted services that refuse every write from one key on.
class RefusingServices : public ScriptedServices
{
public:
    // The first key refused. Left empty, it equals none of the keys written here, so writes go on
    // to the base, which can still be told to fail with setFailWrites.
    QString refuseFrom;

    platform::WriteResult writeSetting(const QString& app, const QString& section,
                                       const QString& key, const QString& value) override
    {
        // Refusal is sticky: once the key named by refuseFrom comes, it and every key written
        // after it are refused. In the test below, refusing from SautLigne leaves only Fonction
        // and SepArg stored.
        if (key == refuseFrom)
            m_refusing = true;
        if (m_refusing)
            return {false, u"Accès refusé"_s};
        return ScriptedServices::writeSetting(app, section, key, value);
    }

private:
    bool m_refusing = false;
};

// The dialog with its modal loop replaced by a script playing the user; the script must close it.
// Settings of its own for each dialog, built before the dialog that is handed them.
struct OwnSettings
{
    explicit OwnSettings(platform::Services& services) : settings(services) {}
    Settings settings;
};

// Base order matters: OwnSettings comes first, so its settings are constructed before FrmConfig's
// constructor receives a reference to them.
class DrivenConfig : public OwnSettings, public FrmConfig
{
public:
    // The tests pass a writer that appends each panel number and text it is given, to check what
    // validation reports.
    DrivenConfig(platform::Services& services, PanelWriter writePanel = {})
        : OwnSettings(services), FrmConfig(settings, std::move(writePanel))
    {}

    // The script playing the user. It runs while the dialog is shown and must close it with Ok,
    // Annuler or the close box, or leftOpen is set.
    std::function<void(DrivenConfig&)> user;
    // Whether the dialog was still visible when the script returned, set anew on each showing.
    bool leftOpen = false;

    QLineEdit* field(const QString& name) const { return findChild<QLineEdit*>(name); }
    QPushButton* button(const QString& name) const { return findChild<QPushButton*>(name); }
    // Clears the field, then types key by key, so the field's length limit applies and the edit
    // counts as a change, as it would for a user.
    void type(const QString& name, const QString& text) const
    {
        field(name)->clear();
        QTest::keyClicks(field(name), text);
    }

protected:
    // Shows the dialog, runs the script, notes whether it is still visible, then hides it, so
    // ShowConfig returns even when the script left it open.
    void execModal() override
    {
        show();
        if (user)
            user(*this);
        leftOpen = isVisible();
        hide();
    }
};

struct Panel
{
    int number;
    QString text;
    // The defaulted comparison lets QCOMPARE compare whole lists of panels.
    bool operator==(const Panel&) const = default;
};

// Reads the four stored parameters in a fixed order, with "<absent>" for a key never written, so
// an empty stored value and a missing one stay apart.
QStringList storedParametres(const ScriptedServices& services)
{
    QStringList values;
    for (const QString& key : {u"Fonction"_s, u"SepArg"_s, u"SautLigne"_s, u"Citation"_s})
        values.append(services.storedSetting(kApp, kSection, key).value_or(u"<absent>"_s));
    return values;
}

// The in-memory parameters, in the same order as storedParametres, for direct comparison.
QStringList parameters(const Settings& settings)
{
    const formula::TextParams& p = settings.params;
    return {p.function, p.separator, p.continuation, p.quote};
}

// The parameters a fresh Settings holds when nothing is stored.
const QStringList kDefaults{u"Iif"_s, u", "_s, u" _"_s, u"\""_s};
// What storedParametres returns when none of the four keys was written.
const QStringList kNothingStored{u"<absent>"_s, u"<absent>"_s, u"<absent>"_s, u"<absent>"_s};

} // namespace

// Each slot builds its own services, settings and dialog; each _data slot gives the rows of the
// slot of the same name.
class TestFrmConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void controls_data();
    void controls();
    void focusOrder();
    void typingStopsAtTheLengthLimit_data();
    void typingStopsAtTheLengthLimit();

    void okChecksInOrder_data();
    void okChecksInOrder();
    void cancelStoresNothing_data();
    void cancelStoresNothing();
    void refusedWriteKeepsTheDialogOpen_data();
    void refusedWriteKeepsTheDialogOpen();
    void nestingLimitIsStored();
    void enterValidatesAndEscapeCancels_data();
    void enterValidatesAndEscapeCancels();
    void presetsFillTheFields_data();
    void presetsFillTheFields();
    void presetFollowsTheFields_data();
    void presetFollowsTheFields();
    void theReadingIsChosenAndKept();
};

void TestFrmConfig::init()
{
    // Each dialog has settings of its own: nothing carries over from one test to the next.
}

// One row per control: its parent's object name, its geometry in twips, the label or button text,
// its help topic and its tool tip. Each label shares the help topic of the field beside it.
void TestFrmConfig::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("helpTopic");
    QTest::addColumn<QString>("toolTip");

    const QString frame = u"Frame1"_s;
    const QString dialog = u"frmConfig"_s;
    QTest::newRow("Frame1") << frame << dialog << QRect(120, 120, 4575, 3975) << QString() << 0
                            << QString();
    QTest::newRow("lblPréréglage") << u"lblPréréglage"_s << frame << QRect(480, 180, 1575, 255)
                                   << u"Préréglage :"_s << 20 << QString();
    QTest::newRow("cboPréréglage")
        << u"cboPréréglage"_s << frame << QRect(2040, 120, 2055, 375) << QString() << 20
        << u"Les quatre paramètres d'un programme courant"_s;
    QTest::newRow("lblConfig0") << u"lblConfig0"_s << frame << QRect(480, 660, 1575, 255)
                                << u"Nom de la fonction :"_s << 20 << QString();
    QTest::newRow("txtFonction") << u"txtFonction"_s << frame << QRect(2040, 600, 2055, 375)
                                 << QString() << 20 << QString();
    QTest::newRow("lblConfig1") << u"lblConfig1"_s << frame << QRect(480, 1140, 2535, 255)
                                << u"Caractère séparateur d'arguments :"_s << 30 << QString();
    QTest::newRow("txtSéparateur")
        << u"txtSéparateur"_s << frame << QRect(3480, 1080, 615, 375) << QString() << 30
        << u"Cette zone de texte ne peut prendre qu'un caractère et deux espaces au plus"_s;
    QTest::newRow("lblConfig2") << u"lblConfig2"_s << frame << QRect(480, 1620, 2055, 255)
                                << u"Caractère de saut de ligne :"_s << 40 << QString();
    QTest::newRow("txtSaut")
        << u"txtSaut"_s << frame << QRect(3480, 1560, 615, 375) << QString() << 40
        << u"Cette zone de texte ne peut prendre que deux caractères dont un espace"_s;
    QTest::newRow("lblConfig3") << u"lblConfig3"_s << frame << QRect(480, 2100, 2175, 255)
                                << u"Caractère de citation de texte :"_s << 50 << QString();
    QTest::newRow("txtCitation") << u"txtCitation"_s << frame << QRect(3480, 2040, 615, 375)
                                 << QString() << 50
                                 << u"Cette zone de texte ne peut prendre qu'un caractère"_s;
    QTest::newRow("lblNiveaux") << u"lblNiveaux"_s << frame << QRect(480, 2580, 2535, 255)
                                << u"Niveaux d'imbrication au plus :"_s << 107 << QString();
    QTest::newRow("spnNiveaux") << u"spnNiveaux"_s << frame << QRect(3480, 2520, 615, 375)
                                << QString() << 107
                                << u"Un appel imbriqué plus profond est signalé"_s;
    QTest::newRow("lblLecture") << u"lblLecture"_s << frame << QRect(480, 3060, 1575, 255)
                                << u"Lecture :"_s << 60 << QString();
    QTest::newRow("cboLecture") << u"cboLecture"_s << frame << QRect(2040, 3000, 2055, 375)
                                << QString() << 60
                                << u"Complète : chaque appel, où qu'il soit ; stricte : un seul "
                                   "appel, en tête du texte"_s;
    // The two buttons sit on the dialog itself, outside the frame, with no help topic.
    QTest::newRow("cmdOk") << u"cmdOk"_s << dialog << QRect(120, 4320, 2175, 375) << u"Ok"_s << 0
                           << QString();
    QTest::newRow("cmdAnnuler") << u"cmdAnnuler"_s << dialog << QRect(2520, 4320, 2175, 375)
                                << u"Annuler"_s << 0 << QString();
}

void TestFrmConfig::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, twips);
    QFETCH(QString, text);
    QFETCH(int, helpTopic);
    QFETCH(QString, toolTip);

    // A fresh dialog for each row, with nothing stored.
    ScriptedServices services;
    Settings settings(services);
    FrmConfig dialog(settings);
    QCOMPARE(dialog.windowTitle(), u"Configuration de Brelok"_s);
    QCOMPARE(dialog.size(), platform::toPixels(QSize(4830, 4845)));
    // Ok starts disabled because nothing has changed yet.
    QVERIFY(!dialog.findChild<QPushButton*>(u"cmdOk"_s)->isEnabled());

    auto* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    // Compared after conversion with the same platform::toPixels used for the dialog's size.
    QCOMPARE(control->geometry(), platform::toPixels(twips));
    // Text is compared only on labels and buttons; the empty text column of other rows is ignored.
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->text(), text);
    if (auto* button = qobject_cast<QPushButton*>(control))
        QCOMPARE(button->text(), text);
    QCOMPARE(helpContextOf(control), helpTopic);
    QCOMPARE(control->toolTip(), toolTip);
}

void TestFrmConfig::focusOrder()
{
    ScriptedServices services;
    Settings settings(services);
    FrmConfig dialog(settings);
    QStringList order;
    // The walk starts at cmdOk and stops when the focus chain comes back round to it, so cmdOk is
    // recorded first and each widget once. Widgets without tab focus, such as the labels and the
    // frame, are left out.
    QWidget* widget = dialog.findChild<QWidget*>(u"cmdOk"_s);
    do {
        // A spin box's own line edit is part of the spin box.
        if ((widget->focusPolicy() & Qt::TabFocus) &&
            !qobject_cast<QAbstractSpinBox*>(widget->parentWidget()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget->objectName() != u"cmdOk"_s);
    // This order does not follow the rows from top to bottom: the three short fields come from the
    // quote up to the separator.
    QCOMPARE(order, QStringList({u"cmdOk"_s, u"cmdAnnuler"_s, u"cboPréréglage"_s, u"txtFonction"_s,
                                 u"txtCitation"_s, u"txtSaut"_s, u"txtSéparateur"_s,
                                 u"spnNiveaux"_s, u"cboLecture"_s}));
}

void TestFrmConfig::typingStopsAtTheLengthLimit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    // Each row types kept plus "xyz". The separator keeps three characters (" ; "), the
    // continuation two and the quote one, dropping "xyz", while the function's name keeps all
    // fourteen.
    QTest::newRow("txtFonction") << u"txtFonction"_s << u"NomTresLong"_s;
    QTest::newRow("txtSéparateur") << u"txtSéparateur"_s << u" ; "_s;
    QTest::newRow("txtSaut") << u"txtSaut"_s << u" _"_s;
    QTest::newRow("txtCitation") << u"txtCitation"_s << u"'"_s;
}

void TestFrmConfig::typingStopsAtTheLengthLimit()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    ScriptedServices services;
    DrivenConfig dialog(services);
    dialog.type(name, kept + u"xyz"_s);
    const QString expected = name == u"txtFonction"_s ? kept + u"xyz"_s : kept;
    QCOMPARE(dialog.field(name)->text(), expected);
    QVERIFY(dialog.button(u"cmdOk"_s)->isEnabled()); // any change enables Ok
}

void TestFrmConfig::okChecksInOrder_data()
{
    QTest::addColumn<QString>("fonction");
    QTest::addColumn<QString>("separateur");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::addColumn<QString>("focus");

    const QString noName = u"Le nom de la fonction doit être défini."_s;
    const QString noSeparator = u"Le séparateur d'arguments doit être défini."_s;
    const QString notSingle =
        u"Le séparateur d'arguments doit être un caractère unique, précédé ou "
        u"non et suivi ou nom d'un espace."_s;
    // Both fields empty: the name is checked before the separator, so only its message comes and
    // it takes the focus.
    QTest::newRow("empty name, before the separator")
        << QString() << QString() << noName << u"txtFonction"_s;
    QTest::newRow("empty separator") << u"Si"_s << QString() << noSeparator << u"txtSéparateur"_s;
    // The separator is one character with at most one space on each side: ", " and " ; " pass,
    // ",," and " ,;" do not, and three spaces pass as a space between two spaces.
    QTest::newRow("two commas") << u"Si"_s << u",,"_s << notSingle << u"txtSéparateur"_s;
    QTest::newRow("two characters inside spaces")
        << u"Si"_s << u" ,;"_s << notSingle << u"txtSéparateur"_s;
    QTest::newRow("comma space") << u"Si"_s << u", "_s << QString() << QString();
    QTest::newRow("semicolon between spaces") << u"Si"_s << u" ; "_s << QString() << QString();
    QTest::newRow("single character") << u"Si"_s << u";"_s << QString() << QString();
    QTest::newRow("spaces only") << u"Si"_s << u"   "_s << QString() << QString();
}

void TestFrmConfig::okChecksInOrder()
{
    QFETCH(QString, fonction);
    QFETCH(QString, separateur);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    // An empty message column means Ok is expected to accept the values.
    const bool accepted = message.isEmpty();

    ScriptedServices services;
    // One Ok answer is queued only when a message box is expected, and unscripted() must be empty
    // afterwards.
    if (!accepted)
        services.answer(MsgAnswer::Ok);
    QList<Panel> panels;
    DrivenConfig dialog(services, [&](int panel, const QString& text) {
        panels.append({panel, text});
    });
    bool openAfterOk = false;
    QString focusAfterOk;
    QString selectedAfterOk;
    dialog.user = [&](DrivenConfig& d) {
        d.type(u"txtFonction"_s, fonction);
        d.type(u"txtSéparateur"_s, separateur);
        // The continuation is set to "#" and the quote emptied. The quote is not checked, and its
        // empty value is stored as such rather than left absent.
        d.type(u"txtSaut"_s, u"#"_s);
        d.field(u"txtCitation"_s)->clear(); // not checked: may be empty
        d.button(u"cmdOk"_s)->click();
        openAfterOk = d.isVisible();
        focusAfterOk = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        // Read only on refusal, because accepted rows name no focus field.
        if (!accepted)
            selectedAfterOk = d.field(focus)->selectedText();
        // A refused Ok leaves the dialog open, so the script closes it with Annuler, and leftOpen
        // must then be false.
        if (openAfterOk)
            d.button(u"cmdAnnuler"_s)->click();
    };

    const bool modified = dialog.ShowConfig();
    QVERIFY(!dialog.leftOpen);
    QCOMPARE(services.unscripted().size(), 0);
    // ShowConfig reports a change only when Ok accepted the values.
    QCOMPARE(modified, accepted);
    QCOMPARE(openAfterOk, !accepted);
    if (accepted) {
        const QStringList values{u"Si"_s, separateur, u"#"_s, QString()};
        QCOMPARE(services.shown().size(), 0);
        QCOMPARE(parameters(dialog.settings), values);
        QCOMPARE(storedParametres(services), values);
        // On acceptance the panel writer is called once per parameter, panels 1 to 4 in order,
        // each with a label and the new value.
        QCOMPARE(panels, QList<Panel>({{1, u"Fonction = Si"_s},
                                       {2, u"Séparateur = "_s + separateur},
                                       {3, u"Saut de ligne = #"_s},
                                       {4, u"Citation = "_s}}));
    } else {
        QCOMPARE(services.shown(),
                 QList<MessageRequest>({{message, MsgButtons::Ok, MsgIcon::Information}}));
        // On refusal the offending field gets the focus with its whole text selected, and neither
        // the globals, the stored settings nor the panels change.
        QCOMPARE(focusAfterOk, focus);
        QCOMPARE(selectedAfterOk, dialog.field(focus)->text());
        QCOMPARE(parameters(dialog.settings), kDefaults);
        QCOMPARE(storedParametres(services), kNothingStored);
        QVERIFY(panels.isEmpty());
    }
}

void TestFrmConfig::cancelStoresNothing_data()
{
    QTest::addColumn<bool>("closeBox"); // the window's close box rather than Annuler
    QTest::newRow("Annuler") << false;
    QTest::newRow("close box") << true;
}

void TestFrmConfig::cancelStoresNothing()
{
    QFETCH(bool, closeBox);
    ScriptedServices services;
    QList<Panel> panels;
    DrivenConfig dialog(services, [&](int panel, const QString& text) {
        panels.append({panel, text});
    });

    // A first showing stores new parameters...
    dialog.user = [](DrivenConfig& d) {
        d.type(u"txtFonction"_s, u"Si"_s);
        d.button(u"cmdOk"_s)->click();
    };
    // The first showing stores "Si" with the defaults; these stored values are what the cancelled
    // showing must leave alone.
    QVERIFY(dialog.ShowConfig());
    const QStringList stored = storedParametres(services);
    // Panels from the first showing are dropped, so only the second showing's would be seen.
    panels.clear();

    // ...the next one, cancelled after edits, reports no change and stores nothing.
    QStringList shownFields;
    dialog.user = [&](DrivenConfig& d) {
        for (const QString& name :
             {u"txtFonction"_s, u"txtSéparateur"_s, u"txtSaut"_s, u"txtCitation"_s})
            shownFields.append(d.field(name)->text());
        d.type(u"txtFonction"_s, u"Autre"_s);
        d.type(u"txtSéparateur"_s, u";"_s);
        // The window's close box must act exactly as Annuler does.
        if (closeBox)
            d.close();
        else
            d.button(u"cmdAnnuler"_s)->click();
    };
    QVERIFY(!dialog.ShowConfig());
    QVERIFY(!dialog.leftOpen);
    // The reopened fields show what the first showing stored, not the defaults.
    QCOMPARE(shownFields, QStringList({u"Si"_s, u", "_s, u" _"_s, u"\""_s}));
    // The edits made before cancelling reach neither the globals nor the stored settings, and no
    // panel or message comes.
    QCOMPARE(parameters(dialog.settings), QStringList({u"Si"_s, u", "_s, u" _"_s, u"\""_s}));
    QCOMPARE(storedParametres(services), stored);
    QVERIFY(panels.isEmpty());
    QCOMPARE(services.shown().size(), 0);
}

void TestFrmConfig::refusedWriteKeepsTheDialogOpen_data()
{
    QTest::addColumn<QString>("refuseFrom"); // empty: every write refused
    QTest::addColumn<QString>("description");
    QTest::addColumn<QStringList>("stored");
    QTest::newRow("every write refused")
        << QString() << u"Écriture refusée : Paramètres/Fonction"_s << kNothingStored;
    QTest::newRow("refused from the third on")
        << u"SautLigne"_s << u"Accès refusé"_s
        << QStringList{u"Si"_s, u";"_s, u"<absent>"_s, u"<absent>"_s};
}

void TestFrmConfig::refusedWriteKeepsTheDialogOpen()
{
    QFETCH(QString, refuseFrom);
    QFETCH(QString, description);
    QFETCH(QStringList, stored);

    RefusingServices services;
    services.refuseFrom = refuseFrom;
    // With refuseFrom empty, the base fails every write instead, and its description names the
    // section and the key.
    services.setFailWrites(refuseFrom.isEmpty());
    // One Ok answer for the single error message expected.
    services.answer(MsgAnswer::Ok);
    QList<Panel> panels;
    DrivenConfig dialog(services, [&](int panel, const QString& text) {
        panels.append({panel, text});
    });
    bool openAfterOk = false;
    bool okEnabledAfterFailure = true;
    bool okEnabledAfterTyping = false;
    dialog.user = [&](DrivenConfig& d) {
        d.type(u"txtFonction"_s, u"Si"_s);
        d.type(u"txtSéparateur"_s, u";"_s);
        d.button(u"cmdOk"_s)->click();
        openAfterOk = d.isVisible();
        // A failed write disables Ok until the next edit; one Backspace in txtSaut enables it
        // again.
        okEnabledAfterFailure = d.button(u"cmdOk"_s)->isEnabled();
        QTest::keyClick(d.field(u"txtSaut"_s), Qt::Key_Backspace);
        okEnabledAfterTyping = d.button(u"cmdOk"_s)->isEnabled();
        // Annuler then closes the dialog, so ShowConfig returns false despite any writes that went
        // through.
        d.button(u"cmdAnnuler"_s)->click();
    };

    QVERIFY(!dialog.ShowConfig());
    QVERIFY(openAfterOk);
    QVERIFY(!okEnabledAfterFailure);
    QVERIFY(okEnabledAfterTyping);
    // One exclamation message with its own title, its text made of a fixed lead, a CR-LF and the
    // service's description.
    QCOMPARE(
        services.shown(),
        QList<MessageRequest>(
            {{u"Survenue d'une erreur pendant la validation des paramètres : \r\n"_s + description,
              MsgButtons::Ok, MsgIcon::Exclamation, u"Configuration Immediate Iif"_s}}));
    QCOMPARE(services.unscripted().size(), 0);
    // The globals were taken before the writes, and stay.
    QCOMPARE(parameters(dialog.settings), QStringList({u"Si"_s, u";"_s, u" _"_s, u"\""_s}));
    QCOMPARE(storedParametres(services), stored);
    // No panel is written when a write fails.
    QVERIFY(panels.isEmpty());
}

// The checks' nesting limit: shown from the global, stored as a number beside the four
// parameters, read back at start-up; a stored value out of range reads as the default.
void TestFrmConfig::nestingLimitIsStored()
{
    // refuseFrom is left empty and writes are not set to fail, so every write here goes through.
    RefusingServices services;
    DrivenConfig dialog(services);
    dialog.user = [](DrivenConfig& d) {
        auto* levels = d.findChild<QSpinBox*>(u"spnNiveaux"_s);
        // The limit starts at 7, the default.
        QCOMPARE(levels->value(), 7);
        // Selecting all makes "12" replace the value rather than be appended to it.
        levels->selectAll();
        QTest::keyClicks(levels, u"12"_s);
        QTest::mouseClick(d.button(u"cmdOk"_s), Qt::LeftButton);
    };
    QVERIFY(dialog.ShowConfig());
    QCOMPARE(dialog.settings.niveauxMax, 12);
    QCOMPARE(services.storedSetting(kApp, kSection, u"NiveauxMax"_s), std::optional(u"12"_s));

    // A fresh Settings reads back each stored string: "3" and " 9 " read as 3 and 9, the spaces
    // trimmed, while "0", "100" and the non-number "x" fall back to 7.
    for (const auto& [stored, read] :
         {std::pair{u"3"_s, 3}, {u"0"_s, 7}, {u"100"_s, 7}, {u"x"_s, 7}, {u" 9 "_s, 9}}) {
        services.setStoredSetting(kApp, kSection, u"NiveauxMax"_s, stored);
        Settings settings(services);
        settings.loadParametres();
        QCOMPARE(settings.niveauxMax, read);
    }
}

void TestFrmConfig::enterValidatesAndEscapeCancels_data()
{
    QTest::addColumn<QString>("focus"); // the field the key is pressed in
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("function"); // typed first
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("refused"); // the empty name's message comes
    QTest::newRow("Enter in the name")
        << u"txtFonction"_s << int(Qt::Key_Return) << u"Si"_s << true << false;
    QTest::newRow("keypad Enter in the quote")
        << u"txtCitation"_s << int(Qt::Key_Enter) << u"Si"_s << true << false;
    QTest::newRow("Enter in the limit")
        << u"spnNiveaux"_s << int(Qt::Key_Return) << u"Si"_s << true << false;
    QTest::newRow("Enter on the presets")
        << u"cboPréréglage"_s << int(Qt::Key_Return) << u"Si"_s << true << false;
    // With the name left empty, Enter meets the same check as Ok: the message comes and the dialog
    // stays open.
    QTest::newRow("Enter checks as Ok does")
        << u"txtFonction"_s << int(Qt::Key_Return) << QString() << false << true;
    // Escape cancels, so nothing is stored even though a name was typed.
    QTest::newRow("Escape") << u"txtSéparateur"_s << int(Qt::Key_Escape) << u"Si"_s << false
                            << false;
}

// "Ok" is the default button: Enter in any field validates as a click on it would; Escape
// cancels as "Annuler" does.
void TestFrmConfig::enterValidatesAndEscapeCancels()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, function);
    QFETCH(bool, stored);
    QFETCH(bool, refused);
    ScriptedServices services;
    if (refused)
        services.answer(MsgAnswer::Ok);
    DrivenConfig dialog(services);
    dialog.user = [&](DrivenConfig& d) {
        d.type(u"txtFonction"_s, function);
        auto* target = d.findChild<QWidget*>(focus);
        // Focus is moved to the widget the row names before the key is sent to it.
        target->setFocus();
        // The key was kept in an int column and is cast back to Qt::Key.
        QTest::keyClick(target, Qt::Key(key));
    };
    QCOMPARE(dialog.ShowConfig(), stored);
    // leftOpen is true only when Enter was refused, since the script never closes the dialog
    // itself.
    QCOMPARE(dialog.leftOpen, refused);
    QCOMPARE(storedParametres(services),
             stored ? QStringList({u"Si"_s, u", "_s, u" _"_s, u"\""_s}) : kNothingStored);
    QCOMPARE(services.shown().size(), refused ? 1 : 0);
    if (refused)
        QCOMPARE(services.shown().first().text, u"Le nom de la fonction doit être défini."_s);
    QVERIFY(services.unscripted().isEmpty());
}

void TestFrmConfig::presetsFillTheFields_data()
{
    // Down presses counted from "Personnalisé" at the top of the list, so 1 picks "Access / VBA"
    // and 5 picks "Rapports".
    QTest::addColumn<int>("downs"); // Down keys on the list from "Personnalisé"
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("Access / VBA") << 1 << QStringList{u"IIf"_s, u", "_s, u" _"_s, u"\""_s};
    // The Excel and SQL presets have no continuation character, so their third field is empty.
    QTest::newRow("Excel (EN)") << 2 << QStringList{u"IF"_s, u","_s, QString(), u"\""_s};
    QTest::newRow("Excel (FR)") << 3 << QStringList{u"SI"_s, u";"_s, QString(), u"\""_s};
    QTest::newRow("SQL") << 4 << QStringList{u"IIF"_s, u","_s, QString(), u"'"_s};
    QTest::newRow("Rapports") << 5 << QStringList{u"IIf"_s, u", "_s, u" _"_s, u"\""_s};
}

// A preset chosen with the keys fills the four fields, and is stored like them; a field
// typed by hand makes the list say "Personnalisé"; the dialog opens on the preset the
// parameters are.
void TestFrmConfig::presetsFillTheFields()
{
    QFETCH(int, downs);
    QFETCH(QStringList, fields);
    ScriptedServices services;
    DrivenConfig dialog(services);
    // A function name that belongs to no preset makes the dialog open on "Personnalisé".
    dialog.settings.params.function = u"Wenn"_s;
    dialog.user = [&](DrivenConfig& d) {
        auto* presets = d.findChild<QComboBox*>(u"cboPréréglage"_s);
        QCOMPARE(presets->currentText(), u"Personnalisé"_s);
        presets->setFocus();
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(presets, Qt::Key_Down);
        QCOMPARE(
            QStringList({d.field(u"txtFonction"_s)->text(), d.field(u"txtSéparateur"_s)->text(),
                         d.field(u"txtSaut"_s)->text(), d.field(u"txtCitation"_s)->text()}),
            fields);
        // Choosing a preset counts as a change and enables Ok.
        QVERIFY(d.button(u"cmdOk"_s)->isEnabled());
        QTest::mouseClick(d.button(u"cmdOk"_s), Qt::LeftButton);
    };
    QVERIFY(dialog.ShowConfig());
    // The stored values are the preset's own, in the same order.
    QCOMPARE(storedParametres(services), fields);

    dialog.user = [](DrivenConfig& d) {
        auto* presets = d.findChild<QComboBox*>(u"cboPréréglage"_s);
        // "Rapports" holds the same as "Access / VBA": the first is shown.
        QVERIFY(presets->currentIndex() > 0);
        // One letter typed by hand makes the fields match no preset.
        QTest::keyClicks(d.field(u"txtFonction"_s), u"x"_s);
        QCOMPARE(presets->currentText(), u"Personnalisé"_s);
        d.button(u"cmdAnnuler"_s)->click();
    };
    // Annuler closes the second showing, so it reports no change.
    QVERIFY(!dialog.ShowConfig());
}

void TestFrmConfig::presetFollowsTheFields_data()
{
    QTest::addColumn<QStringList>("stored"); // the parameters the dialog opens with
    QTest::addColumn<QString>("opensOn");
    QTest::addColumn<QStringList>("typed"); // then typed over the four fields, by hand
    QTest::addColumn<QString>("shows");
    // The SQL preset's four parameters, used both as typed input and as a starting point.
    const QStringList sql{u"IIF"_s, u","_s, QString(), u"'"_s};
    // kDefaults differ from "Access / VBA" only in the case of the function's name, "Iif" against
    // "IIf", so the dialog still opens on that preset.
    QTest::newRow("the defaults are Access but for the case")
        << kDefaults << u"Access / VBA"_s << kDefaults << u"Access / VBA"_s;
    QTest::newRow("SQL typed by hand") << kDefaults << u"Access / VBA"_s << sql << u"SQL"_s;
    // "if" matches "IF" whatever the case, so the list shows "Excel (EN)".
    QTest::newRow("Excel typed in small letters")
        << kDefaults << u"Access / VBA"_s << QStringList{u"if"_s, u","_s, QString(), u"\""_s}
        << u"Excel (EN)"_s;
    // The separator "; " differs from Excel (FR)'s ";", so "si" finds no preset here.
    QTest::newRow("the case of the other fields counts")
        << QStringList{u"Wenn"_s, u"; "_s, QString(), u"\""_s} << u"Personnalisé"_s
        << QStringList{u"si"_s, u"; "_s, QString(), u"\""_s} << u"Personnalisé"_s;
    // SQL with a double quote in place of its single quote is no preset any more.
    QTest::newRow("back from a preset to no preset")
        << sql << u"SQL"_s << QStringList{u"IIF"_s, u","_s, QString(), u"\""_s}
        << u"Personnalisé"_s;
}

// The list shows the preset the four fields hold, the function's name compared whatever its
// case, as the reading compares it, when the dialog opens and as the fields are typed.
void TestFrmConfig::presetFollowsTheFields()
{
    QFETCH(QStringList, stored);
    QFETCH(QString, opensOn);
    QFETCH(QStringList, typed);
    QFETCH(QString, shows);
    ScriptedServices services;
    DrivenConfig dialog(services);
    // The parameters are set directly in the globals before showing, as if they had been read from
    // storage.
    dialog.settings.params = {stored[0], stored[1], stored[2], stored[3]};
    QString opened;
    QString after;
    dialog.user = [&](DrivenConfig& d) {
        auto* presets = d.findChild<QComboBox*>(u"cboPréréglage"_s);
        opened = presets->currentText();
        const QString names[] = {u"txtFonction"_s, u"txtSéparateur"_s, u"txtSaut"_s,
                                 u"txtCitation"_s};
        // Each field in turn is selected, cleared with Delete and typed anew; only the list's text
        // after the fourth field is checked.
        for (int i = 0; i < 4; ++i) {
            QLineEdit* field = d.field(names[i]);
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, typed[i]);
        }
        after = presets->currentText();
        // The fields must hold exactly what was typed, so no preset rewrote them during typing.
        QCOMPARE(QStringList({d.field(names[0])->text(), d.field(names[1])->text(),
                              d.field(names[2])->text(), d.field(names[3])->text()}),
                 typed);
        // Cancelled, because only the list's text is under test here.
        d.button(u"cmdAnnuler"_s)->click();
    };
    QVERIFY(!dialog.ShowConfig());
    QCOMPARE(opened, opensOn);
    QCOMPARE(after, shows);
}

// "Lecture" is kept in the settings as "complete" or "stricte", complete by default and for
// every preset; a reading chosen by hand is no preset's.
void TestFrmConfig::theReadingIsChosenAndKept()
{
    ScriptedServices services;
    DrivenConfig dialog(services);
    // A fresh Settings reads completely by default.
    QVERIFY(dialog.settings.completeReading);
    QString shownWithStrict;
    dialog.user = [&](DrivenConfig& d) {
        auto* reading = d.findChild<QComboBox*>(u"cboLecture"_s);
        QCOMPARE(reading->currentText(), u"Complète"_s);
        reading->setFocus();
        // One Down moves the reading from "Complète" to "Stricte".
        QTest::keyClick(reading, Qt::Key_Down); // "Stricte"
        // A reading chosen by hand makes the preset list show "Personnalisé", although the four
        // fields were not touched.
        shownWithStrict = d.findChild<QComboBox*>(u"cboPréréglage"_s)->currentText();
        d.button(u"cmdOk"_s)->click();
    };
    QVERIFY(dialog.ShowConfig());
    QCOMPARE(shownWithStrict, u"Personnalisé"_s);
    QVERIFY(!dialog.settings.completeReading);
    // Stored as the lower-case word "stricte".
    QCOMPARE(services.storedSetting(u"Brelok"_s, u"Paramètres"_s, u"Lecture"_s), u"stricte"_s);

    // A preset reads completely again.
    dialog.user = [&](DrivenConfig& d) {
        auto* presets = d.findChild<QComboBox*>(u"cboPréréglage"_s);
        presets->setFocus();
        // From "Personnalisé", one Down picks "Access / VBA", which sets the reading back to
        // complete.
        QTest::keyClick(presets, Qt::Key_Down); // "Access / VBA"
        QCOMPARE(d.findChild<QComboBox*>(u"cboLecture"_s)->currentText(), u"Complète"_s);
        d.button(u"cmdOk"_s)->click();
    };
    QVERIFY(dialog.ShowConfig());
    // Stored as "complete", without the accent the list shows.
    QCOMPARE(services.storedSetting(u"Brelok"_s, u"Paramètres"_s, u"Lecture"_s), u"complete"_s);
}

QTEST_MAIN(TestFrmConfig)
#include "tst_frmconfig.moc"
