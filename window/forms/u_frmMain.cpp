#include "window/forms/u_frmMain.h"
#include "ui_u_frmMain.h"

#include "calc/coax.h"
#include "calc/constants.h"
#include "diagram/diagrampainter.h"
#include "window/forms/u_frmDetails.h"
#include "window/session/designsession.h"
#include "window/support/errorguard.h"
#include "window/support/fontfit.h"
#include "window/support/typethrough.h"
#include "window/text/designtext.h"
#include "window/text/numbertext.h"
#include "window/widgets/twindowstyle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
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

// The entries of both lists: the catalogue's cables.
QStringList CableNames()
{
    QStringList names;
    names.reserve(qsizetype(CoaxTable.size()));
    for (const TCoax &cable : CoaxTable)
        names << QString::fromUtf8(cable.Name);
    return names;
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

double CableImpedance(const TCoax &cable)
{
    return cable.Impedance;
}

double CableVelocityFactor(const TCoax &cable)
{
    return cable.VelocityFactor;
}

// One adjusted style for the controls on the drawing, living as long as the
// application.
QStyle *WindowStyle()
{
    static QPointer<TWindowStyle> style;
    if (!style) {
        style = new TWindowStyle;
        style->setParent(qApp);
    }
    return style;
}

void ShowModalMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, parent->windowTitle(), text, QMessageBox::Ok, parent);
    TypeThrough::Exec(box, box.button(QMessageBox::Ok));
}

} // namespace

const QString TfrmMain::RefusalText = RefusalMessage();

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
    , session(new TDesignSession(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Every label stands on the drawing, whose ground is the palette's Base:
    // its text takes the colour made to contrast with that, under any scheme.
    for (QLabel *label : findChildren<QLabel *>())
        label->setForegroundRole(QPalette::Text);
    for (TFloatSpinEdit *box : findChildren<TFloatSpinEdit *>())
        box->setStyle(WindowStyle());
    for (QComboBox *list : findChildren<QComboBox *>())
        list->setStyle(WindowStyle());
    for (QGroupBox *group : findChildren<QGroupBox *>())
        group->setStyle(WindowStyle());
    DescribeBoxes();
    if (const QScreen *screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));

    // The lists are filled once the window has its font. Setting their style
    // above has made each build its pop-up list already (QComboBox does on a
    // style change), and a font change lays out every entry of that pop-up:
    // filled first, the lists would lay out all their cables at the
    // desktop's font only to lay them out again when one is opened.
    FitFont();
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

    InstallDesignDetails();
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

bool TfrmMain::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // The desktop's font changed: the window keeps a font of its own, fitted
    // to the new one.
    if (event->type() == QEvent::ApplicationFontChange)
        FitFont();
    return handled;
}

// The tooltips of the boxes give their meaning and their range: the
// definition holds the wording, the limits come from the boxes themselves.
void TfrmMain::DescribeBoxes()
{
    for (TFloatSpinEdit *box : findChildren<TFloatSpinEdit *>()) {
        const QLocale locale = box->locale();
        const auto number = [&locale](double v) {
            return locale.toString(v, 'f', QLocale::FloatingPointShortest);
        };
        box->setToolTip(box->toolTip().arg(number(box->minimum()), number(box->maximum())));
    }
}

// The window is laid out by pixel: one font for all of it, as large as the
// desktop's allows with every text whole in its room.
void TfrmMain::FitFont()
{
    TFontFit fit(*this, ui->Image1);
    fit.SetInk(Diagram::InkedAreas());
    // The longest lengths: a quarter wave at the lowest frequency and the
    // highest velocity factor, with a sign for l1.
    const double longest = SpeedOfLight / ui->fseFreq->minimum() / 4
                           * std::max(ui->fseVelocity1->maximum(), ui->fseVelocity0->maximum());
    fit.AlsoShows(ui->Label2, {LengthText(longest, locale())});
    fit.AlsoShows(ui->Label4, {LengthText(-longest, locale())});
    // The lists may not have their entries yet.
    const QStringList cables = CableNames();
    fit.AlsoShows(ui->cbZ1, cables);
    fit.AlsoShows(ui->cbZ0, cables);
    setFont(fit.Fitted(QApplication::font()));
    // Labels take the size of their text.
    for (QLabel *label : findChildren<QLabel *>())
        label->adjustSize();
}

void TfrmMain::FormCreate()
{
    // All the names in one insertion per list: the list model then announces
    // one insertion instead of one per cable, each answered by the list.
    const QStringList cables = CableNames();
    ui->cbZ1->addItems(cables);
    ui->cbZ0->addItems(cables);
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

void TfrmMain::TakeBox(const TFloatSpinEdit *box, double TWorkingValues::*value, QComboBox *list,
                       double (*cableValue)(const TCoax &))
{
    if (value)
        working.*value = box->value();
    if (list) {
        const TCoax *cable = CoaxAt(list->currentIndex());
        if (cable && working.*value != cableValue(*cable))
            list->setCurrentIndex(0);
    }
    Calculate();
}

void TfrmMain::fseFreqChange(QObject *)
{
    TakeBox(ui->fseFreq);
}

void TfrmMain::fseRLChange(QObject *)
{
    TakeBox(ui->fseRL, &TWorkingValues::RL);
}

void TfrmMain::fseXLChange(QObject *)
{
    TakeBox(ui->fseXL, &TWorkingValues::XL);
}

void TfrmMain::fseZ0Change(QObject *)
{
    TakeBox(ui->fseZ0, &TWorkingValues::Z0, ui->cbZ0, CableImpedance);
}

void TfrmMain::fseVelocity0Change(QObject *)
{
    TakeBox(ui->fseVelocity0, &TWorkingValues::VF0, ui->cbZ0, CableVelocityFactor);
}

void TfrmMain::fseZ1Change(QObject *)
{
    TakeBox(ui->fseZ1, &TWorkingValues::Z1, ui->cbZ1, CableImpedance);
}

void TfrmMain::fseVelocity1Change(QObject *)
{
    TakeBox(ui->fseVelocity1, &TWorkingValues::VF1, ui->cbZ1, CableVelocityFactor);
}

void TfrmMain::SetCaption(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

// The frequency is read from its box here and nowhere else; the design is
// worked out once, and every view of it follows the session.
void TfrmMain::Calculate()
{
    const TDesignOutcome &outcome = session->Work(DesignInputs());
    derived.n = outcome.Main.n;
    derived.r = outcome.Main.r;
    derived.x = outcome.Main.x;
    switch (outcome.Verdict) {
    case TVerdict::Matched:
        derived.L2 = outcome.Main.L2;
        derived.L1 = outcome.Main.L1;
        SetCaption(ui->Label2, LengthText(derived.L2, locale()));
        SetCaption(ui->Label4, LengthText(derived.L1, locale()));
        return;
    case TVerdict::ArithmeticError:
        // The captions keep their text; the error guard reports it.
        throw EArithmeticError(outcome.Error);
    case TVerdict::Refused:
        break;
    }
    SetCaption(ui->Label2, QString());
    SetCaption(ui->Label4, QString());
    messageBox(this, RefusalText);
}

void TfrmMain::InstallDesignDetails()
{
    actDesignDetails = new QAction(tr("Design details…"), this);
    actDesignDetails->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actCopyDesign = new QAction(tr("Copy design"), this);
    actCopyDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addActions({actDesignDetails, actCopyDesign});
    Bind(actDesignDetails, &QAction::triggered, &TfrmMain::actDesignDetailsExecute);
    Bind(actCopyDesign, &QAction::triggered, &TfrmMain::actCopyDesignExecute);
    connect(session, &TDesignSession::Changed, this, &TfrmMain::ShowResultToolTips);

    // Right clicks on the drawing and the labels reach Panel1; the boxes and
    // lists keep their own menus.
    ui->Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        TErrorGuard::Dispatch([&] { Panel1ContextPopup(pos); });
    });
}

// After an arithmetic error the results keep their text, and their tooltips.
void TfrmMain::ShowResultToolTips(const TDesignOutcome &outcome)
{
    if (outcome.Verdict == TVerdict::ArithmeticError)
        return;
    const TResultToolTips tips = ResultToolTips(
        outcome, actDesignDetails->shortcut().toString(QKeySequence::NativeText), locale());
    ui->Label2->setToolTip(tips.L2);
    ui->Label4->setToolTip(tips.L1);
}

TDesignInputs TfrmMain::DesignInputs() const
{
    return {ui->fseFreq->value(), working, ui->cbZ0->currentText().toStdString(),
            ui->cbZ1->currentText().toStdString()};
}

void TfrmMain::actDesignDetailsExecute(QObject *)
{
    if (!frmDetails) {
        frmDetails = new TfrmDetails(session, this);
        frmDetails->setObjectName(QStringLiteral("frmDetails"));
        frmDetails->PlaceBeside(this);
    }
    frmDetails->show();
    frmDetails->raise();
    frmDetails->activateWindow();
}

void TfrmMain::actCopyDesignExecute(QObject *)
{
    if (session->HasOutcome())
        QGuiApplication::clipboard()->setText(
            DesignSummary(session->Outcome(), session->Bands(), locale()));
}

void TfrmMain::Panel1ContextPopup(const QPoint &pos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions({actDesignDetails, actCopyDesign});
    menu->popup(ui->Panel1->mapToGlobal(pos));
}
