// Texts are set in the system's Noto Sans CJK, found through fontconfig: the face of every
// language is the system's own (not the fallback), has a real bold, and holds every character
// of the app's catalogues and what a user types in each language.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QRawFont>

#include "display/stage/AppFace.h"

namespace {
QString missingFrom(const QRawFont& face, const QString& text) {
    QString missing;
    for (const char32_t c : text.toUcs4()) {
        const QString ch = QString::fromUcs4(&c, 1);
        if (c >= 0x20 && !face.supportsCharacter(c) && !missing.contains(ch)) missing += ch;
    }
    return missing;
}

QRawFont faceOf(const QString& language, bool bold = false) {
    QFont f(AppFace::familyFor(language));
    f.setPixelSize(20);
    f.setBold(bold);
    return QRawFont::fromFont(f);
}

// The built catalogues by language code.
QStringList catalogues() {
    QStringList codes;
    for (const QFileInfo& f : QDir(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale")).entryInfoList({"*.po"}))
        codes << f.completeBaseName();
    return codes;
}
}  // namespace

TEST(AppFaceTest, EachLanguageGetsTheSystemFaceOfItsScript) {
    const struct {
        const char* language;
        QString family;
    } cases[] = {
        {"en", AppFace::kChinese}, {"de", AppFace::kChinese}, {"ru", AppFace::kChinese},
        {"zh-CN", AppFace::kChinese}, {"ja", AppFace::kJapanese},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(AppFace::installed(c.language)) << "fonts-noto-cjk is not installed";
        EXPECT_EQ(AppFace::familyFor(c.language), c.family);
        // What fontconfig gave is the face asked for, not a substitute.
        EXPECT_EQ(QFontInfo(QFont(AppFace::familyFor(c.language))).family(), c.family);
        EXPECT_EQ(faceOf(c.language).familyName(), c.family);
    }
}

TEST(AppFaceTest, BoldIsTheFacesOwnBoldNotAThickenedRegular) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        const QRawFont regular = faceOf(language), bold = faceOf(language, true);
        ASSERT_TRUE(regular.isValid() && bold.isValid());
        EXPECT_EQ(regular.styleName(), QStringLiteral("Regular"));
        EXPECT_EQ(bold.styleName(), QStringLiteral("Bold"));
        EXPECT_EQ(bold.weight(), QFont::Bold);
        // Real bold letters are drawn wider, not just thickened in place.
        const QList<quint32> r = regular.glyphIndexesForString(QStringLiteral("m"));
        const QList<quint32> b = bold.glyphIndexesForString(QStringLiteral("m"));
        EXPECT_GT(bold.advancesForGlyphIndexes(b).value(0).x(), regular.advancesForGlyphIndexes(r).value(0).x());
    }
}

TEST(AppFaceTest, EveryCharacterOfEveryCatalogueIsInItsLanguagesFace) {
    const QStringList codes = catalogues();
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& code : codes) {
        QFile f(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale/%1.po").arg(code));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << code.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (const bool bold : {false, true}) {
            const QRawFont face = faceOf(code, bold);
            ASSERT_TRUE(face.isValid()) << code.toStdString();
            EXPECT_EQ(missingFrom(face, text), QString()) << code.toStdString() << (bold ? " bold" : "");
        }
    }
}

TEST(AppFaceTest, WhatAUserTypesInEachLanguageIsInTheFace) {
    // Project and variable names, DIY texts: letters with their accents, the language's own
    // punctuation, and in the CJK languages kana, common and rare-but-basic ideographs and the
    // full-width forms an input method gives.
    const struct {
        const char* language;
        QString typed;
    } cases[] = {
        {"en", QStringLiteral("Robot_1 (test) #2 @home 50% & \"go\" 'now' €£$ …–—")},
        {"de", QStringLiteral("ÄÖÜäöüß „Größe“ ‚Maß‘ Straße")},
        {"es", QStringLiteral("¿Qué? ¡Sí! ñÑ áéíóú ü «año» ºª")},
        {"fr", QStringLiteral("œŒ çÇ éèêë àâ îï ôù ûü ÿ « élève » æÆ")},
        {"it", QStringLiteral("àèéìíîòóùú perché così")},
        {"ru", QStringLiteral("АБВГДЕЁЖЗИЙ абвгдеёжзий ЪЫЬЭЮЯ ъыьэюя «Привет» №")},
        {"ja", QStringLiteral("あいうゐゑをんアイウヴヵヶー・「」『』。、機械龘鬱々〆ＡＺ０９ｱｲｳ")},
        {"zh-CN", QStringLiteral("中国语机器人龘鬱，。！？（）：；“”《》、ＡＺ０９")},
    };
    for (const auto& c : cases) {
        for (const bool bold : {false, true}) {
            const QRawFont face = faceOf(c.language, bold);
            ASSERT_TRUE(face.isValid()) << c.language;
            EXPECT_EQ(missingFrom(face, c.typed), QString()) << c.language << (bold ? " bold" : "");
        }
    }
}
