#include "window/forms/u_frmMain.h"
#include "ui_u_frmMain.h"

#include "calc/coax.h"
#include "calc/constants.h"
#include "calc/measuredload.h"
#include "diagram/diagrampainter.h"
#include "window/files/touchstonefile.h"
#include "window/forms/u_frmDetails.h"
#include "window/session/designsession.h"
#include "window/support/droppedfile.h"
#include "window/support/errorguard.h"
#include "window/support/fontfit.h"
#include "window/support/typethrough.h"
#include "window/support/unbuiltpopups.h"
#include "window/text/designtext.h"
#include "window/text/numbertext.h"
#include "window/widgets/twindowstyle.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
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

QString AskForFile(QWidget *parent, const QString &caption, const QString &folder,
                   const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

// A number in the fewest digits that read back as it, as the tooltips give limits.
QString Shortest(double value, const QLocale &locale)
{
    return locale.toString(value, 'f', QLocale::FloatingPointShortest);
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
    , fileDialog(AskForFile)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    // Every label stands on the drawing, whose ground is the palette's Base:
    // its text takes the colour made to contrast with that, under any scheme.
    for (QLabel *label : findChildren<QLabel *>())
        label->setForegroundRole(QPalette::Text);
    DescribeBoxes();
    rlToolTip = ui->fseRL->toolTip();
    xlToolTip = ui->fseXL->toolTip();
    setAcceptDrops(true);
    if (const QScreen *screen = this->screen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));

    {
        // The controls on the drawing take the adjusted style, and the window
        // its fitted font, without the lists building their pop-ups.
        const TUnbuiltPopups unbuilt(*this);
        for (TFloatSpinEdit *box : findChildren<TFloatSpinEdit *>())
            box->setStyle(WindowStyle());
        for (QComboBox *list : findChildren<QComboBox *>())
            list->setStyle(WindowStyle());
        for (QGroupBox *group : findChildren<QGroupBox *>())
            group->setStyle(WindowStyle());
        FitFont();
    }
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

void TfrmMain::SetFileDialog(TFileDialog dialog)
{
    fileDialog = dialog ? std::move(dialog) : TFileDialog(AskForFile);
}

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
        box->setToolTip(box->toolTip().arg(Shortest(box->minimum(), locale),
                                           Shortest(box->maximum(), locale)));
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
    const TFontFit::TFitted fitted = fit.Fitted(QApplication::font());
    setFont(fitted.font);
    // Labels take the size of their text, as measured for the fit where it was.
    for (QLabel *label : findChildren<QLabel *>()) {
        if (const auto size = fitted.labelSizes.constFind(label); size != fitted.labelSizes.cend())
            label->resize(*size);
        else
            label->adjustSize();
    }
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
    // A measured load follows the frequency.
    if (measurement)
        loadProblem = TakeMeasuredLoad();
    TakeBox(ui->fseFreq);
}

// Any change of RL or XL makes the load typed again.
void TfrmMain::fseRLChange(QObject *)
{
    EndMeasuredLoad();
    TakeBox(ui->fseRL, &TWorkingValues::RL);
}

void TfrmMain::fseXLChange(QObject *)
{
    EndMeasuredLoad();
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
    case TVerdict::NoLoad:
        break;
    }
    SetCaption(ui->Label2, QString());
    SetCaption(ui->Label4, QString());
    // A measured load that cannot be used is said instead of the refusal.
    messageBox(this, outcome.Verdict == TVerdict::NoLoad ? loadProblem : RefusalText);
}

void TfrmMain::InstallDesignDetails()
{
    actDesignDetails = new QAction(tr("Design details…"), this);
    actDesignDetails->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actCopyDesign = new QAction(tr("Copy design"), this);
    actCopyDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actOpenMeasurement = new QAction(tr("Open measured load…"), this);
    actOpenMeasurement->setShortcut(QKeySequence::Open);
    actForgetMeasurement = new QAction(tr("Forget measured load"), this);
    addActions({actDesignDetails, actCopyDesign, actOpenMeasurement});
    Bind(actDesignDetails, &QAction::triggered, &TfrmMain::actDesignDetailsExecute);
    Bind(actCopyDesign, &QAction::triggered, &TfrmMain::actCopyDesignExecute);
    Bind(actOpenMeasurement, &QAction::triggered, &TfrmMain::actOpenMeasurementExecute);
    Bind(actForgetMeasurement, &QAction::triggered, &TfrmMain::actForgetMeasurementExecute);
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
            ui->cbZ1->currentText().toStdString(), measurement, measurementName.toStdString(),
            loadProblem.toStdString()};
}

void TfrmMain::OpenMeasuredLoad(const QString &path)
{
    TErrorGuard::Dispatch([&] {
        std::shared_ptr<const TMeasurement> opened;
        try {
            opened = std::make_shared<const TMeasurement>(OpenMeasurement(path));
        } catch (const std::exception &error) {
            messageBox(this, QString::fromUtf8(error.what()));
            return;
        }
        const QString name = QFileInfo(path).fileName();
        // A frequency outside the measurement moves into it, if the box can
        // take one there.
        std::optional<double> moveTo;
        if (LoadAt(*opened, ui->fseFreq->value()).Kind == TLoadKind::OutsideSpan) {
            moveTo = FrequencyWithin(*opened, ui->fseFreq->minimum(), ui->fseFreq->maximum());
            if (!moveTo) {
                messageBox(this, tr("%1 spans %2 to %3 MHz, which holds no frequency the box can take")
                                     .arg(name, FixedText(opened->Points.front().MHz, 3, locale()),
                                          FixedText(opened->Points.back().MHz, 3, locale())));
                return;
            }
        }
        measurement = std::move(opened);
        measurementName = name;
        if (moveTo)
            Load(ui->fseFreq, *moveTo);
        loadProblem = TakeMeasuredLoad();
        DescribeLoadBoxes();
        Calculate();
    });
}

QString TfrmMain::TakeMeasuredLoad()
{
    const double f = ui->fseFreq->value();
    const TMeasuredLoad load = LoadAt(*measurement, f);
    const QLocale l = locale();
    switch (load.Kind) {
    case TLoadKind::OutsideSpan:
        return tr("The measured load has no value at %1 MHz: it spans %2 to %3 MHz")
            .arg(FixedText(f, 3, l), FixedText(measurement->Points.front().MHz, 3, l),
                 FixedText(measurement->Points.back().MHz, 3, l));
    case TLoadKind::NoFiniteLoad:
        return tr("The measured load at %1 MHz is no finite load: it reflects everything, as an "
                  "open circuit does")
            .arg(FixedText(f, 3, l));
    case TLoadKind::Load:
        break;
    }
    const double rl = load.Ohms.real(), xl = load.Ohms.imag();
    const TFloatSpinEdit *r = ui->fseRL, *x = ui->fseXL;
    if (rl < r->minimum() || rl > r->maximum() || xl < x->minimum() || xl > x->maximum())
        return tr("The measured load at %1 MHz, %2 %3 j%4 ohm, lies outside the range of the load "
                  "boxes (RL %5 to %6, XL %7 to %8 ohm)")
            .arg(FixedText(f, 3, l), FixedText(rl, 1, l), xl < 0 ? QStringLiteral("-") : QStringLiteral("+"),
                 FixedText(std::abs(xl), 1, l), Shortest(r->minimum(), l), Shortest(r->maximum(), l),
                 Shortest(x->minimum(), l), Shortest(x->maximum(), l));
    // As the program sets them, and read back as the boxes hold them: the
    // design uses what the user sees.
    working.RL = Load(ui->fseRL, rl);
    working.XL = Load(ui->fseXL, xl);
    return {};
}

void TfrmMain::EndMeasuredLoad()
{
    if (!measurement)
        return;
    measurement.reset();
    measurementName.clear();
    loadProblem.clear();
    DescribeLoadBoxes();
}

// The load boxes name the file while a measurement is the load.
void TfrmMain::DescribeLoadBoxes()
{
    const QString from = measurement ? u'\n' + tr("Measured load: %1").arg(measurementName) : QString();
    ui->fseRL->setToolTip(rlToolTip + from);
    ui->fseXL->setToolTip(xlToolTip + from);
}

void TfrmMain::actOpenMeasurementExecute(QObject *)
{
    const QString path = fileDialog(this, tr("Open measured load"), lastFolder,
                                    tr("Touchstone files (*.s1p *.ts);;All files (*)"));
    if (path.isEmpty())
        return;
    lastFolder = QFileInfo(path).absolutePath();
    OpenMeasuredLoad(path);
}

void TfrmMain::actForgetMeasurementExecute(QObject *)
{
    EndMeasuredLoad();
    Calculate();
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptFileDrag(event);
}

// Opened once the drag is over, so that a message box never stalls it.
void TfrmMain::dropEvent(QDropEvent *event)
{
    if (const QString path = TakeDroppedFile(event); !path.isEmpty())
        QMetaObject::invokeMethod(this, [this, path] { OpenMeasuredLoad(path); }, Qt::QueuedConnection);
}

void TfrmMain::actDesignDetailsExecute(QObject *)
{
    if (!frmDetails) {
        frmDetails = new TfrmDetails(session, this);
        frmDetails->setObjectName(QStringLiteral("frmDetails"));
        frmDetails->SetOpenAction(actOpenMeasurement);
        connect(frmDetails, &TfrmDetails::FileDropped, this, &TfrmMain::OpenMeasuredLoad,
                Qt::QueuedConnection);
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
    menu->addSeparator();
    menu->addAction(actOpenMeasurement);
    if (measurement)
        menu->addAction(actForgetMeasurement);
    menu->popup(ui->Panel1->mapToGlobal(pos));
}
