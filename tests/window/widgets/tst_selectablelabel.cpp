// The label of lines the mouse can select: the room it asks for and the
// picture it paints are those of Qt's own selectable label, for any text and
// font and as the text and the font change, and its text is selectable as
// that label's is, the selection painted as that label paints it.
#include "window/widgets/tselectablelabel.h"

#include <QtTest>

namespace {

// Qt's own label with the same text, font and settings, selectable.
struct TQtLabel {
    QLabel Label;

    explicit TQtLabel(const TSelectableLabel &like)
    {
        Label.setTextInteractionFlags(Qt::TextSelectableByMouse);
        Label.setFont(like.font());
        Label.setTextFormat(like.textFormat());
        Label.setMargin(like.margin());
        Label.setContentsMargins(like.contentsMargins());
        Label.setWordWrap(like.wordWrap());
        Label.setAlignment(like.alignment());
        Label.setPalette(like.palette());
        Label.setText(like.text());
    }
};

// A label painted at a size, as a screen shows it.
QImage Painted(QLabel &label, QSize size)
{
    label.resize(size);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    label.render(&image);
    return image;
}

const QString InputLines = QString::fromUtf8(
    "Z0 line (feed line and ℓ1): RG-58A (8259), 50 Ω, velocity factor 0.66\n"
    "Z1 line (ℓ2): RG-6, 75 Ω, velocity factor 0.75\n"
    "Load: 37.7 - j4.8 Ω, measured, sweep.s1p (10001 points, 1.000 to 31.000 MHz)\n"
    "Frequency: 3.700 MHz");

} // namespace

class TestSelectableLabel : public QObject {
    Q_OBJECT

private slots:
    void sameRoomAsQtsLabel_data();
    void sameRoomAsQtsLabel();
    void paintedAsQtsLabel_data();
    void paintedAsQtsLabel();
    void followsTextAndFont();
    void selectable();
};

// Lines of plain text in fonts whose line heights round differently, at a
// few sizes; one line, a blank line and spaces at the ends; text that is
// none, rich, or wraps, which is left to QLabel; a margin and contents
// margins around it.
void TestSelectableLabel::sameRoomAsQtsLabel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("margin");
    QTest::addColumn<bool>("wrap");

    for (const char *family : {"DejaVu Sans", "DejaVu Serif", "DejaVu Sans Mono"})
        for (const int pixels : {11, 14, 17})
            QTest::addRow("inputs, %s %d px", family, pixels) << InputLines << family << pixels << 0 << false;
    QTest::newRow("one line") << "Frequency: 7.100 MHz" << "DejaVu Serif" << 13 << 0 << false;
    QTest::newRow("blank line, spaces") << " a \n\n b  " << "DejaVu Sans" << 12 << 0 << false;
    QTest::newRow("margins") << InputLines << "DejaVu Serif" << 15 << 3 << false;
    QTest::newRow("no text") << QString() << "DejaVu Sans" << 12 << 0 << false;
    QTest::newRow("rich text") << "<b>bold</b> and <i>not</i>" << "DejaVu Sans" << 12 << 0 << false;
    QTest::newRow("wrapping") << InputLines << "DejaVu Sans" << 12 << 0 << true;
}

namespace {

// The label of a row of sameRoomAsQtsLabel_data().
void SetUpFromRow(TSelectableLabel &label)
{
    QFETCH(QString, text);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(int, margin);
    QFETCH(bool, wrap);
    QFont font(family);
    font.setPixelSize(pixels);
    label.setFont(font);
    label.setMargin(margin);
    label.setContentsMargins(margin, 2 * margin, 0, margin);
    label.setWordWrap(wrap);
    label.setText(text);
}

} // namespace

void TestSelectableLabel::sameRoomAsQtsLabel()
{
    TSelectableLabel label;
    SetUpFromRow(label);
    const TQtLabel qt(label);
    QCOMPARE(label.sizeHint(), qt.Label.sizeHint());
    QCOMPARE(label.minimumSizeHint(), qt.Label.minimumSizeHint());
}

// The same rows painted, in a room taller than the text and wider, also
// centred or at the foot, in a dark palette, and disabled.
void TestSelectableLabel::paintedAsQtsLabel_data()
{
    sameRoomAsQtsLabel_data();
}

void TestSelectableLabel::paintedAsQtsLabel()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 200));
    dark.setColor(QPalette::Text, QColor(255, 0, 0));
    for (const Qt::Alignment align : {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignBottom})
        for (const bool enabled : {true, false}) {
            TSelectableLabel label;
            SetUpFromRow(label);
            label.setAlignment(align);
            label.setPalette(dark);
            label.setEnabled(enabled);
            TQtLabel qt(label);
            qt.Label.setEnabled(enabled);
            const QSize size = qt.Label.sizeHint() + QSize(30, 17);
            QCOMPARE(Painted(label, size), Painted(qt.Label, size));
        }
}

// A new text, and a new font, ask for their own room.
void TestSelectableLabel::followsTextAndFont()
{
    TSelectableLabel label;
    label.setText(QStringLiteral("Frequency: 7.100 MHz"));
    const QSize one = label.sizeHint();
    label.setText(InputLines);
    QCOMPARE(label.sizeHint(), TQtLabel(label).Label.sizeHint());
    QVERIFY(label.sizeHint().height() > one.height());

    QFont bigger = label.font();
    bigger.setPixelSize(2 * QFontInfo(bigger).pixelSize());
    label.setFont(bigger);
    QCOMPARE(label.sizeHint(), TQtLabel(label).Label.sizeHint());
    QVERIFY(label.sizeHint().width() > one.width());
}

// The mouse selects the text: a press and a drag across the first line
// select it from where the press was.
void TestSelectableLabel::selectable()
{
    TSelectableLabel label;
    label.setText(InputLines);
    QCOMPARE(label.textInteractionFlags(), Qt::TextSelectableByMouse);
    label.resize(label.sizeHint());
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    const int y = label.fontMetrics().height() / 2;
    QTest::mousePress(&label, Qt::LeftButton, {}, QPoint(1, y));
    QTest::mouseMove(&label, QPoint(label.fontMetrics().horizontalAdvance(QStringLiteral("Z0 line")) + 1, y));
    QTest::mouseRelease(&label, Qt::LeftButton, {},
                        QPoint(label.fontMetrics().horizontalAdvance(QStringLiteral("Z0 line")) + 1, y));
    QVERIFY(label.hasSelectedText());
    QCOMPARE(label.selectedText(), QStringLiteral("Z0 line"));

    // The selection shows, as Qt's label shows it.
    TQtLabel qt(label);
    qt.Label.setSelection(0, 7);
    const QImage selected = Painted(label, label.size());
    QCOMPARE(selected, Painted(qt.Label, label.size()));
    qt.Label.setSelection(0, 0);
    QVERIFY(selected != Painted(qt.Label, label.size()));
}

QTEST_MAIN(TestSelectableLabel)
#include "tst_selectablelabel.moc"
