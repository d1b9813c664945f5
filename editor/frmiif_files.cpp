// Formulas in files: "Ouvrir…", "Enregistrer sous…", Ctrl+S, the recent files and the file's
// name in the title, with "*" while the formula differs from the file.
#include "frmiif.h"

#include "formulafile.h"
#include "settings/baspublics.h"
#include "textpane.h"

#include <ctliif/ctliif.h>
#include <platform/services.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>

namespace brelok {

namespace {
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}
// A folder longer than this, in pixels, is cut in its middle in the recent files.
constexpr int kRecentFolderWidth = 360;
} // namespace

void frmIif::buildFiles()
{
    m_recentMenu = new QMenu(this);
    m_recentMenu->setObjectName(QStringLiteral("mnuRecents"));
    button(QStringLiteral("Ouvrir"))->setMenu(m_recentMenu);
    if (auto* tool = qobject_cast<QToolButton*>(
            m_toolbar->widgetForAction(button(QStringLiteral("Ouvrir")))))
        tool->setPopupMode(QToolButton::MenuButtonPopup);
    button(QStringLiteral("Ouvrir"))->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    button(QStringLiteral("EnregistrerSous"))
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(save, &QShortcut::activated, this, &frmIif::commandEnregistrerFichier);

    fillRecentMenu();
}

// Each file by its name and its folder, two files of one name told apart; the whole path in
// the tooltip.
void frmIif::fillRecentMenu()
{
    m_recentMenu->clear();
    m_recentMenu->setToolTipsVisible(true);
    const QStringList& recent = m_settings.recentFiles;
    for (int i = 0; i < recent.size(); ++i) {
        const QString path = recent[i];
        const QFileInfo file(path);
        const QString folder = m_recentMenu->fontMetrics().elidedText(
            shown(file.absolutePath()), Qt::ElideMiddle, kRecentFolderWidth);
        QAction* item = m_recentMenu->addAction(
            QStringLiteral("&%1 %2 — %3")
                .arg(i + 1)
                .arg(QString(file.fileName()).replace(u'&', QStringLiteral("&&")),
                     QString(folder).replace(u'&', QStringLiteral("&&"))));
        item->setObjectName(QStringLiteral("mnuRecent%1").arg(i + 1));
        item->setToolTip(shown(path));
        item->setStatusTip(shown(path));
        connect(item, &QAction::triggered, this, [this, path] { openFormulaFile(path); });
    }
    // The menu stays enabled: it goes with the button, which opens the dialog.
    if (recent.isEmpty())
        m_recentMenu->addAction(QStringLiteral("Aucun fichier récent"))->setEnabled(false);
}

void frmIif::rememberFile(const QString& path)
{
    m_settings.rememberFile(path);
    fillRecentMenu();
}

// A file that cannot be read any more leaves the recent files.
void frmIif::forgetFile(const QString& path)
{
    if (!m_settings.recentFiles.contains(QFileInfo(path).absoluteFilePath()))
        return;
    m_settings.forgetFile(path);
    fillRecentMenu();
}

bool frmIif::formulaChangedSinceFile() const
{
    const QString now = withLineFeeds(formulaText());
    return m_filePath.isEmpty() ? !now.isEmpty() : now != m_fileText;
}

void frmIif::updateFileTitle()
{
    if (m_filePath.isEmpty()) {
        setWindowTitle(QStringLiteral("Brelok"));
        setWindowModified(false);
        return;
    }
    setWindowTitle(QFileInfo(m_filePath).fileName() + QStringLiteral("[*] - Brelok"));
    setWindowModified(formulaChangedSinceFile());
}

void frmIif::commandOuvrir()
{
    const QString folder =
        m_filePath.isEmpty() ? QDir::homePath() : QFileInfo(m_filePath).absolutePath();
    const auto path = services().openFile({QStringLiteral("Ouvrir"), folder, formulaFileFilters()});
    if (path)
        openFormulaFile(*path);
}

// The file's formula takes the place of the current one, which is asked about first when
// it would be lost: typed and never saved, or changed since its file. A file that is not
// UTF-8 is offered as Windows-1252, as Access and VBA write their exports.
void frmIif::openFormulaFile(const QString& path)
{
    FileEncoding encoding = FileEncoding::Utf8;
    FormulaFile file = readFormulaFile(path);
    if (file.notUtf8) {
        if (services().messageBox(
                {QStringLiteral("Le fichier « %1 » n'est pas un texte en UTF-8.").arg(shown(path)) +
                     kCrLf +
                     QStringLiteral("Le lire comme un texte Windows-1252, le codage des fichiers "
                                    "d'Access et de VBA ?"),
                 platform::MsgButtons::YesNo, platform::MsgIcon::Question, kAppName}) ==
            platform::MsgAnswer::No)
            return;
        encoding = FileEncoding::Windows1252;
        file = readFormulaFile(path, encoding);
    }
    if (!file.error.isEmpty()) {
        tellFileFailure(path, QStringLiteral("lu"), file.error);
        forgetFile(path);
        return;
    }
    if (formulaChangedSinceFile() &&
        services().messageBox({QStringLiteral("La formule actuelle n'est pas enregistrée ; elle "
                                              "sera remplacée par celle du fichier « %1 ».")
                                       .arg(QFileInfo(path).fileName()) +
                                   kCrLf + QStringLiteral("Continuer ?"),
                               platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                               kAppName}) == platform::MsgAnswer::No)
        return;
    if (m_master)
        dropTree();
    lockPane(false);
    m_etat = EtatVide;
    m_filePath = QFileInfo(path).absoluteFilePath();
    m_fileEncoding = encoding;
    setPaneText(file.text);
    rememberFile(m_filePath);
    if (!file.text.trimmed().isEmpty())
        CreeArborescence(m_rtfMain->toPlainText());
    // The tree writes the formula its own way (the function's name as configured, continued
    // lines joined); that is the file's formula until the user changes it, and an unchanged
    // file is never written again.
    m_fileText = withLineFeeds(formulaText());
    updateFileTitle();
}

// The kinds offered begin with the encoding of the formula's file; "Tous les fichiers" keeps it.
void frmIif::commandEnregistrerSous()
{
    const QString proposed =
        m_filePath.isEmpty() ? QDir::homePath() + QStringLiteral("/formule.txt") : m_filePath;
    const QStringList filters = formulaSaveFilters(m_fileEncoding);
    const auto answer =
        services().saveFile({QStringLiteral("Enregistrer sous"), proposed, filters});
    if (!answer)
        return;
    const QString filter = filters.value(answer->filter);
    saveFormulaFile(filter != filters.last() ? withTextExtension(answer->path) : answer->path,
                    encodingOfFilter(filter, m_fileEncoding));
}

// Ctrl+S: into the formula's file, in its encoding, or as "Enregistrer sous…" when it has none.
void frmIif::commandEnregistrerFichier()
{
    if (m_filePath.isEmpty())
        commandEnregistrerSous();
    else if (formulaChangedSinceFile())
        saveFormulaFile(m_filePath, m_fileEncoding);
}

// A formula Windows-1252 cannot hold whole is written in UTF-8, when the user agrees.
void frmIif::saveFormulaFile(const QString& path, FileEncoding encoding)
{
    const QString text = withLineFeeds(formulaText());
    if (!encodes(text, encoding)) {
        if (services().messageBox(
                {QStringLiteral("La formule a des caractères que le codage Windows-1252 ne sait "
                                "pas écrire.") +
                     kCrLf +
                     QStringLiteral("L'enregistrer en UTF-8 dans « %1 » ?").arg(shown(path)),
                 platform::MsgButtons::YesNo, platform::MsgIcon::Question, kAppName}) ==
            platform::MsgAnswer::No)
            return;
        encoding = FileEncoding::Utf8;
    }
    const QString error = writeFormulaFile(path, text, encoding);
    if (!error.isEmpty()) {
        tellFileFailure(path, QStringLiteral("écrit"), error);
        return;
    }
    m_filePath = QFileInfo(path).absoluteFilePath();
    m_fileText = text;
    m_fileEncoding = encoding;
    rememberFile(m_filePath);
    updateFileTitle();
}

// « Le fichier … n'a pas pu être lu / écrit : why. », for every file the window reads or writes.
void frmIif::tellFileFailure(const QString& path, const QString& done, const QString& why)
{
    services().messageBox(
        {QStringLiteral("Le fichier « %1 » n'a pas pu être %2 : %3.").arg(shown(path), done, why),
         platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, kAppName});
}

// Closing asks once, and only when something would be lost. A formula changed since its
// file, or never saved, gets the save question every editor asks. An edit typed in the pane
// and not given back to the tree, on a formula saved, gets the tree's own question.
bool frmIif::mayClose()
{
    if (formulaChangedSinceFile()) {
        const QString what =
            m_filePath.isEmpty()
                ? QStringLiteral("La formule n'est pas enregistrée.") + kCrLf +
                      QStringLiteral("L'enregistrer avant de quitter ?")
                : QStringLiteral("Les modifications de « %1 » ne sont pas enregistrées.")
                          .arg(QFileInfo(m_filePath).fileName()) +
                      kCrLf + QStringLiteral("Les enregistrer avant de quitter ?");
        switch (services().messageBox({what, platform::MsgButtons::SaveDiscardCancel,
                                       platform::MsgIcon::Question, kAppName})) {
        case platform::MsgAnswer::Save:
            return saveBeforeClosing();
        case platform::MsgAnswer::Discard:
            return true;
        default:
            return false;
        }
    }
    if (m_etat == EtatEdition && m_master && m_master->CtlIsDirty())
        return services().messageBox(
                   {QStringLiteral("Vous allez quitter l'éditeur sans récupérer le texte de "
                                   "l'arborescence. ") +
                        QStringLiteral("Continer ?"),
                    platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                    QStringLiteral("Editeur Immmediate If")}) == platform::MsgAnswer::Yes;
    return true;
}

// What is saved is what the user sees: an open edit goes back to the tree first. The window
// stays open when the edit is refused, or the file is not written.
bool frmIif::saveBeforeClosing()
{
    if (m_etat == EtatEdition && m_master && m_master->CtlIsDirty()) {
        runGuarded(&frmIif::commandEnregistrer); // "Valider"
        if (m_etat == EtatEdition)
            return false;
    }
    runGuarded(&frmIif::commandEnregistrerFichier);
    return !formulaChangedSinceFile();
}

} // namespace brelok
