/*
 * Checks two functions on the same paragraphs: ThaiWordBreaks() gives only the places where one
 * Thai word meets the next without a space, while WordStops() also has 0, the paragraph's length
 * and the stops around spaces and Latin words.
 */
#include "ui/ThaiWords.h"

#include <QtTest>

class ThaiWordsTest : public QObject {
    Q_OBJECT

  private slots:
    void wordBreaksAndStops_data() {
        QTest::addColumn<QString>("paragraph");
        QTest::addColumn<QList<int>>("breaks");
        QTest::addColumn<QList<int>>("stops");
        // Positions count UTF-16 units, vowel and tone marks included: the first word has 6, the
        // second 4.
        QTest::newRow("two Thai words")
            << QString::fromUtf8("สวัสดีครับ") << QList<int>{6} << QList<int>{0, 6, 10};
        QTest::newRow("a Thai phrase without spaces")
            << QString::fromUtf8("ดวงชะตาของท่านรุ่งเรือง") << QList<int>{3, 7, 10, 14}
            << QList<int>{0, 3, 7, 10, 14, 23};
        // Latin words keep Qt's steps: after the spaces, and at a comma.
        QTest::newRow("Thai and Latin")
            << QString::fromUtf8("สวัสดีครับ ผมชื่อสมชาย Hello, world") << QList<int>{6, 13, 17, 19}
            << QList<int>{0, 6, 11, 13, 17, 19, 23, 28, 30, 35};
        QTest::newRow("Latin only")
            << QStringLiteral("Hello  world") << QList<int>{} << QList<int>{0, 7, 12};
        // Start and end coincide here, so one stop is left.
        QTest::newRow("empty") << QString() << QList<int>{} << QList<int>{0};
    }

    void wordBreaksAndStops() {
        QFETCH(QString, paragraph);
        QFETCH(QList<int>, breaks);
        QFETCH(QList<int>, stops);
        QCOMPARE(ThaiWordBreaks(paragraph), breaks);
        QCOMPARE(WordStops(paragraph), stops);
    }
};

QTEST_GUILESS_MAIN(ThaiWordsTest)
#include "ThaiWordsTest.moc"
