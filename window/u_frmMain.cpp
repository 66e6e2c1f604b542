#include "window/u_frmMain.h"
#include "ui_u_frmMain.h"

#include "calc/coax.h"
#include "window/errorguard.h"
#include "window/numbertext.h"

#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSignalBlocker>

namespace {

// The cables the lists start on: RG-6 for the Z1 section, RG-58A (8259) for Z0.
constexpr int StartZ1Cable = 1;
constexpr int StartZ0Cable = 20;

// Sets a box as the program, without raising its change event, and returns the
// value the box then holds (limits applied).
double Load(TFloatSpinEdit *box, double value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
    return box->value();
}

// Loads the impedance and velocity factor of the cable selected in `list`.
void LoadCable(const QComboBox *list, TFloatSpinEdit *impedanceBox, double &impedance,
               TFloatSpinEdit *velocityBox, double &velocityFactor)
{
    if (const TCoax *cable = CoaxAt(list->currentIndex())) {
        impedance = Load(impedanceBox, cable->Impedance);
        velocityFactor = Load(velocityBox, cable->VelocityFactor);
    }
}

// A typed value that is not the selected cable's turns the list to "User defined".
template <class Field>
void LeaveCable(QComboBox *list, double typed, Field TCoax::*field)
{
    const TCoax *cable = CoaxAt(list->currentIndex());
    if (cable && typed != static_cast<double>(cable->*field))
        list->setCurrentIndex(0);
}

void ShowModalMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, parent->windowTitle(), text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

const QString TfrmMain::RefusalText =
    QStringLiteral("Parameters cannot be used! Please select new cable/parameters!");

template <class Control, class Signal>
void TfrmMain::Bind(Control *control, Signal signal, void (TfrmMain::*handler)(QObject *))
{
    connect(control, signal, this, [this, control, handler] {
        TErrorGuard::Dispatch([&] { (this->*handler)(control); });
    });
}

TfrmMain::TfrmMain(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , messageBox(ShowModalMessage)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Labels take the size of their text.
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();
    if (const QScreen *screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));

    FormCreate();

    Bind(ui->btnExit, &QPushButton::clicked, &TfrmMain::btnExitClick);
    Bind(ui->cbZ0, &QComboBox::activated, &TfrmMain::cbZ0Change);
    Bind(ui->cbZ1, &QComboBox::activated, &TfrmMain::cbZ1Change);
    Bind(ui->fseFreq, &TFloatSpinEdit::valueChanged, &TfrmMain::fseFreqChange);
    Bind(ui->fseRL, &TFloatSpinEdit::valueChanged, &TfrmMain::fseRLChange);
    Bind(ui->fseXL, &TFloatSpinEdit::valueChanged, &TfrmMain::fseXLChange);
    Bind(ui->fseZ0, &TFloatSpinEdit::valueChanged, &TfrmMain::fseZ0Change);
    Bind(ui->fseVelocity0, &TFloatSpinEdit::valueChanged, &TfrmMain::fseVelocity0Change);
    Bind(ui->fseZ1, &TFloatSpinEdit::valueChanged, &TfrmMain::fseZ1Change);
    Bind(ui->fseVelocity1, &TFloatSpinEdit::valueChanged, &TfrmMain::fseVelocity1Change);
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::SetMessageBox(TMessageBox box)
{
    messageBox = box ? std::move(box) : TMessageBox(ShowModalMessage);
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        TErrorGuard::Dispatch([this] { FormShow(this); });
}

void TfrmMain::FormCreate()
{
    for (const TCoax &cable : CoaxTable) {
        ui->cbZ1->addItem(QString::fromUtf8(cable.Name));
        ui->cbZ0->addItem(QString::fromUtf8(cable.Name));
    }
    ui->cbZ1->setCurrentIndex(StartZ1Cable);
    ui->cbZ0->setCurrentIndex(StartZ0Cable);
    LoadCable(ui->cbZ1, ui->fseZ1, working.Z1, ui->fseVelocity1, working.VF1);
    LoadCable(ui->cbZ0, ui->fseZ0, working.Z0, ui->fseVelocity0, working.VF0);
    working.RL = ui->fseRL->value();
    working.XL = ui->fseXL->value();
}

void TfrmMain::FormShow(QObject *)
{
    Calculate();
}

void TfrmMain::btnExitClick(QObject *)
{
    QCoreApplication::quit();
}

void TfrmMain::cbZ0Change(QObject *)
{
    LoadCable(ui->cbZ0, ui->fseZ0, working.Z0, ui->fseVelocity0, working.VF0);
    Calculate();
}

void TfrmMain::cbZ1Change(QObject *)
{
    LoadCable(ui->cbZ1, ui->fseZ1, working.Z1, ui->fseVelocity1, working.VF1);
    Calculate();
}

void TfrmMain::fseFreqChange(QObject *)
{
    Calculate();
}

void TfrmMain::fseRLChange(QObject *)
{
    working.RL = ui->fseRL->value();
    Calculate();
}

void TfrmMain::fseXLChange(QObject *)
{
    working.XL = ui->fseXL->value();
    Calculate();
}

void TfrmMain::fseZ0Change(QObject *)
{
    working.Z0 = ui->fseZ0->value();
    LeaveCable(ui->cbZ0, working.Z0, &TCoax::Impedance);
    Calculate();
}

void TfrmMain::fseVelocity0Change(QObject *)
{
    working.VF0 = ui->fseVelocity0->value();
    LeaveCable(ui->cbZ0, working.VF0, &TCoax::VelocityFactor);
    Calculate();
}

void TfrmMain::fseZ1Change(QObject *)
{
    working.Z1 = ui->fseZ1->value();
    LeaveCable(ui->cbZ1, working.Z1, &TCoax::Impedance);
    Calculate();
}

void TfrmMain::fseVelocity1Change(QObject *)
{
    working.VF1 = ui->fseVelocity1->value();
    LeaveCable(ui->cbZ1, working.VF1, &TCoax::VelocityFactor);
    Calculate();
}

void TfrmMain::SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

void TfrmMain::Calculate()
{
    if (SeriesSection(working, ui->fseFreq->value(), derived) == TVerdict::Matched) {
        SetCaption(ui->Label2, LengthText(derived.L2, locale()));
        SetCaption(ui->Label4, LengthText(derived.L1, locale()));
        return;
    }
    SetCaption(ui->Label2, QString());
    SetCaption(ui->Label4, QString());
    messageBox(this, RefusalText);
}
