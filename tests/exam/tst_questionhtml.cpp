// The question view's texts: option line breaks, bare image addresses and the split of HTML at
// its images.

#include "questionhtml.h"

#include <QTest>

using namespace quorval;

using Pieces = QList<QPair<bool, QString>>;
// Registers the list of (is image, text) pairs so it can serve as a test column. In each pair the
// flag marks an image address, and the text is either that address or a run of HTML.
Q_DECLARE_METATYPE(Pieces)

class TestQuestionHtml : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void formatOption_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("plain") << "a < b"
                           << "a < b";
    // Every break tag, whatever its case, blanks or slash, becomes two plain lower-case "<br>"
    // tags.
    QTest::newRow("br") << "one<br>two"
                        << "one<br><br>two";
    QTest::newRow("upper case") << "one<BR>two"
                                << "one<br><br>two";
    QTest::newRow("blank and slash") << "one<br  />two"
                                     << "one<br><br>two";
    QTest::newRow("slash") << "one<Br/>two"
                           << "one<br><br>two";
    QTest::newRow("two tags") << "a<br>b<br/>c"
                              << "a<br><br>b<br><br>c";
    // A tag that only begins with "br" is left alone.
    QTest::newRow("not a break") << "<brx>"
                                 << "<brx>";
  }
  void formatOption() {
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    QCOMPARE(html::formatOption(text), formatted);
  }

  void imageAddress_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("image");
    // Only a whole string that is an http, https or data:image address counts. An address followed
    // by a tag, or data of another type, does not.
    QTest::newRow("web address") << "https://img.test/a.png" << true;
    QTest::newRow("plain http") << "http://img.test/a.png" << true;
    QTest::newRow("data address") << "data:image/png;base64,iVBORw0KGgo=" << true;
    QTest::newRow("image tag") << "<img src=\"https://img.test/a.png\">" << false;
    QTest::newRow("address with a tag after it") << "https://x.test <img src=a>" << false;
    QTest::newRow("text") << "Gandhinagar" << false;
    QTest::newRow("data text") << "data:text/plain,hi" << false;
  }
  void imageAddress() {
    QFETCH(QString, content);
    QFETCH(bool, image);
    QCOMPARE(html::isImageAddress(content), image);
  }

  void splitImages_data() {
    QTest::addColumn<QString>("html");
    QTest::addColumn<Pieces>("pieces");
    QTest::newRow("no image") << "<p>Hello</p>" << Pieces{{false, "<p>Hello</p>"}};
    // The image's src becomes its own piece, and the rest of the tag, such as width, is dropped.
    // The text around it stays as HTML pieces.
    QTest::newRow("image between texts") << "<p>See <img src=\"https://i.test/1.png\" width=\"20\"> here</p>"
                                         << Pieces{{false, "<p>See "},
                                                   {true, "https://i.test/1.png"},
                                                   {false, " here</p>"}};
    // Unlike the paper loader's address collector, this split accepts single quotes and upper
    // case.
    QTest::newRow("single quotes, upper case")
        << "<IMG SRC='https://i.test/2.png'/>" << Pieces{{true, "https://i.test/2.png"}};
    // An unquoted value ends at the '>'.
    QTest::newRow("bare attribute") << "x<img src=https://i.test/3.png>"
                                    << Pieces{{false, "x"}, {true, "https://i.test/3.png"}};
    // An img tag with no src is not split out.
    QTest::newRow("no src stays") << "a<img alt=\"x\">b" << Pieces{{false, "a<img alt=\"x\">b"}};
    // The blank between the two tags yields no text piece.
    QTest::newRow("two images, blank between")
        << "<img src=\"a.png\"> <img src=\"b.png\">" << Pieces{{true, "a.png"}, {true, "b.png"}};
    QTest::newRow("data address") << "<img src=\"data:image/png;base64,AAAA\">"
                                  << Pieces{{true, "data:image/png;base64,AAAA"}};
    // Empty HTML yields no pieces at all.
    QTest::newRow("empty") << "" << Pieces{};
  }
  void splitImages() {
    QFETCH(QString, html);
    QFETCH(Pieces, pieces);
    Pieces got;
    // Turns each piece into a pair so the whole list can be compared in one step.
    for (const html::Piece &piece : html::splitImages(html))
      got.append({piece.image, piece.text});
    QCOMPARE(got, pieces);
  }
};

// Runs the tests without any application object.
QTEST_APPLESS_MAIN(TestQuestionHtml)
#include "tst_questionhtml.moc"
