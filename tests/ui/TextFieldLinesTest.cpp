// Where a wrapped text breaks its lines: by the rules of its script, never inside a web address,
// and not leaving a sentence's last one or two characters alone on a line.
#include "KitTest.h"
#include "display/stage/TextField.h"

namespace {

class TextFieldLinesTest : public KitTest {};

TEST_F(TextFieldLinesTest, LinesBreakByTheScriptNeverInsideAnAddressAndLeaveNoCharacterAlone) {
    const struct {
        const char* what;
        const char* text;
        qreal width;
    } cases[] = {
        {"an address after Chinese",
         "\u5982\u679c\u60a8\u53d1\u73b0\u8bf4\u660e\u4e66\u7684\u63cf\u8ff0\u4e0e\u672c\u5e94\u7528\u4e0d\u7b26\uff0c"
         "\u8bf7\u5230\u6211\u4eec\u7684\u5b98\u65b9\u7f51\u7ad9 www.brivel-robotics.com \u4e0b\u8f7d\u3002",
         190},
        {"an address in an English sentence", "Download the newest manual from www.brivel-robotics.com today.", 170},
        {"a Japanese sentence",
         "\u8aac\u660e\u66f8\u306e\u5185\u5bb9\u304c\u3053\u306e\u30a2\u30d7\u30ea\u3068\u5408\u308f\u306a\u3044"
         "\u3068\u304d\u306f\u3001\u516c\u5f0f\u30b5\u30a4\u30c8\u304b\u3089\u6700\u65b0\u306e\u8aac\u660e\u66f8"
         "\u3092\u30c0\u30a6\u30f3\u30ed\u30fc\u30c9\u3057\u3066\u304f\u3060\u3055\u3044\u3002",
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = QString::fromUtf8(c.text);
        TextFormat f;
        f.size = 16;
        // The Japanese case at many widths: some of them would leave a character alone.
        QList<qreal> widths{c.width};
        if (c.width < 0) {
            widths.clear();
            for (qreal w = 100; w <= 400; w += 1) widths << w;
        }
        for (qreal w : widths) {
            SCOPED_TRACE(w);
            auto* field = add(new TextField(w, 400, text, f), 10, 10);
            const QStringList lines = field->shownLines();
            ASSERT_GE(lines.size(), 2) << "the case must wrap";
            EXPECT_EQ(lines.join(QString()).remove(u' '), QString(text).remove(u' ')) << "no text is lost";
            const qsizetype at = text.indexOf(QStringLiteral("www."));
            if (at >= 0) {
                const QString address = QStringLiteral("www.brivel-robotics.com");
                EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.contains(address); }))
                    << lines.join(" | ").toStdString();
            }
            EXPECT_GE(lines.last().size(), 3) << lines.join(" | ").toStdString();
            field->removeFromParent(true);
        }
    }
}

}  // namespace
