/*
 * Parses the restriction into character ranges once, then filters each edit against them. An edit
 * is never rejected: validate() rewrites the text and the cursor position and answers Acceptable.
 * It does not store the result, so setAcceptedText() has to be called after each change for the
 * next comparison to hold.
 */
#include "display/ui/RestrictValidator.h"

RestrictValidator::RestrictValidator(const QString& restriction, QObject* parent) : QValidator(parent) {
    setRestriction(restriction);
}

void RestrictValidator::setRestriction(const QString& restriction) {
    restriction_ = restriction;
    ranges_.clear();
    exclude_ = false;
    int i = 0;
    if (restriction.startsWith(u'^')) {
        exclude_ = true;
        i = 1;
    }
    // Each entry is one character, or two around a "-" for a range; "\" escapes.
    const auto next = [&](char16_t& out) {
        if (i >= restriction.size()) return false;
        if (restriction[i] == u'\\' && i + 1 < restriction.size()) ++i;
        out = restriction[i++].unicode();
        return true;
    };
    char16_t c = 0;
    while (next(c)) {
        char16_t to = c;
        // A "-" with nothing after it stands for itself: "a-z" is one range, "a-" lists the two
        // characters.
        if (i + 1 < restriction.size() && restriction[i] == u'-') {
            ++i;
            next(to);
        }
        ranges_ << Range{std::min(c, to), std::max(c, to)};
    }
    changed();
}

bool RestrictValidator::allows(QChar c) const {
    if (restriction_.isEmpty()) return true;
    bool listed = false;
    for (const Range& r : ranges_)
        if (c.unicode() >= r.from && c.unicode() <= r.to) listed = true;
    // A lone "^" has no ranges and so allows everything.
    return listed != exclude_;
}

QValidator::State RestrictValidator::validate(QString& input, int& pos) const {
    if (restriction_.isEmpty()) return Acceptable;
    // The edit replaced the middle of the accepted text; what stayed on both sides is old.
    const qsizetype limit = std::min(input.size(), accepted_.size());
    qsizetype prefix = 0;
    while (prefix < limit && input[prefix] == accepted_[prefix]) ++prefix;
    // The suffix may not overlap the prefix. With "aa" accepted and "aaa" entered, the prefix
    // takes 2 and the suffix 0, so the third character is checked.
    qsizetype suffix = 0;
    while (suffix < limit - prefix && input[input.size() - 1 - suffix] == accepted_[accepted_.size() - 1 - suffix])
        ++suffix;
    const qsizetype end = input.size() - suffix;
    QString kept = input.left(prefix);
    int newPos = pos;
    // With digits allowed, "12" accepted and "1x32" entered with the cursor at 3, only "x3" is
    // checked; the text becomes "132" and the cursor moves to 2.
    for (qsizetype i = prefix; i < end; ++i) {
        if (allows(input[i])) kept += input[i];
        else if (i < pos) --newPos;
    }
    kept += input.mid(end);
    input = kept;
    pos = std::clamp(newPos, 0, int(input.size()));
    return Acceptable;
}
