/*
 * Builds and runs the configuration dialog. It has four text fields for the function name,
 * argument separator, line continuation and quote, plus a preset list, a nesting-limit spin box
 * and a reading-mode list, all placed from twip coordinates. ShowConfig() fills the widgets from
 * the settings, runs the dialog through execModal() and returns the flag that storeParametres()
 * sets. Edits enable Ok; presets fill the fields, and hand edits or a reading change reselect the
 * matching preset. Ok checks the function and separator, writes every value into the settings,
 * saves them, writes the panel texts and accepts; a failed save keeps the dialog open.
 */
#include "ui/frmconfig.h"

#include "settings/baspublics.h"
#include "ui/helpviewer.h"

#include <platform/services.h>
#include <platform/twips.h>

#include <formula/dialects.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace brelok {

namespace {

// Places a widget from its design rectangle in twips.
template <typename W> W* place(W* widget, int left, int top, int width, int height)
{
    // The rectangle is in twips, the unit of every coordinate in this file, and platform::toPixels
    // turns it into the pixel geometry the widget gets.
    widget->setGeometry(platform::toPixels(QRect(left, top, width, height)));
    return widget;
}

// Only spaces pad a separator; a tab is a character of its own.
QString trimSpaces(const QString& text)
{
    // Two cursors close in from both ends over U+0020 only: " ; " gives ";", while "\t; " gives
    // "\t;", two characters. An all-space text gives an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// The layout was drawn for a small 8-point sans serif face; with a wider face the labels share the
// largest size at which all of them fit.
void fitLabels(QLabel* const (&labels)[4])
{
    // Starts from the first label's font, which the dialog's 8-point design font sets, and
    // measures every label against that one candidate font.
    QFont font = labels[0]->font();
    // The font is captured by reference, so each test measures the size reached so far; a label
    // fits when its text is no wider than the label.
    const auto fits = [&font](const QLabel* label) {
        return QFontMetrics(font).horizontalAdvance(label->text()) <= label->width();
    };
    // Steps down by half a point and never below 6: from 8 points there are at most four steps,
    // 7.5, 7, 6.5 and 6. At 6 the labels take the font even if some still overflow.
    while (font.pointSizeF() > 6 && !std::all_of(std::begin(labels), std::end(labels), fits))
        font.setPointSizeF(font.pointSizeF() - 0.5);
    // The same size goes to all four labels; the constructor later copies lblConfig[0]'s font to
    // the other labels, so every caption shares it.
    for (QLabel* label : labels)
        label->setFont(font);
}

} // namespace

FrmConfig::FrmConfig(Settings& settings, PanelWriter writePanel, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_services(settings.services()),
      m_writePanel(std::move(writePanel))
{
    setObjectName(QStringLiteral("frmConfig"));
    setWindowTitle(QStringLiteral("Configuration de Brelok"));
    // The dialog's size is fixed in twips, like every child's geometry, so the drawn layout never
    // reflows.
    setFixedSize(platform::toPixels(QSize(4830, 4845)));
    QFont designFont;
    // Qt takes the first installed family of this list, and fitLabels() below checks the captions
    // against whichever face that turns out to be.
    designFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                            QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                            QStringLiteral("Liberation Sans"),
                            QStringLiteral("DejaVu Sans Condensed")});
    designFont.setPointSize(8);
    setFont(designFont);

    // Frame1 parents the parameter rows and the option rows; the Ok and Annuler buttons sit below
    // it on the dialog itself.
    Frame1 = place(new QGroupBox(this), 120, 120, 4575, 3975);
    Frame1->setObjectName(QStringLiteral("Frame1"));

    // One row of the parameter grid: the label and field positions in twips, the field's length
    // limit, and the help shown on both widgets.
    struct Row
    {
        QString caption;
        int labelTop;
        int labelWidth;
        int fieldTop;
        int fieldLeft;
        int fieldWidth;
        int maxLength; // 0: no limit
        QString toolTip;
        int helpTopic;
        QString whatsThis;
    };
    // Each label sits 60 twips lower than its field (660 against 600), which lines its text up
    // with the field's text. The limits 3, 2 and 1 allow a separator with a space on each side, a
    // two-character continuation and a one-character quote.
    const Row rows[4] = {
        {QStringLiteral("Nom de la fonction :"),
         660,
         1575,
         600,
         2040,
         2055,
         0,
         {},
         20,
         QStringLiteral("Nom de la fonction dont les appels forment l'arborescence (Iif par "
                        "défaut). Il doit être défini.")},
        {QStringLiteral("Caractère séparateur d'arguments :"), 1140, 2535, 1080, 3480, 615, 3,
         QStringLiteral("Cette zone de texte ne peut prendre qu'un caractère et deux espaces au "
                        "plus"),
         30,
         QStringLiteral("Séparateur des arguments de la fonction : un caractère unique, précédé "
                        "ou non et suivi ou non d'un espace (une virgule suivie d'un espace par "
                        "défaut).")},
        {QStringLiteral("Caractère de saut de ligne :"), 1620, 2055, 1560, 3480, 615, 2,
         QStringLiteral("Cette zone de texte ne peut prendre que deux caractères dont un espace"),
         40,
         QStringLiteral("Marque de continuation de ligne, retirée du texte avec les sauts de ligne "
                        "avant l'analyse (un espace suivi d'un soulignement par défaut).")},
        {QStringLiteral("Caractère de citation de texte :"), 2100, 2175, 2040, 3480, 615, 1,
         QStringLiteral("Cette zone de texte ne peut prendre qu'un caractère"), 50,
         QStringLiteral("Caractère qui ouvre et ferme une citation de texte (le guillemet par "
                        "défaut).")},
    };
    const QString fieldNames[4] = {QStringLiteral("txtFonction"), QStringLiteral("txtSéparateur"),
                                   QStringLiteral("txtSaut"), QStringLiteral("txtCitation")};
    // Holds the four edits by row index until the loop ends, when they are handed to the named
    // members.
    QLineEdit* fields[4] = {};
    for (int i = 0; i < 4; ++i) {
        const Row& row = rows[i];
        QLabel* label =
            place(new QLabel(row.caption, Frame1), 480, row.labelTop, row.labelWidth, 255);
        // Labels are named lblConfig0 to lblConfig3 after their row index.
        label->setObjectName(QStringLiteral("lblConfig") + QString::number(i));
        QLineEdit* field =
            place(new QLineEdit(Frame1), row.fieldLeft, row.fieldTop, row.fieldWidth, 375);
        field->setObjectName(fieldNames[i]);
        // A zero limit leaves QLineEdit's default maximum length in place.
        if (row.maxLength > 0)
            field->setMaxLength(row.maxLength);
        field->setToolTip(row.toolTip);
        // Label and field share the help topic and the What's This text, so context help answers
        // the same on either.
        for (QWidget* widget : {static_cast<QWidget*>(label), static_cast<QWidget*>(field)}) {
            setHelpContext(widget, row.helpTopic);
            widget->setWhatsThis(row.whatsThis);
        }
        // textChanged fires for text set by code as well as for typed text, so a preset filling
        // the fields also enables Ok.
        connect(field, &QLineEdit::textChanged, this, [this] { cmdOk->setEnabled(true); });
        // lblConfig is the member array fitLabels() works on; fields stays local.
        lblConfig[i] = label;
        fields[i] = field;
    }
    // Fitting must follow the loop, since it needs all four captions placed at their widths.
    fitLabels(lblConfig);
    txtFonction = fields[0];
    txtSeparateur = fields[1];
    txtSaut = fields[2];
    txtCitation = fields[3];

    // The presets fill the four fields at once; fields typed by hand show the preset they make,
    // or "Personnalisé".
    lblPrereglage = place(new QLabel(QStringLiteral("Préréglage :"), Frame1), 480, 180, 1575, 255);
    lblPrereglage->setObjectName(QStringLiteral("lblPréréglage"));
    // The extra labels copy the size fitLabels() settled on rather than being fitted themselves.
    lblPrereglage->setFont(lblConfig[0]->font());
    cboPrereglage = place(new QComboBox(Frame1), 2040, 120, 2055, 375);
    cboPrereglage->setObjectName(QStringLiteral("cboPréréglage"));
    // Item 0 is the custom entry, so item i + 1 stands for formula::dialects()[i]. applyPreset()
    // and showMatchingPreset() both rely on this offset.
    cboPrereglage->addItem(QStringLiteral("Personnalisé"));
    for (const formula::Dialect& d : formula::dialects())
        cboPrereglage->addItem(d.title);
    cboPrereglage->setToolTip(QStringLiteral("Les quatre paramètres d'un programme courant"));
    for (QWidget* widget :
         {static_cast<QWidget*>(lblPrereglage), static_cast<QWidget*>(cboPrereglage)}) {
        setHelpContext(widget, 20);
        widget->setWhatsThis(QStringLiteral("Remplit les quatre paramètres avec ceux d'un "
                                            "programme courant : Access, Excel, SQL…"));
    }
    // activated fires only on a user choice, not on setCurrentIndex(), so showMatchingPreset()
    // selecting an item never reapplies a preset.
    connect(cboPrereglage, &QComboBox::activated, this, &FrmConfig::applyPreset);
    // textEdited, unlike textChanged, ignores setText(), so a preset filling the fields does not
    // trigger this match again.
    for (QLineEdit* field : fields)
        connect(field, &QLineEdit::textEdited, this, &FrmConfig::showMatchingPreset);

    // The limit of the checks, below the parameters.
    lblNiveaux = place(new QLabel(QStringLiteral("Niveaux d'imbrication au plus :"), Frame1), 480,
                       2580, 2535, 255);
    lblNiveaux->setObjectName(QStringLiteral("lblNiveaux"));
    lblNiveaux->setFont(lblConfig[0]->font());
    spnNiveaux = place(new QSpinBox(Frame1), 3480, 2520, 615, 375);
    spnNiveaux->setObjectName(QStringLiteral("spnNiveaux"));
    // The lowest limit is one level; the upper bound is the setting's maximum.
    spnNiveaux->setRange(1, kMostNiveauxMax);
    spnNiveaux->setToolTip(QStringLiteral("Un appel imbriqué plus profond est signalé"));
    for (QWidget* widget : {static_cast<QWidget*>(lblNiveaux), static_cast<QWidget*>(spnNiveaux)}) {
        setHelpContext(widget, 107);
        widget->setWhatsThis(QStringLiteral("Nombre de niveaux d'appels imbriqués au-delà duquel "
                                            "les vérifications signalent l'imbrication (7 par "
                                            "défaut)."));
    }
    // Any value change enables Ok; ShowConfig() blocks this signal while loading the stored value.
    connect(spnNiveaux, &QSpinBox::valueChanged, this, [this] { cmdOk->setEnabled(true); });

    // How formulas are read, below the limit.
    lblLecture = place(new QLabel(QStringLiteral("Lecture :"), Frame1), 480, 3060, 1575, 255);
    lblLecture->setObjectName(QStringLiteral("lblLecture"));
    lblLecture->setFont(lblConfig[0]->font());
    cboLecture = place(new QComboBox(Frame1), 2040, 3000, 2055, 375);
    cboLecture->setObjectName(QStringLiteral("cboLecture"));
    // Item order matters: index 0 is complete reading and index 1 strict, as ShowConfig() and
    // storeParametres() map them.
    cboLecture->addItem(QStringLiteral("Complète"));
    cboLecture->addItem(QStringLiteral("Stricte"));
    cboLecture->setToolTip(QStringLiteral("Complète : chaque appel, où qu'il soit ; stricte : un "
                                          "seul appel, en tête du texte"));
    for (QWidget* widget : {static_cast<QWidget*>(lblLecture), static_cast<QWidget*>(cboLecture)}) {
        setHelpContext(widget, 60);
        widget->setWhatsThis(
            QStringLiteral("Complète : chaque appel de la fonction est lu, où qu'il soit (après "
                           "un « = », dans une autre fonction, à côté d'un autre appel, dans une "
                           "condition), et le texte autour est gardé. Stricte : un seul appel, en "
                           "tête du texte, sans appel dans sa condition."));
    }
    // Presets are matched only under complete reading, so switching the reading mode recomputes
    // the preset shown.
    connect(cboLecture, &QComboBox::activated, this, [this] {
        cmdOk->setEnabled(true);
        showMatchingPreset();
    });

    cmdOk = place(new QPushButton(QStringLiteral("Ok"), this), 120, 4320, 2175, 375);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    // Disabled at construction; the change handlers above enable it.
    cmdOk->setEnabled(false);
    cmdAnnuler = place(new QPushButton(QStringLiteral("Annuler"), this), 2520, 4320, 2175, 375);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    // Enter in any field validates as "Ok" does; Escape cancels, as the dialog does.
    cmdOk->setDefault(true);

    // The tab chain starts at the buttons and visits the text fields as function, quote,
    // continuation, separator, then the spin box and the reading list.
    setTabOrder(cmdOk, cmdAnnuler);
    setTabOrder(cmdAnnuler, cboPrereglage);
    setTabOrder(cboPrereglage, txtFonction);
    setTabOrder(txtFonction, txtCitation);
    setTabOrder(txtCitation, txtSaut);
    setTabOrder(txtSaut, txtSeparateur);
    setTabOrder(txtSeparateur, spnNiveaux);
    setTabOrder(spnNiveaux, cboLecture);

    // Ok goes through the checks in cmdOk_Click(), which accepts only after a successful save;
    // Annuler rejects without touching the settings.
    connect(cmdOk, &QPushButton::clicked, this, &FrmConfig::cmdOk_Click);
    connect(cmdAnnuler, &QPushButton::clicked, this, &QDialog::reject);
}

bool FrmConfig::ShowConfig()
{
    // Cleared first, so a result from an earlier showing is not returned again.
    mbModifie = false;
    // setText() does not fire textEdited, so the preset shown is computed once, below, and not
    // once per field.
    txtFonction->setText(m_settings.params.function);
    txtSeparateur->setText(m_settings.params.separator);
    txtSaut->setText(m_settings.params.continuation);
    txtCitation->setText(m_settings.params.quote);
    {
        const QSignalBlocker quiet(spnNiveaux); // filling the fields changes nothing yet
        spnNiveaux->setValue(m_settings.niveauxMax);
    }
    // setCurrentIndex() does not fire activated, so loading the reading mode neither enables Ok
    // nor matches a preset on its own.
    cboLecture->setCurrentIndex(m_settings.completeReading ? 0 : 1);
    // Runs after every field and the reading mode hold their stored values, since the match reads
    // all of them.
    showMatchingPreset();
    execModal();
    // True only if storeParametres() saved successfully before the dialog closed.
    return mbModifie;
}

void FrmConfig::applyPreset(int index)
{
    // Index 0, the custom entry, and any index past the last dialect leave the fields as they are;
    // with three dialects, only indexes 1 to 3 apply a preset.
    if (index < 1 || size_t(index) > formula::dialects().size())
        return;
    // The combo index is one ahead of the dialect index.
    const formula::TextParams& p = formula::dialects()[size_t(index - 1)].params;
    txtFonction->setText(p.function);
    txtSeparateur->setText(p.separator);
    txtSaut->setText(p.continuation);
    txtCitation->setText(p.quote);
    // The programs these presets are for write formulas the complete reading reads whole.
    cboLecture->setCurrentIndex(0);
}

// The first preset the four fields hold, read completely, or "Personnalisé". The function's name
// is compared whatever its case, as the formulas are read.
void FrmConfig::showMatchingPreset()
{
    // Starts at the custom entry and keeps it unless a dialect matches.
    int index = 0;
    // The loop stops at the first match. It does not run at all under strict reading, which
    // therefore always shows the custom entry.
    for (size_t i = 0;
         i < formula::dialects().size() && index == 0 && cboLecture->currentIndex() == 0; ++i) {
        const formula::TextParams& p = formula::dialects()[i].params;
        // Only the function name ignores case: a typed "iif" matches a dialect whose function is
        // "IIf", but the separator, continuation and quote must match exactly, spaces included.
        if (p.function.compare(txtFonction->text(), Qt::CaseInsensitive) == 0 &&
            p.separator == txtSeparateur->text() && p.continuation == txtSaut->text() &&
            p.quote == txtCitation->text())
            index = int(i) + 1;
    }
    // Setting the index by code does not fire activated, so applyPreset() is not called back.
    cboPrereglage->setCurrentIndex(index);
}

void FrmConfig::execModal()
{
    // Blocks until the dialog is accepted or rejected. The result code is dropped because
    // ShowConfig() reads mbModifie instead.
    exec();
}

void FrmConfig::refuse(QLineEdit* field, const QString& message)
{
    // Selecting the whole field and focusing it lets the user retype the refused value at once.
    field->selectAll();
    field->setFocus();
    // The dialog stays open and nothing is stored; the user corrects the field and presses Ok
    // again.
    m_services.messageBox({message, platform::MsgButtons::Ok, platform::MsgIcon::Information});
}

void FrmConfig::cmdOk_Click()
{
    // Checks run in field order and stop at the first refusal. The continuation and quote fields
    // are not checked and may be empty.
    if (txtFonction->text().isEmpty()) {
        refuse(txtFonction, QStringLiteral("Le nom de la fonction doit être défini."));
        return;
    }
    if (txtSeparateur->text().isEmpty()) {
        refuse(txtSeparateur, QStringLiteral("Le séparateur d'arguments doit être défini."));
        return;
    }
    // Spaces on either side do not count, so only one other character is allowed: " , " trims to
    // "," and passes, while ",," stays two characters and is refused.
    if (trimSpaces(txtSeparateur->text()).size() > 1) {
        refuse(txtSeparateur,
               QStringLiteral("Le séparateur d'arguments doit être un caractère unique, précédé "
                              "ou non et suivi ou nom d'un espace."));
        return;
    }
    // Reached only when every check passes.
    storeParametres();
}

void FrmConfig::storeParametres()
{
    // The brace order follows TextParams: function, separator, continuation, quote. The texts are
    // stored as typed, spaces included.
    m_settings.params = {txtFonction->text(), txtSeparateur->text(), txtSaut->text(),
                         txtCitation->text()};
    // The spin box's range keeps the stored limit between 1 and kMostNiveauxMax.
    m_settings.niveauxMax = spnNiveaux->value();
    m_settings.completeReading = cboLecture->currentIndex() == 0;
    // The values in memory are assigned before saving, so saveParametres() writes what the fields
    // hold.
    const platform::WriteResult written = m_settings.saveParametres();
    if (!written.ok) {
        // What was stored before the refusal stays stored.
        m_services.messageBox(
            {QStringLiteral("Survenue d'une erreur pendant la validation des paramètres : ") +
                 QStringLiteral("\r\n") + written.error,
             platform::MsgButtons::Ok, platform::MsgIcon::Exclamation,
             QStringLiteral("Configuration Immediate Iif")});
        // Disabling Ok makes the user change something before trying again; the dialog stays open
        // and mbModifie stays false.
        cmdOk->setEnabled(false);
        return;
    }
    // Set only after a successful save; ShowConfig() returns it.
    mbModifie = true;

    // Without a panel writer the panels are skipped. Panel numbers start at 1, so item i of the
    // texts goes to panel i + 1.
    if (m_writePanel) {
        const QStringList texts = m_settings.panelTexts();
        for (int panel = 1; panel <= texts.size(); ++panel)
            m_writePanel(panel, texts.at(panel - 1));
    }
    // Accepting ends exec() in execModal() and returns control to ShowConfig().
    accept();
}

} // namespace brelok
