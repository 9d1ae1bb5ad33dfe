// fontextract COLLECTION FAMILY OUT: writes the face of a font collection (.ttc) whose family
// name is FAMILY as a font file of its own. One face registers many times faster than a
// collection of ten, which matters at start-up.
#include <QByteArray>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {
// A read past the end gives 0 instead of failing, so in a cut-off file the counts and tags read as
// 0 and the loops over them end early.
quint32 be32(const QByteArray& d, qsizetype at) {
    return at + 4 <= d.size() ? qFromBigEndian<quint32>(d.constData() + at) : 0;
}
quint16 be16(const QByteArray& d, qsizetype at) {
    return at + 2 <= d.size() ? qFromBigEndian<quint16>(d.constData() + at) : 0;
}
void put32(QByteArray& d, quint32 v) {
    char b[4];
    qToBigEndian(v, b);
    d.append(b, 4);
}
void put16(QByteArray& d, quint16 v) {
    char b[2];
    qToBigEndian(v, b);
    d.append(b, 2);
}

struct Table {
    quint32 tag, checksum, offset, length;
};

// `face` is where the face's header starts in the collection. Its table count is at +4 and the
// 16-byte records follow at +12, so the third record lies at face + 44. The offsets in the records
// count from the start of the file, not of the face.
std::vector<Table> tablesOf(const QByteArray& d, quint32 face) {
    std::vector<Table> out;
    const quint16 n = be16(d, face + 4);
    for (quint16 i = 0; i < n; ++i) {
        const qsizetype r = face + 12 + 16 * i;
        out.push_back({be32(d, r), be32(d, r + 4), be32(d, r + 8), be32(d, r + 12)});
    }
    return out;
}

// The family name (name id 1, Windows Unicode) of a face.
QString familyOf(const QByteArray& d, const std::vector<Table>& tables) {
    for (const Table& t : tables) {
        if (t.tag != 0x6E616D65) continue;  // 'name'
        const quint16 count = be16(d, t.offset + 2);
        const quint32 strings = t.offset + be16(d, t.offset + 4);
        for (quint16 i = 0; i < count; ++i) {
            const qsizetype r = t.offset + 6 + 12 * i;
            // The language is not compared, so the first Windows record with name id 1 decides,
            // whatever language it is in.
            if (be16(d, r) != 3 || be16(d, r + 6) != 1) continue;
            const quint16 len = be16(d, r + 8), off = be16(d, r + 10);
            QString s;
            // The length is in bytes and each character unit takes two, so 10 bytes give 5 units.
            // An odd last byte is left out.
            for (quint16 k = 0; k + 1 < len; k += 2) s += QChar(be16(d, strings + off + k));
            return s;
        }
    }
    return {};
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontextract COLLECTION FAMILY OUT\n");
        return 2;
    }
    QFile in(QString::fromLocal8Bit(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "fontextract: cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray d = in.readAll();
    const QString family = QString::fromLocal8Bit(argv[2]);
    if (be32(d, 0) != 0x74746366) {  // 'ttcf'
        std::fprintf(stderr, "fontextract: %s is not a font collection\n", argv[1]);
        return 1;
    }
    const quint32 faces = be32(d, 8);
    for (quint32 f = 0; f < faces; ++f) {
        const quint32 face = be32(d, 12 + 4 * f);
        const std::vector<Table> tables = tablesOf(d, face);
        if (familyOf(d, tables) != family) continue;

        QByteArray out;
        put32(out, be32(d, face));  // sfnt version
        const quint16 n = quint16(tables.size());
        // The header's search fields need the largest power of two not above n, and its exponent.
        // For 10 tables pow is 8 and log 3, which writes 128, 3 and 160 - 128 = 32.
        quint16 pow = 1, log = 0;
        while (pow * 2 <= n) pow *= 2, ++log;
        put16(out, n);
        put16(out, pow * 16);
        put16(out, log);
        put16(out, n * 16 - pow * 16);
        quint32 at = 12 + 16 * n;
        for (const Table& t : tables) {
            put32(out, t.tag);
            put32(out, t.checksum);
            put32(out, at);
            put32(out, t.length);
            // Rounds up to a multiple of four, 45 to 48. It must agree with the zero padding in
            // the copy loop below, or the offsets written here would miss their tables.
            at += (t.length + 3) & ~3u;
        }
        for (const Table& t : tables) {
            if (qsizetype(t.offset) + t.length > d.size()) {
                std::fprintf(stderr, "fontextract: a table lies outside the file\n");
                return 1;
            }
            out.append(d.constData() + t.offset, t.length);
            while (out.size() % 4) out.append('\0');
        }
        // Opened only once every table has been copied, so a damaged collection leaves an existing
        // file as it was.
        QFile o(QString::fromLocal8Bit(argv[3]));
        if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(out) != out.size()) {
            std::fprintf(stderr, "fontextract: cannot write %s\n", argv[3]);
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "fontextract: no face named %s\n", argv[2]);
    return 1;
}
