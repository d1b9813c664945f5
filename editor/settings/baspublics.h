#pragma once

#include <platform/services.h>

#include <QString>
#include <QStringList>

namespace brelok {

// The deepest level of nesting the checks let pass, by default and at most.
inline constexpr int kDefaultNiveauxMax = 7;
inline constexpr int kMostNiveauxMax = 99;

inline const QString kDefaultFonction = QStringLiteral("Iif");
inline const QString kDefaultSepArg = QStringLiteral(", ");
inline const QString kDefaultSautLigne = QStringLiteral(" _");
inline const QString kDefaultCitation = QStringLiteral("\"");

// One entry of the per-user settings store; every value is kept as text.
struct Setting
{
    QString section;
    QString key;
    QString defaultValue;
};

// The store is keyed by the program's title.
inline const QString kAppName = QStringLiteral("Brelok");
// Line break inside a message box's text.
inline const QString kCrLf = QStringLiteral("\r\n");

inline const QString kSectionStart = QStringLiteral("Start");
inline const QString kSectionFont = QStringLiteral("Font");
inline const QString kSectionParametres = QStringLiteral("Paramètres");
inline const QString kSectionAffichage = QStringLiteral("Affichage");
// The recent files, Recent1 (the latest) to Recent8.
inline const QString kSectionFichiers = QStringLiteral("Fichiers");

// Window placement and text pane height, in twips; WindowState 0 normal, 1 minimised, 2 maximised.
inline const Setting kStartLeft{kSectionStart, QStringLiteral("Left"), QStringLiteral("100")};
inline const Setting kStartTop{kSectionStart, QStringLiteral("Top"), QStringLiteral("100")};
inline const Setting kStartWidth{kSectionStart, QStringLiteral("Width"), QStringLiteral("10230")};
inline const Setting kStartHeight{kSectionStart, QStringLiteral("Height"), QStringLiteral("6660")};
inline const Setting kStartWindowState{kSectionStart, QStringLiteral("WindowState"),
                                       QStringLiteral("0")};
inline const Setting kStartEditHeight{kSectionStart, QStringLiteral("EditHeight"),
                                      QStringLiteral("975")};

// Font of the text pane.
inline const Setting kFontName{kSectionFont, QStringLiteral("Name"),
                               QStringLiteral("MS Sans Serif")};
inline const Setting kFontSize{kSectionFont, QStringLiteral("Size"), QStringLiteral("8")};
inline const Setting kFontBold{kSectionFont, QStringLiteral("Bold"), QStringLiteral("False")};
inline const Setting kFontItalic{kSectionFont, QStringLiteral("Italic"), QStringLiteral("False")};

// The tree's zoom, in percent.
inline const Setting kViewZoom{kSectionAffichage, QStringLiteral("Zoom"), QStringLiteral("100")};

// The text parameters; only the configuration dialog writes them.
inline const Setting kParamFonction{kSectionParametres, QStringLiteral("Fonction"),
                                    kDefaultFonction};
inline const Setting kParamSepArg{kSectionParametres, QStringLiteral("SepArg"), kDefaultSepArg};
inline const Setting kParamSautLigne{kSectionParametres, QStringLiteral("SautLigne"),
                                     kDefaultSautLigne};
inline const Setting kParamCitation{kSectionParametres, QStringLiteral("Citation"),
                                    kDefaultCitation};
inline const Setting kParamNiveauxMax{kSectionParametres, QStringLiteral("NiveauxMax"),
                                      QString::number(kDefaultNiveauxMax)};
// How formulas are read: "complete" (every call, wherever it stands, the text around kept)
// or "stricte" (the node control's own reading: one call, at the start of the text).
inline const QString kLectureComplete = QStringLiteral("complete");
inline const QString kLectureStricte = QStringLiteral("stricte");
inline const Setting kParamLecture{kSectionParametres, QStringLiteral("Lecture"), kLectureComplete};

// The message panel's text until the tree sends its own.
inline const QString kStartupHint =
    QStringLiteral("Collez une fonction dans la fenêtre d'édition ou créez un nouveau contrôle");

QString readSetting(platform::Services& services, const Setting& setting);
[[nodiscard]] platform::WriteResult writeSetting(platform::Services& services,
                                                 const Setting& setting, const QString& value);

} // namespace brelok
