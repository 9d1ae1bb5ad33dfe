// fontsubset FONT OUT TEXTFILE...: writes the face FONT with only the characters that the app
// can show: every character of the given text files (catalogues, symbol descriptions, sources)
// plus the ranges a user may type in the app's languages. The full CJK face is four times the
// size of everything else the app installs; Hangul, the rare ideograph extensions and the
// compatibility forms are what the subset leaves out.
#include <QFile>
#include <QString>
#include <cstdio>
#include <hb-subset.h>

namespace {
struct Range {
    hb_codepoint_t first, last;
};
// Latin, Greek and Cyrillic with their extensions, punctuation and common symbols, the CJK
// punctuation, kana and the unified ideographs, and the full-width forms.
constexpr Range kTypable[] = {
    {0x0020, 0x007E}, {0x00A0, 0x024F}, {0x0250, 0x02FF}, {0x0300, 0x036F}, {0x0370, 0x03FF},
    {0x0400, 0x052F}, {0x1E00, 0x1EFF}, {0x2000, 0x206F}, {0x2070, 0x209F}, {0x20A0, 0x20CF},
    {0x2100, 0x218F}, {0x2190, 0x21FF}, {0x2200, 0x22FF}, {0x2300, 0x23FF}, {0x2460, 0x24FF},
    {0x2500, 0x25FF}, {0x2600, 0x26FF}, {0x2700, 0x27BF}, {0x3000, 0x303F}, {0x3040, 0x309F},
    {0x30A0, 0x30FF}, {0x3100, 0x312F}, {0x31F0, 0x31FF}, {0x3200, 0x32FF}, {0x4E00, 0x9FFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}, {0xFFFD, 0xFFFD},
};

bool addTextOf(const char* path, hb_set_t* unicodes) {
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (const uint c : QString::fromUtf8(f.readAll()).toUcs4())
        if (c >= 0x20) hb_set_add(unicodes, c);
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: fontsubset FONT OUT TEXTFILE...\n");
        return 2;
    }
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(argv[1]);
    if (!blob) {
        std::fprintf(stderr, "fontsubset: cannot read %s\n", argv[1]);
        return 1;
    }
    hb_face_t* face = hb_face_create(blob, 0);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return 1;
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (const Range& r : kTypable) hb_set_add_range(unicodes, r.first, r.last);
    for (int i = 3; i < argc; ++i) {
        if (!addTextOf(argv[i], unicodes)) {
            std::fprintf(stderr, "fontsubset: cannot read %s\n", argv[i]);
            return 1;
        }
    }
    hb_face_t* subset = hb_subset_or_fail(face, input);
    if (!subset) {
        std::fprintf(stderr, "fontsubset: subsetting failed\n");
        return 1;
    }
    hb_blob_t* out = hb_face_reference_blob(subset);
    unsigned size = 0;
    const char* data = hb_blob_get_data(out, &size);
    QFile f(QString::fromLocal8Bit(argv[2]));
    const bool written = size > 0 && f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         f.write(data, qint64(size)) == qint64(size);
    hb_blob_destroy(out);
    hb_face_destroy(subset);
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    if (!written) {
        std::fprintf(stderr, "fontsubset: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
