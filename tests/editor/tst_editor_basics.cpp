/*
 * Tests the editor's parameters, read from the stored settings under "Brelok" / "Paramètres" or
 * set to their defaults when none is stored, and its toolbar icons. Each toolbar key and the
 * program's icon must hold a pixmap drawn at each listed size, and a key that is not listed gives
 * a null icon.
 */
#include "settings/baspublics.h"
#include "settings/settings.h"
#include "ui/toolbaricons.h"

#include <platform/testing/scripted_services.h>

#include <QImage>
#include <QPixmap>
#include <QTest>

using namespace brelok;
using namespace Qt::StringLiterals;
using platform::testing::ScriptedServices;

class TestEditorBasics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parametresComeFromTheSettingsOrTheirDefaults();
    void toolbarIconsAreDrawn_data();
    void toolbarIconsAreDrawn();
    void unknownIconKeyGivesNullIcon();
};

void TestEditorBasics::parametresComeFromTheSettingsOrTheirDefaults()
{
    ScriptedServices services;
    Settings settings(services);
    // Fields filled with "stale" first, so the comparison below shows that loading with nothing
    // stored overwrites every field with its default.
    settings.params = {u"stale"_s, u"stale"_s, u"stale"_s, u"stale"_s};
    settings.loadParametres();
    // Defaults: Iif, ", ", " _" and a double quote; each panel text is its label, " = " and the
    // value untrimmed, so "Séparateur = , " keeps the separator's trailing space.
    QCOMPARE(settings.panelTexts(), QStringList({u"Fonction = Iif"_s, u"Séparateur = , "_s,
                                                 u"Saut de ligne =  _"_s, u"Citation = \""_s}));

    services.setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"Fonction"_s, u"Si"_s);
    services.setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"SepArg"_s, u" ; "_s);
    // An empty string is stored on purpose; the comparison below shows it is kept rather than
    // replaced by the default " _".
    services.setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"SautLigne"_s, QString());
    services.setStoredSetting(u"Brelok"_s, u"Paramètres"_s, u"Citation"_s, u"'"_s);
    settings.loadParametres();
    QCOMPARE(settings.params.function, u"Si"_s);
    QCOMPARE(settings.params.separator, u" ; "_s);
    QCOMPARE(settings.params.continuation, QString()); // stored empty is not missing
    QCOMPARE(settings.params.quote, u"'"_s);
    // Again untrimmed: " ; " gives two spaces after the "=".
    QCOMPARE(settings.panelTexts(), QStringList({u"Fonction = Si"_s, u"Séparateur =  ; "_s,
                                                 u"Saut de ligne = "_s, u"Citation = '"_s}));
}

void TestEditorBasics::toolbarIconsAreDrawn_data()
{
    QTest::addColumn<QIcon>("icon");
    QTest::addColumn<QList<int>>("sizes");
    // One row per key, named after it, each expected at 16 and 32 pixels.
    for (const QString& key : toolbarIconKeys())
        QTest::newRow(qPrintable(key)) << toolbarIcon(key) << QList<int>{16, 32};
    QTest::newRow("the program's icon") << applicationIcon() << QList<int>{16, 32, 48, 64};
}

void TestEditorBasics::toolbarIconsAreDrawn()
{
    QFETCH(QIcon, icon);
    QFETCH(QList<int>, sizes);
    QVERIFY(!icon.isNull());
    QList<QSize> drawn;
    for (int size : sizes)
        drawn << QSize(size, size);
    // The list must match in order, so an icon holding only one pixmap that Qt scales for the
    // other sizes fails here.
    QCOMPARE(icon.availableSizes(), drawn); // each drawn at its size, none scaled
    for (int size : sizes) {
        const QImage image = icon.pixmap(size, size).toImage();
        QCOMPARE(image.size(), QSize(size, size));
        int painted = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                painted += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        // Something is drawn, and not just a filled square.
        QVERIFY2(painted > size * size / 10, qPrintable(QString::number(painted)));
        // Bounds: at 16 pixels more than 25 of the 256 pixels must have some alpha, and fewer than
        // all 256, so a fully opaque square fails.
        QVERIFY2(painted < size * size, qPrintable(QString::number(painted)));
    }
}

void TestEditorBasics::unknownIconKeyGivesNullIcon()
{
    // The exact number of keys; adding or removing an icon needs this count changed.
    QCOMPARE(toolbarIconKeys().size(), 23);
    QVERIFY(toolbarIcon(u"save"_s).isNull()); // keys are case-sensitive
    QVERIFY(toolbarIcon(u"Nouveau"_s).isNull());
    // An empty key is not listed either.
    QVERIFY(toolbarIcon(QString()).isNull());
}

QTEST_MAIN(TestEditorBasics)
#include "tst_editor_basics.moc"
