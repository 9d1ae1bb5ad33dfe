/*
 * Builds the asset sheets in two phases: it gathers the symbols and art into maps keyed by name,
 * then renders them once for each scale. Names are looked up between the phases, because a symbol
 * may refer to one from a later file. The gathering steps and the lookup add to one shared error
 * list and carry on, so a run can report several mistakes. Rendering starts only while that list
 * is empty and stops at its first failure.
 */
#include "SheetCompiler.h"

#include "display/assets/RawTexture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {
// Keys whose values name an image of the sheet.
const QStringList kImageKeys = {"image", "up", "down", "selected", "selectedDown", "disabled", "icon"};
// The splash is an install file of its own, not part of the sheet.
const QString kSplash = QStringLiteral("logo");

// Only the first 4096 bytes are searched, so the attribute has to stand near the top of the file.
// A missing, malformed or out-of-range value, such as 0 or 1.5, counts as 1.0, as does a file that
// cannot be opened.
double resolutionOf(const QString& svgPath) {
    QFile f(svgPath);
    if (!f.open(QIODevice::ReadOnly)) return 1.0;
    static const QRegularExpression attr(QStringLiteral("data-resolution=\"([0-9.]+)\""));
    const auto m = attr.match(QString::fromUtf8(f.read(4096)));
    const double r = m.hasMatch() ? m.captured(1).toDouble() : 1.0;
    return r > 0 && r <= 1 ? r : 1.0;
}
}  // namespace

SheetCompiler::SheetCompiler(QString sourceDir, QString imagesDir)
    : sourceDir_(std::move(sourceDir)), imagesDir_(std::move(imagesDir)) {}

// The short circuits matter: references are checked only against complete tables, and x2 is not
// begun when x1 fails.
bool SheetCompiler::run() {
    if (!loadSymbols() || !collectArt()) return false;
    checkReferences();
    if (!errors_.isEmpty()) return false;
    return renderScale(1) && renderScale(2);
}

bool SheetCompiler::loadSymbols() {
    QDir dir(sourceDir_ + "/symbols");
    // Sorting by name keeps the order of the messages the same from run to run, including which of
    // two files is told of a duplicate.
    const auto files = dir.entryInfoList({"*.json"}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : files) {
        QFile f(info.filePath());
        if (!f.open(QIODevice::ReadOnly)) {
            errors_ << info.fileName() + ": cannot be read";
            continue;
        }
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
        if (err.error != QJsonParseError::NoError || !doc.isObject()) {
            errors_ << QString("%1: %2 at offset %3").arg(info.fileName(), err.errorString()).arg(err.offset);
            continue;
        }
        const QJsonObject obj = doc.object();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (symbols_.contains(it.key()))
                errors_ << info.fileName() + ": symbol " + it.key() + " is defined twice";
            symbols_.insert(it.key(), it.value());
        }
    }
    return errors_.isEmpty();
}

bool SheetCompiler::collectArt() {
    QDirIterator it(sourceDir_ + "/art", {"*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The folder is not part of the name, so two files of the same name in different
        // subfolders clash. Only the last suffix is dropped: "a.b.svg" becomes "a.b".
        const QString name = QFileInfo(path).completeBaseName();
        if (art_.contains(name)) errors_ << "image " + name + " exists twice: " + path + " and " + art_[name];
        art_.insert(name, path);
    }
    return errors_.isEmpty();
}

void SheetCompiler::checkReferences() {
    for (auto it = symbols_.begin(); it != symbols_.end(); ++it) checkValue(it.key(), it.value());
}

// Walks nested objects and arrays, while `where` stays the name of the outermost symbol so that a
// message says where to look. A string is judged by the key it stands under; other plain values
// end the descent.
void SheetCompiler::checkValue(const QString& where, const QJsonValue& value) {
    if (value.isArray()) {
        for (const QJsonValue& v : value.toArray()) checkValue(where, v);
        return;
    }
    if (!value.isObject()) return;
    const QJsonObject obj = value.toObject();
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        if (kImageKeys.contains(it.key()) && it.value().isString()) {
            if (!art_.contains(it.value().toString()))
                errors_ << where + ": image " + it.value().toString() + " has no art";
        } else if (it.key() == "symbol" && it.value().isString()) {
            if (!symbols_.contains(it.value().toString()))
                errors_ << where + ": symbol " + it.value().toString() + " is not defined";
        } else {
            checkValue(where, it.value());
        }
    }
}

bool SheetCompiler::renderScale(int scale) {
    const QString sheetDir = QString("%1/x%2/UI").arg(imagesDir_).arg(scale);
    // Also creates the x1 or x2 folder above, which the splash is written into.
    QDir().mkpath(sheetDir);
    // Drop pictures of art that no longer exists, and pictures of an older form.
    for (const QFileInfo& old : QDir(sheetDir).entryInfoList({"*.png", "*.tex"}, QDir::Files))
        if (old.suffix() == "png" || !art_.contains(old.completeBaseName())) QFile::remove(old.filePath());

    QJsonObject images;
    for (auto it = art_.begin(); it != art_.end(); ++it) {
        QSvgRenderer svg(it.value());
        if (!svg.isValid()) {
            errors_ << it.value() + ": not a valid SVG";
            return false;
        }
        const QSizeF size = svg.viewBoxF().size();
        // Soft, large pictures (backdrops) may ask for fewer pixels: data-resolution="0.5".
        const double resolution = resolutionOf(it.value());
        const double k = scale * resolution;
        // Rounding up keeps a fractional last row or column. A view box of 101 by 50 at scale 1
        // and resolution 0.5 gives k = 0.5 and an image of 51 by 25 pixels.
        QImage img(qCeil(size.width() * k), qCeil(size.height() * k), QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
            svg.render(&p, QRectF(0, 0, img.width(), img.height()));
        }
        const bool splash = it.key() == kSplash;
        const QString out = splash ? QString("%1/x%2/logo.png").arg(imagesDir_).arg(scale)
                                   : sheetDir + "/" + it.key() + ".tex";
        bool written = false;
        if (splash) {
            written = img.save(out, "PNG");
        } else {
            QFile tex(out);
            const QByteArray bytes = RawTexture::encode(img);
            // A short write counts as a failure too, since a full disk can leave the file open but
            // incomplete.
            written = tex.open(QIODevice::WriteOnly | QIODevice::Truncate) && tex.write(bytes) == bytes.size();
        }
        if (!written) {
            errors_ << out + ": cannot be written";
            return false;
        }
        if (!splash) {
            // These are the pixels of the finished image, not view box units; the resolution is
            // added only when it differs from 1.
            QJsonObject entry{{"w", img.width()}, {"h", img.height()}};
            if (resolution != 1.0) entry.insert("resolution", resolution);
            images.insert(it.key(), entry);
        }
    }
    // The description comes last, so it is written only after each picture it lists.
    const QJsonObject sheet{{"scale", scale}, {"images", images}, {"symbols", symbols_}};
    QFile f(sheetDir + "/UI.json");
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        errors_ << f.fileName() + ": cannot be written";
        return false;
    }
    f.write(QJsonDocument(sheet).toJson(QJsonDocument::Compact));
    return true;
}
