// The installed face is a subset: it must still hold every character the app's own texts use
// and what a user types in the app's languages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRawFont>

namespace {
QRawFont installedFace() { return QRawFont(QStringLiteral(BRIVEL_BIN_DIR "/assets/fonts/SYHT.otf"), 20); }
}  // namespace

TEST(InstalledFaceTest, EveryCharacterOfEveryCatalogueIsInTheFace) {
    const QRawFont face = installedFace();
    ASSERT_TRUE(face.isValid());
    const QStringList catalogues = QDir(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale")).entryList({"*.po"});
    ASSERT_GE(catalogues.size(), 7);
    for (const QString& name : catalogues) {
        QFile f(QStringLiteral(BRIVEL_BIN_DIR "/assets/locale/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QString missing;
        for (const uint c : QString::fromUtf8(f.readAll()).toUcs4())
            if (c >= 0x20 && !face.supportsCharacter(c) && !missing.contains(QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1)))
                missing += QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1);
        EXPECT_TRUE(missing.isEmpty()) << name.toStdString() << " lacks: " << missing.toStdString();
    }
}

TEST(InstalledFaceTest, WhatAUserTypesIsInTheFace) {
    const QRawFont face = installedFace();
    ASSERT_TRUE(face.isValid());
    // Accented Latin, Cyrillic, kana, common and rare-but-basic ideographs, full-width forms.
    const QString typed = QStringLiteral("ÄöüßçñœЖжЁёあゐカヴー中国语機械龘鬱，。！？（）ＡＺ０９€…");
    for (const uint c : typed.toUcs4())
        EXPECT_TRUE(face.supportsCharacter(c)) << QString::fromUcs4(reinterpret_cast<const char32_t*>(&c), 1).toStdString();
}
