/*
 * Rebuilds a button list in stages: repair() splits the stored value into elements and reads each
 * into a Slot, then place() picks the positions, pads to whole pages, applies the page limit and
 * numbers the records. normalise() has records already, so it builds the slots directly and joins
 * at place(); both routes end under the same rules. A list of problem texts travels through the
 * stages and collects what they report. No state is kept between calls.
 */
#include "screens/diy/DiyRecordRepair.h"

#include <QSet>
#include <cmath>
#include <optional>

#include "text/NumberText.h"

namespace {
bool isNumber(const QVariant& v) { return NumberText::isNumber(v); }

// A whole number stored as a number; a number written as text is accepted but reported.
std::optional<qint64> wholeNumber(const QVariant& v, bool& wrongType) {
    // Set on both paths, because the caller reuses one flag for several fields.
    wrongType = false;
    if (isNumber(v)) {
        const double d = v.toDouble();
        // The range is tested before the cast, since converting a double that does not fit the
        // integer is undefined. 3.0 gives 3; 3.5, infinity and NaN give nothing.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 1e9) return qint64(d);
        return std::nullopt;
    }
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        // Text such as " 7 " yields 7 with the flag set. This path has no 1e9 bound, so callers
        // must check the range before narrowing to int.
        wrongType = true;
        if (ok) return n;
    }
    return std::nullopt;
}

// Reads one text field and falls back to an empty string, so a bad field costs only itself and not
// the whole record. `place` counts from 1 and serves only the messages.
QString text(const QVariantMap& m, const QString& field, int place, QStringList& problems) {
    const QVariant v = m.value(field);
    if (v.typeId() == QMetaType::QString) return v.toString();
    if (!v.isValid()) {
        problems << QStringLiteral("record %1: no %2").arg(place).arg(field);
        return QString();
    }
    if (isNumber(v) || v.typeId() == QMetaType::Bool || v.typeId() == QMetaType::QByteArray) {
        problems << QStringLiteral("record %1: %2 is a %3, kept as text").arg(place).arg(field, v.typeName());
        return v.toString();
    }
    problems << QStringLiteral("record %1: %2 is a %3, dropped").arg(place).arg(field, v.typeName());
    return QString();
}
}  // namespace

// Rounds up in integers: 18 gives 35 / 18 = 1 and 19 gives 36 / 18 = 2. A count of 0 gives 17 / 18
// = 0, which the max lifts to one page.
int DiyRecordRepair::pagesFor(int count) { return std::max(1, (count + kPageSize - 1) / kPageSize); }

QList<QVariant> DiyRecordRepair::elementsOf(const QVariant& stored, QStringList& problems) {
    // An absent value is no damage, so nothing is reported; the empty result becomes one blank
    // page in place().
    if (!stored.isValid()) return {};
    switch (stored.typeId()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return stored.toList();
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        problems << QStringLiteral("one record where a list belongs");
        return {stored};
    default:
        problems << QStringLiteral("a %1 where a list belongs, nothing kept").arg(stored.typeName());
        return {};
    }
}

DiyRecordRepair::Slot DiyRecordRepair::parseRecord(const QVariant& element, int place, QStringList& problems) {
    Slot slot;
    if (element.typeId() != QMetaType::QVariantMap && element.typeId() != QMetaType::QVariantHash) {
        problems << QStringLiteral("record %1 is a %2, not a record: left empty").arg(place).arg(element.typeName());
        // The slot goes back with isRecord false. It still takes up a position, and it makes
        // place() follow the list order.
        return slot;
    }
    const QVariantMap m = element.toMap();
    DiyButtonRecord& r = slot.record;
    slot.isRecord = true;
    r.name = text(m, QStringLiteral("name"), place, problems);
    r.message = text(m, QStringLiteral("message"), place, problems);

    // "chars" is the one free-text type: every other stored type restricts the message to
    // hexadecimal digits, as the editor opens it. Only a record without a type gets "chars".
    const QVariant type = m.value(QStringLiteral("type"));
    const auto isText = [&type](const QString& t) { return type.typeId() == QMetaType::QString && type.toString() == t; };
    if (!type.isValid()) {
        r.type = DiyButtonRecord::CHARS;
        problems << QStringLiteral("record %1: no type, read as chars").arg(place);
    } else if (isText(DiyButtonRecord::CHARS)) {
        r.type = DiyButtonRecord::CHARS;
    } else {
        r.type = DiyButtonRecord::HEXADECIMAL;
        if (!isText(DiyButtonRecord::HEXADECIMAL))
            problems << QStringLiteral("record %1: type %2 read as Hexadecimal").arg(place).arg(type.toString());
    }

    bool wrongType = false;
    const auto color = wholeNumber(m.value(QStringLiteral("color")), wrongType);
    // The range is closed at both ends, so 0 and kColours itself are accepted. A colour written as
    // text is kept if it is in range, and only reported.
    if (color && *color >= 0 && *color <= DiyButtonRecord::kColours) {
        r.color = int(*color);
        if (wrongType) problems << QStringLiteral("record %1: colour stored as text").arg(place);
    } else {
        // A button the user filled in stays a working button, in the first colour.
        r.color = r.name.isEmpty() && r.message.isEmpty() ? 0 : 1;
        problems << QStringLiteral("record %1: colour %2 unusable, set to %3")
                        .arg(place)
                        .arg(m.value(QStringLiteral("color")).toString())
                        .arg(r.color);
    }

    const auto index = wholeNumber(m.value(QStringLiteral("index")), wrongType);
    // Stricter than the colour: an index written as text is ignored. wantedIndex then stays 0,
    // which switches the whole list to list order, and place() counts the record among those
    // renumbered.
    if (index && *index >= 1 && *index <= kMaxRecords && !wrongType) slot.wantedIndex = int(*index);
    return slot;
}

DiyRecordRepair::Result DiyRecordRepair::repair(const QVariant& stored) {
    QStringList problems;
    const QList<QVariant> elements = elementsOf(stored, problems);
    QList<Slot> slots;
    slots.reserve(elements.size());
    for (int i = 0; i < elements.size(); ++i) slots << parseRecord(elements[i], i + 1, problems);
    // An unreadable value also gives no elements but has reported itself already, so the check on
    // problems avoids a second line for it.
    if (stored.isValid() && elements.isEmpty() && problems.isEmpty()) problems << QStringLiteral("an empty list");
    return place(slots, problems);
}

DiyRecordRepair::Result DiyRecordRepair::normalise(const QList<DiyButtonRecord>& records) {
    QList<Slot> slots;
    slots.reserve(records.size());
    for (const DiyButtonRecord& r : records) {
        Slot s;
        s.isRecord = true;
        s.record = r;
        // An index outside 1 to kMaxRecords becomes 0, the mark for unusable, which sends the list
        // down the list-order path.
        s.wantedIndex = r.index >= 1 && r.index <= kMaxRecords ? r.index : 0;
        slots << s;
    }
    return place(slots, {});
}

// Takes the problems by value, adds its own and hands them back in the result. Padding, the page
// limit and numbering follow in that order, each relying on the one before.
DiyRecordRepair::Result DiyRecordRepair::place(const QList<Slot>& slots, QStringList problems) {
    // Indexes decide the places only when every element is a record with its own valid index;
    // otherwise the list order does, which is what the indexes should have said anyway.
    bool byIndex = !slots.isEmpty();
    QSet<int> seen;
    int highest = 0;
    for (const Slot& s : slots) {
        // One slot without a usable index, or a repeated index, is enough to give up on indexes
        // for all slots.
        if (!s.isRecord || s.wantedIndex == 0 || seen.contains(s.wantedIndex)) {
            byIndex = false;
            break;
        }
        seen.insert(s.wantedIndex);
        highest = std::max(highest, s.wantedIndex);
    }

    Result out;
    if (byIndex) {
        // Indexes 1 and 3 give highest = 3: three places, with a default record left in place 2
        // and one missing place reported. Each wantedIndex is between 1 and highest and unique
        // here, so no write falls outside the list or overwrites another.
        out.records.resize(highest);
        for (const Slot& s : slots) out.records[s.wantedIndex - 1] = s.record;
        if (highest != slots.size()) problems << QStringLiteral("%1 places had no record").arg(highest - slots.size());
    } else {
        int misplaced = 0;
        for (int i = 0; i < slots.size(); ++i) {
            // An element that was no record becomes a default one, so those after it keep their
            // places. With indexes 1, 2, 2 the third record is the only one counted as misplaced.
            out.records << (slots[i].isRecord ? slots[i].record : DiyButtonRecord());
            if (slots[i].isRecord && slots[i].wantedIndex != i + 1) ++misplaced;
        }
        if (misplaced) problems << QStringLiteral("%1 indexes did not follow the places, renumbered").arg(misplaced);
    }

    const int whole = pagesFor(int(out.records.size())) * kPageSize;
    if (!slots.isEmpty() && out.records.size() != whole)
        problems << QStringLiteral("%1 records fill no whole page, padded to %2").arg(out.records.size()).arg(whole);
    // Must come before fitPageLimit(), which reads whole pages: 20 records become 36.
    out.records.resize(whole);
    fitPageLimit(out.records, problems);

    // Numbered last, because dropping a page moves the later records forward.
    for (int i = 0; i < out.records.size(); ++i) out.records[i].index = i + 1;
    out.problems = problems;
    return out;
}

// Expects a whole number of pages. Only list order can bring in more than kMaxRecords, since
// usable indexes stop there.
void DiyRecordRepair::fitPageLimit(QList<DiyButtonRecord>& records, QStringList& problems) {
    auto pageIsBlank = [&](int page) {
        for (int i = page * kPageSize; i < (page + 1) * kPageSize; ++i)
            if (!records[i].isBlank()) return false;
        return true;
    };
    // Blank pages go first, the last ones first, so the user's buttons stay.
    for (int page = int(records.size()) / kPageSize - 1; page >= 0 && records.size() > kMaxRecords; --page) {
        if (!pageIsBlank(page)) continue;
        // Going backwards, a removal shifts only pages already visited, so `page` stays right and
        // the message names the page's number before any removal. With 22 pages of which 3, 15 and
        // 22 are blank, 22 and 15 go, the limit is met and 3 stays.
        records.remove(page * kPageSize, kPageSize);
        problems << QStringLiteral("more than %1 pages: blank page %2 dropped").arg(kMaxPages).arg(page + 1);
    }
    if (records.size() <= kMaxRecords) return;
    // Reached only when more than kMaxPages pages hold buttons. The pages past the limit are cut,
    // and each button lost is written out with its name and message so that the report still holds
    // them.
    for (int i = kMaxRecords; i < records.size(); ++i) {
        const DiyButtonRecord& r = records[i];
        if (!r.isBlank())
            problems << QStringLiteral("more than %1 pages: dropped button \"%2\" with message \"%3\"")
                            .arg(kMaxPages)
                            .arg(r.name, r.message);
    }
    records.resize(kMaxRecords);
}
