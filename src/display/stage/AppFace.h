#pragma once
// The app's face: Noto Sans CJK as the system installs it (Debian's fonts-noto-cjk), found
// through fontconfig, with its real bold. One face covers Latin, Cyrillic, Greek, kana, Hangul
// and the ideographs, so every language of the app and whatever a user types in it show in one
// design. Japanese texts use the face's Japanese glyph forms, every other language the
// Simplified Chinese ones (the Latin and Cyrillic letters are the same in both).
//
// Where the system lacks the face, texts use fontconfig's sans-serif face, and characters it
// lacks come from whatever installed face has them; this is logged once.

#include <QFont>
#include <QString>

class AppFace {
public:
    static inline const QString kChinese = QStringLiteral("Noto Sans CJK SC");
    static inline const QString kJapanese = QStringLiteral("Noto Sans CJK JP");
    static inline const QString kFallback = QStringLiteral("sans-serif");

    // The family texts in `language` (a catalogue code: "ja", "zh-CN", "de", ...) ask for.
    static QString familyFor(const QString& language);
    // The family of the language shown now.
    static QString family();
    // The face of the language shown now at a pixel size.
    static QFont font(qreal pixelSize, bool bold = false);
    // Whether the system has the face of `language`; false means the fallback is in use.
    static bool installed(const QString& language);
};
