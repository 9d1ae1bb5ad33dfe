/*
 * Turns a block into one line of text by collecting the words of its row, going into nested
 * reporters recursively, and then tidying blanks and commas.
 */
#include "display/access/BlockReading.h"

#include <QRegularExpression>
#include <QStringList>

#include "program/Block.h"
#include "program/BlockArg.h"

QString BlockReading::of(const Block* block) {
    if (!block) return {};
    QStringList words;
    for (const Block::Item& item : block->labelsAndArgs()) {
        switch (item.kind) {
        case Block::Item::Label: words << item.text; break;
        case Block::Item::Icon: break;
        case Block::Item::Slot:
            if (item.slot) words << item.slot->shownText();
            break;
        case Block::Item::Reporter:
            if (item.block) words << of(item.block);
            break;
        }
    }
    // Rows write their commas against the next word (",speed"); read them as breaks.
    static const QRegularExpression kComma(QStringLiteral("\\s*,\\s*"));
    // An empty slot text leaves two blanks after joining, and this reduces them to one.
    static const QRegularExpression kSpaces(QStringLiteral("\\s+"));
    QString text = words.join(QLatin1Char(' ')).replace(kSpaces, QStringLiteral(" "));
    // For example, "Move forward ,speed 200" becomes "Move forward, speed 200". Commas left at
    // either end are then removed, since they separate nothing.
    text.replace(kComma, QStringLiteral(", "));
    text = text.trimmed();
    while (text.startsWith(QLatin1Char(','))) text = text.mid(1).trimmed();
    while (text.endsWith(QLatin1Char(','))) text.chop(1);
    return text.trimmed();
}
