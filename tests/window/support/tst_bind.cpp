// A control's signal bound to a form's handler: the handler hears its own
// control, enters through the error guard, and is no longer called once the
// form is gone.
#include "tests/support/testasker.h"
#include "window/support/bind.h"

#include <QPushButton>
#include <QtTest>

#include <memory>
#include <stdexcept>

namespace {

class TForm : public QObject {
public:
    QList<QObject *> heard;
    bool fails = false;

    void ButtonClick(QObject *control)
    {
        heard << control;
        if (fails)
            throw std::overflow_error("Floating point overflow");
    }
};

} // namespace

class TestBind : public QObject {
    Q_OBJECT

private slots:
    void handlerHearsItsControl();
};

void TestBind::handlerHearsItsControl()
{
    QPushButton first, second;
    auto form = std::make_unique<TForm>();
    Bind(form.get(), &first, &QPushButton::clicked, &TForm::ButtonClick);
    Bind(form.get(), &second, &QPushButton::clicked, &TForm::ButtonClick);
    TTestAsker asker;

    first.click();
    second.click();
    QCOMPARE(form->heard, (QList<QObject *>{&first, &second}));

    // An error escaping the handler is shown, and the next click is heard.
    form->fails = true;
    first.click();
    QCOMPARE(asker.errors, QStringList{"Floating point overflow"});
    form->fails = false;
    second.click();
    QCOMPARE(form->heard, (QList<QObject *>{&first, &second, &first, &second}));

    // With the form gone, a click reaches nothing.
    form.reset();
    first.click();
    QCOMPARE(asker.errors.size(), 1);
}

QTEST_MAIN(TestBind)
#include "tst_bind.moc"
