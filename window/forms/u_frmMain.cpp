#include "window/forms/u_frmMain.h"
#include "ui_u_frmMain.h"

#include "calc/cables/coax.h"
#include "calc/cables/cablemeasure.h"
#include "calc/cables/coaxloss.h"
#include "calc/core/constants.h"
#include "diagram/diagrampainter.h"
#include "window/files/touchstonefile.h"
#include "window/forms/copydesign.h"
#include "window/forms/u_frmBandDesign.h"
#include "window/forms/u_frmBuild.h"
#include "window/forms/u_frmDetails.h"
#include "window/forms/u_frmFeedLine.h"
#include "window/forms/u_frmMeasureCable.h"
#include "window/session/bandsession.h"
#include "window/session/buildsession.h"
#include "window/session/feedlinesession.h"
#include "window/support/asker.h"
#include "window/support/bind.h"
#include "window/support/droppedfile.h"
#include "window/support/errorguard.h"
#include "window/support/fontfit.h"
#include "window/support/placement.h"
#include "window/support/unbuiltpopups.h"
#include "window/text/designtext.h"
#include "window/text/feedlinetext.h"
#include "window/text/numbertext.h"
#include "window/widgets/twindowstyle.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QMenu>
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

} // namespace

const QString TfrmMain::RefusalText = RefusalMessage();

TfrmMain::TfrmMain(QWidget *parent, TDesignSession::TWorkOut workOut)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TfrmMain>())
    , session(new TDesignSession(std::move(workOut), this))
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

    Bind(this, ui->btnExit, &QPushButton::clicked, &TfrmMain::btnExitClick);
    Bind(this, ui->cbZ0, &QComboBox::activated, &TfrmMain::cbZ0Change);
    Bind(this, ui->cbZ1, &QComboBox::activated, &TfrmMain::cbZ1Change);
    Bind(this, ui->fseFreq, &TFloatSpinEdit::valueChanged, &TfrmMain::fseFreqChange);
    Bind(this, ui->fseRL, &TFloatSpinEdit::valueChanged, &TfrmMain::fseRLChange);
    Bind(this, ui->fseXL, &TFloatSpinEdit::valueChanged, &TfrmMain::fseXLChange);
    Bind(this, ui->fseZ0, &TFloatSpinEdit::valueChanged, &TfrmMain::fseZ0Change);
    Bind(this, ui->fseVelocity0, &TFloatSpinEdit::valueChanged, &TfrmMain::fseVelocity0Change);
    Bind(this, ui->fseZ1, &TFloatSpinEdit::valueChanged, &TfrmMain::fseZ1Change);
    Bind(this, ui->fseVelocity1, &TFloatSpinEdit::valueChanged, &TfrmMain::fseVelocity1Change);

    InstallDesignDetails();
    InstallBuild();
}

// The windows that follow the band, build and feed line sessions go before them.
TfrmMain::~TfrmMain()
{
    delete frmBandDesign;
    delete frmBuild;
    delete frmFeedLine;
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        TErrorGuard::Dispatch([this] { FormShow(this); });
}

// The feed line window belongs to the measurement in this window.
void TfrmMain::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted() && frmFeedLine)
        frmFeedLine->close();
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
    for (const TFloatSpinEdit *box : findChildren<TFloatSpinEdit *>())
        fit.SetEditField(box, box->EditField(),
                         {box->textFromValue(box->minimum()), box->textFromValue(box->maximum())});
    // The longest lengths: a quarter wave at the lowest frequency and the
    // highest velocity factor, with a sign for l1.
    const double longest = SpeedOfLightMetresPerMicrosecond / ui->fseFreq->minimum() / 4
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
    LoadCable(false);
    LoadCable(true);
    session->SetLoad(ui->fseRL->value(), ui->fseXL->value());
    // What the boxes can hold, for the session to take a measured load and
    // frequency as they would.
    const TFloatSpinEdit *freq = ui->fseFreq, *rl = ui->fseRL, *xl = ui->fseXL;
    session->SetFrequencyLimits(freq->minimum(), freq->maximum());
    session->SetLoadLimits({rl->minimum(), rl->maximum(), xl->minimum(), xl->maximum(), rl->decimals(),
                            xl->decimals()});
    session->SetFrequency(freq->value());
}

TfrmMain::TLineBoxes TfrmMain::LineBoxes(bool z0Line) const
{
    return z0Line ? TLineBoxes{ui->cbZ0, ui->fseZ0, ui->fseVelocity0}
                  : TLineBoxes{ui->cbZ1, ui->fseZ1, ui->fseVelocity1};
}

void TfrmMain::TakeLine(bool z0Line)
{
    const TLineBoxes boxes = LineBoxes(z0Line);
    const double ohms = boxes.Impedance->value(), vf = boxes.Velocity->value();
    // A catalogue cable's values are what its boxes hold: the list turns to
    // "User defined" where they differ.
    TLineChoice line = UserDefinedLine(ohms, vf);
    if (const std::optional<TLineChoice> cable = CatalogueLine(boxes.List->currentIndex())) {
        line = *cable;
        line.Line.Ohms = ohms;
        line.Line.VelocityFactor = vf;
    }
    if (z0Line)
        session->SetZ0Line(line);
    else
        session->SetZ1Line(line);
    // The feed point's mismatch is judged against the Z0 line.
    if (z0Line && feedLineSession)
        feedLineSession->SetZ0Ohms(line.Line.Ohms);
}

void TfrmMain::LoadCable(bool z0Line)
{
    const TLineBoxes boxes = LineBoxes(z0Line);
    if (const TCoax *cable = CoaxAt(boxes.List->currentIndex())) {
        Load(boxes.Impedance, cable->Impedance);
        Load(boxes.Velocity, cable->VelocityFactor);
        TakeLine(z0Line);
    }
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
    LoadCable(true);
    Calculate();
}

void TfrmMain::cbZ1Change(QObject *)
{
    LoadCable(false);
    Calculate();
}

void TfrmMain::TakeBox(bool z0Line, const TFloatSpinEdit *box, double (*cableValue)(const TCoax &))
{
    QComboBox *list = LineBoxes(z0Line).List;
    const TCoax *cable = CoaxAt(list->currentIndex());
    if (cable && box->value() != cableValue(*cable))
        list->setCurrentIndex(0);
    TakeLine(z0Line);
    Calculate();
}

// Calculate reads the frequency itself; a measured load follows it there.
void TfrmMain::fseFreqChange(QObject *)
{
    Calculate();
}

// Any change of RL or XL makes the load typed again.
void TfrmMain::fseRLChange(QObject *)
{
    const bool wasMeasured = session->HasMeasurement();
    session->SetLoad(ui->fseRL->value(), session->Working().XL);
    if (wasMeasured)
        MeasurementChanged();
    Calculate();
}

void TfrmMain::fseXLChange(QObject *)
{
    const bool wasMeasured = session->HasMeasurement();
    session->SetLoad(session->Working().RL, ui->fseXL->value());
    if (wasMeasured)
        MeasurementChanged();
    Calculate();
}

void TfrmMain::fseZ0Change(QObject *)
{
    TakeBox(true, ui->fseZ0, CableImpedance);
}

void TfrmMain::fseVelocity0Change(QObject *)
{
    TakeBox(true, ui->fseVelocity0, CableVelocityFactor);
}

void TfrmMain::fseZ1Change(QObject *)
{
    TakeBox(false, ui->fseZ1, CableImpedance);
}

void TfrmMain::fseVelocity1Change(QObject *)
{
    TakeBox(false, ui->fseVelocity1, CableVelocityFactor);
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
    session->SetFrequency(ui->fseFreq->value());
    TakeBandInUse();
    const TDesignOutcome &outcome = session->Work();
    // A measured load shows in the boxes as the session took it, which is
    // what the boxes hold: written as the program, raising no change.
    if (outcome.Inputs.Measurement && outcome.Inputs.Load.Case == TLoadCase::Load) {
        Load(ui->fseRL, outcome.Inputs.RL);
        Load(ui->fseXL, outcome.Inputs.XL);
    }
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
    Asker().Message(this, FailureText(outcome, locale()));
}

void TfrmMain::InstallDesignDetails()
{
    actDesignDetails = new QAction(tr("Design details…"), this);
    actDesignDetails->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actBandDesign = new QAction(tr("Band design…"), this);
    actBandDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actMeasureCable = new QAction(tr("Measure cable…"), this);
    actMeasureCable->setObjectName(QStringLiteral("actMeasureCable"));
    actFeedLine = new QAction(tr("Feed line…"), this);
    actFeedLine->setObjectName(QStringLiteral("actFeedLine"));
    actFeedLine->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    actCopyDesign = new QAction(tr("Copy design"), this);
    actCopyDesign->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actOpenMeasurement = new QAction(tr("Open measured load…"), this);
    actOpenMeasurement->setShortcut(QKeySequence::Open);
    actForgetMeasurement = new QAction(tr("Forget measured load"), this);
    addActions({actDesignDetails, actBandDesign, actCopyDesign, actOpenMeasurement, actFeedLine});
    Bind(this, actDesignDetails, &QAction::triggered, &TfrmMain::actDesignDetailsExecute);
    Bind(this, actBandDesign, &QAction::triggered, &TfrmMain::actBandDesignExecute);
    Bind(this, actMeasureCable, &QAction::triggered, &TfrmMain::actMeasureCableExecute);
    Bind(this, actFeedLine, &QAction::triggered, &TfrmMain::actFeedLineExecute);
    Bind(this, actCopyDesign, &QAction::triggered, &TfrmMain::actCopyDesignExecute);
    Bind(this, actOpenMeasurement, &QAction::triggered, &TfrmMain::actOpenMeasurementExecute);
    Bind(this, actForgetMeasurement, &QAction::triggered, &TfrmMain::actForgetMeasurementExecute);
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
    // Whether a feed line is taken out follows the spans in use.
    if (outcome.Inputs.FeedLine)
        DescribeLoadBoxes();
    if (outcome.Verdict == TVerdict::ArithmeticError)
        return;
    const TResultToolTips tips = ResultToolTips(
        outcome, actDesignDetails->shortcut().toString(QKeySequence::NativeText), locale());
    ui->Label2->setToolTip(tips.L2);
    ui->Label4->setToolTip(tips.L1);
}

void TfrmMain::OpenMeasuredLoad(const QString &path)
{
    TErrorGuard::Dispatch([&] {
        const std::shared_ptr<const TMeasurement> opened = OpenMeasurementOrSay(this, path);
        if (!opened)
            return;
        const QString name = QFileInfo(path).fileName();
        // A frequency outside the measurement moves into it, if the box can
        // take one there.
        const std::optional<double> frequency = session->FrequencyFor(*opened);
        if (!frequency) {
            Asker().Message(this, NoFrequencyText(name, *opened, locale()));
            return;
        }
        session->SetMeasurement(std::move(opened), name);
        if (*frequency != session->Frequency())
            Load(ui->fseFreq, *frequency);
        MeasurementChanged();
        Calculate();
    });
}

// The load boxes name the file while a measurement is the load, and the
// feed line taken out of it.
void TfrmMain::DescribeLoadBoxes()
{
    QString from;
    if (session->HasMeasurement()) {
        from = u'\n' + tr("Measured load: %1").arg(session->MeasurementName());
        const TDesignInputs *in = session->HasOutcome() ? &session->Outcome().Inputs : nullptr;
        if (in && in->FeedLineTakenOut() && in->FeedLine == session->FeedLine())
            from += QStringLiteral(", ") + MeasuredHowText(*in, locale());
    }
    if (ui->fseRL->toolTip() != rlToolTip + from) {
        ui->fseRL->setToolTip(rlToolTip + from);
        ui->fseXL->setToolTip(xlToolTip + from);
    }
}

void TfrmMain::MeasurementChanged()
{
    if (feedLineSession)
        feedLineSession->MeasurementChanged();
    DescribeLoadBoxes();
}

void TfrmMain::actOpenMeasurementExecute(QObject *)
{
    const QString path = AskForTouchstoneFile(this, tr("Open measured load"), lastFolder);
    if (!path.isEmpty())
        OpenMeasuredLoad(path);
}

void TfrmMain::actForgetMeasurementExecute(QObject *)
{
    session->SetLoad(ui->fseRL->value(), ui->fseXL->value());
    MeasurementChanged();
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

TBandSession *TfrmMain::BandSession()
{
    if (!bandSession) {
        bandSession = new TBandSession(session, this);
        connect(bandSession, &TBandSession::Changed, this, [this] {
            TErrorGuard::Dispatch([&] {
                if (TakeBandInUse() && session->FeedLine())
                    Calculate();
            });
        });
    }
    return bandSession;
}

bool TfrmMain::TakeBandInUse()
{
    std::optional<TFrequencyRange> band;
    if (bandSession && bandSession->Following())
        band = TFrequencyRange{bandSession->LowerMHz(), bandSession->UpperMHz()};
    if (band == session->BandInUse())
        return false;
    session->SetBandInUse(band);
    return true;
}

TFeedLineSession *TfrmMain::FeedLineSession()
{
    if (!feedLineSession) {
        feedLineSession = new TFeedLineSession(session, this);
        feedLineSession->SetZ0Ohms(session->Z0Line().Line.Ohms);
        connect(feedLineSession, &TFeedLineSession::Changed, this, [this] {
            TErrorGuard::Dispatch([&] {
                DescribeLoadBoxes();
                Calculate();
            });
        });
    }
    return feedLineSession;
}

void TfrmMain::actDesignDetailsExecute(QObject *)
{
    if (!frmDetails) {
        frmDetails = new TfrmDetails(session, this);
        frmDetails->setObjectName(QStringLiteral("frmDetails"));
        frmDetails->SetMainActions(actOpenMeasurement, actBandDesign, actMeasureCable, actFeedLine);
        connect(frmDetails, &TfrmDetails::FileDropped, this, &TfrmMain::OpenMeasuredLoad,
                Qt::QueuedConnection);
        connect(frmDetails, &TfrmDetails::BuildSolution, this,
                [this](std::size_t solution) { TErrorGuard::Dispatch([&] { BuildSolution(solution); }); });
        PlaceBeside(*frmDetails, *this);
    }
    Present(frmDetails);
}

void TfrmMain::actBandDesignExecute(QObject *)
{
    if (!frmBandDesign) {
        frmBandDesign = new TfrmBandDesign(BandSession(), this);
        frmBandDesign->setObjectName(QStringLiteral("frmBandDesign"));
        connect(frmBandDesign, &TfrmBandDesign::UseZ1Cable, this, [this](int index) {
            TErrorGuard::Dispatch([&] { UseZ1Cable(index); });
        });
        connect(frmBandDesign, &TfrmBandDesign::BuildDesign, this, [this](const TBuildDesign &design) {
            TErrorGuard::Dispatch([&] { BuildDesign(design); });
        });
    }
    Present(frmBandDesign);
}

void TfrmMain::actMeasureCableExecute(QObject *)
{
    if (!frmMeasureCable) {
        frmMeasureCable = new TfrmMeasureCable(this);
        frmMeasureCable->setObjectName(QStringLiteral("frmMeasureCable"));
        PlaceBeside(*frmMeasureCable, *this);
        frmMeasureCable->SetNominalCable(ui->cbZ1->currentIndex());
        // It says what a line keeps of its own, as the lines stand.
        frmMeasureCable->SetLines(session->Z0Line(), session->Z1Line());
        connect(session, &TDesignSession::Changed, frmMeasureCable, [this](const TDesignOutcome &outcome) {
            frmMeasureCable->SetLines(outcome.Inputs.Z0Line, outcome.Inputs.Z1Line);
        });
        connect(frmMeasureCable, &TfrmMeasureCable::UseForLine, this,
                [this](bool z0Line, double length, const TCableMeasurement &measured) {
                    TErrorGuard::Dispatch([&] { UseMeasuredCable(z0Line, length, measured); });
                });
        // The cable last measured with both sweeps may be the feed line's.
        connect(frmMeasureCable, &TfrmMeasureCable::CableMeasured, this,
                [this](double length, const TCableMeasurement &measured, int nominal) {
                    TErrorGuard::Dispatch([&] { FeedLineSession()->TakeMeasuredCable(length, measured, nominal); });
                });
    }
    Present(frmMeasureCable);
}

void TfrmMain::InstallBuild()
{
    actBuild = new QAction(tr("Build…"), this);
    actBuild->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    addAction(actBuild);
    Bind(this, actBuild, &QAction::triggered, &TfrmMain::actBuildExecute);
    // A refusal or a load problem leaves no lengths to build.
    connect(session, &TDesignSession::Changed, actBuild,
            [this](const TDesignOutcome &outcome) { actBuild->setEnabled(outcome.Solved); });
}

void TfrmMain::actBuildExecute(QObject *)
{
    if (const std::optional<TBuildDesign> design = SolutionDesign(session->Outcome(), 0, TBuildSource::MainWindow))
        BuildDesign(*design);
}

void TfrmMain::BuildSolution(std::size_t solution)
{
    if (const std::optional<TBuildDesign> design = SolutionDesign(session->Outcome(), solution, TBuildSource::Details))
        BuildDesign(*design);
}

// One build window, made on first use: a new design replaces the one it
// holds, and the window comes forward.
void TfrmMain::BuildDesign(const TBuildDesign &design)
{
    if (!frmBuild) {
        buildSession = new TBuildSession(session, this);
        frmBuild = new TfrmBuild(buildSession, this);
        frmBuild->setObjectName(QStringLiteral("frmBuild"));
        PlaceBeside(*frmBuild, *this);
    }
    frmBuild->Build(design);
    Present(frmBuild);
}

void TfrmMain::actFeedLineExecute(QObject *)
{
    if (!frmFeedLine) {
        frmFeedLine = new TfrmFeedLine(FeedLineSession(), session, this);
        frmFeedLine->setObjectName(QStringLiteral("frmFeedLine"));
        frmFeedLine->SetCable(ui->cbZ0->currentIndex());
        PlaceBeside(*frmFeedLine, *this);
    }
    Present(frmFeedLine);
}

void TfrmMain::Present(QWidget *window)
{
    window->show();
    window->raise();
    window->activateWindow();
}

void TfrmMain::UseZ1Cable(int catalogueIndex)
{
    if (!CoaxAt(catalogueIndex))
        return;
    ui->cbZ1->setCurrentIndex(catalogueIndex);
    cbZ1Change(ui->cbZ1);
}

void TfrmMain::UseMeasuredCable(bool z0Line, double lengthMetres, const TCableMeasurement &measured)
{
    if (measured.Refusal != TCableRefusal::None)
        return;
    const TLineBoxes boxes = LineBoxes(z0Line);
    // Set as the program, raising no change, and read back as the boxes hold
    // them; one sweep gives the velocity factor alone.
    if (measured.HasImpedance)
        Load(boxes.Impedance, measured.Impedance.Value);
    Load(boxes.Velocity, measured.VelocityFactor.Value);
    // The list turns to "User defined" where a value is not its cable's, as
    // an edit of the boxes does. A sweep that gives no loss leaves the line
    // the figure of the cable it was measured as.
    const TCoax *cable = CoaxAt(boxes.List->currentIndex());
    const TCableLoss catalogue = *CoaxLossAt(boxes.List->currentIndex());
    if (cable && (boxes.Impedance->value() != cable->Impedance || boxes.Velocity->value() != cable->VelocityFactor))
        boxes.List->setCurrentIndex(0);
    const TLine line{boxes.Impedance->value(), boxes.Velocity->value(),
                     measured.HasLoss ? TCableLoss{true, measured.K1, measured.K2, false} : catalogue};
    if (z0Line)
        session->SetZ0Line(MeasuredLine(line, lengthMetres));
    else
        session->SetZ1Line(MeasuredLine(line, lengthMetres));
    Calculate();
}

void TfrmMain::actCopyDesignExecute(QObject *)
{
    CopyDesign(*session, locale());
}

void TfrmMain::Panel1ContextPopup(const QPoint &pos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addActions({actDesignDetails, actBandDesign, actMeasureCable, actCopyDesign});
    menu->addSeparator();
    menu->addActions({actOpenMeasurement, actFeedLine});
    if (session->HasMeasurement())
        menu->addAction(actForgetMeasurement);
    menu->popup(ui->Panel1->mapToGlobal(pos));
}
