#include "window/forms/u_frmDetails.h"
#include "ui_u_frmDetails.h"

#include "calc/match/designcurves.h"
#include "window/files/touchstonefile.h"
#include "window/forms/copydesign.h"
#include "window/session/designsession.h"
#include "window/support/bind.h"
#include "window/support/droppedfile.h"
#include "window/support/errorguard.h"
#include "window/text/designtext.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QMenu>
#include <QHideEvent>
#include <QShowEvent>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The spans in the order cbSpan lists them, the usual first.
constexpr std::array<TDesignSpan, 6> Spans{
    {{SwrSpan, false}, {0.10, false}, {0.05, false}, {0.02, false}, {0.01, false}, {SwrSpan, true}}};

} // namespace

TfrmDetails::TfrmDetails(TDesignSession *session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmDetails>())
    , session(session)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setAcceptDrops(true);
    auto *exportMenu = new QMenu(ui->btnExport);
    for (std::size_t k = 0; k < 2; ++k)
        connect(exportMenu->addAction(tr("Solution %1").arg(k + 1)), &QAction::triggered, this,
                [this, k] { TErrorGuard::Dispatch([&] { ExportMatchedInput(k); }); });
    ui->btnExport->setMenu(exportMenu);
    connect(ui->chkLossy, &QCheckBox::toggled, this,
            [this](bool on) { TErrorGuard::Dispatch([&] { this->session->SetLossy(on); }); });
    for (QTableWidget *table : {ui->tblLengths, ui->tblBands, ui->tblLoss})
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The note on a negative l1 comes and goes as the user types; its room
    // stays, so that the plots below do not jump up and down with it.
    QSizePolicy notePolicy = ui->lblShownL1->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    ui->lblShownL1->setSizePolicy(notePolicy);

    auto *copy = new QAction(this);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    addAction(copy);
    ui->btnCopy->setToolTip(QStringLiteral("%1 (%2)").arg(
        ui->btnCopy->toolTip(), copy->shortcut().toString(QKeySequence::NativeText)));

    // Ctrl+Shift+B builds solution 1, as in the main window.
    actBuild = new QAction(this);
    actBuild->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    addAction(actBuild);
    Bind(this, ui->btnBuildSolution, &QPushButton::clicked, &TfrmDetails::btnBuildSolutionClick);
    Bind(this, actBuild, &QAction::triggered, &TfrmDetails::actBuildExecute);
    Bind(this, ui->cbSpan, &QComboBox::currentIndexChanged, &TfrmDetails::cbSpanChange);
    Bind(this, ui->btnCopy, &QPushButton::clicked, &TfrmDetails::btnCopyClick);
    Bind(this, copy, &QAction::triggered, &TfrmDetails::btnCopyClick);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmDetails::btnCloseClick);
}

TfrmDetails::~TfrmDetails() = default;

void TfrmDetails::SetMainActions(QAction *open, QAction *bandDesign, QAction *measureCable, QAction *feedLine)
{
    const std::pair<QPushButton *, QAction *> buttons[] = {{ui->btnOpen, open},
                                                           {ui->btnBand, bandDesign},
                                                           {ui->btnMeasureCable, measureCable},
                                                           {ui->btnFeedLine, feedLine}};
    for (const auto &[button, action] : buttons) {
        addAction(action);
        if (!action->shortcut().isEmpty())
            button->setToolTip(QStringLiteral("%1 (%2)").arg(
                button->toolTip(), action->shortcut().toString(QKeySequence::NativeText)));
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
    }
}

void TfrmDetails::dragEnterEvent(QDragEnterEvent *event)
{
    AcceptFileDrag(event);
}

void TfrmDetails::dropEvent(QDropEvent *event)
{
    if (const QString path = TakeDroppedFile(event); !path.isEmpty())
        emit FileDropped(path);
}

// A closed window is brought up to date when it opens again: its bands and
// curves would be worked out on every keystroke unseen.
void TfrmDetails::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (following)
        return;
    following = connect(session, &TDesignSession::Changed, this, &TfrmDetails::Follow);
    if (session->HasOutcome())
        Follow(session->Outcome());
}

void TfrmDetails::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The window system hides a minimised window, which is still open: it keeps up.
    if (!event->spontaneous()) {
        disconnect(following);
        following = {};
    }
}

void TfrmDetails::Follow(const TDesignOutcome &outcome)
{
    {
        const QSignalBlocker quiet(ui->chkLossy), quietSpan(ui->cbSpan);
        ui->chkLossy->setChecked(outcome.Inputs.Lossy);
        const auto shown = std::find(Spans.begin(), Spans.end(), session->Span());
        if (shown != Spans.end())
            ui->cbSpan->setCurrentIndex(int(shown - Spans.begin()));
    }
    ui->lblLossless->setText(CurvesNote(outcome, locale()));
    const std::array<QStringList, 2> loss = LossCells(outcome, session->Losses(), locale());
    for (int k = 0; k < 2; ++k)
        for (int column = 0; column < 3; ++column)
            SetCell(ui->tblLoss, k, column, loss[std::size_t(k)].value(column));
    ui->lblInputs->setText(InputLines(outcome.Inputs, locale()).join(u'\n'));
    const QString status = outcome.Solved ? UnevaluatedText(outcome, locale()) : FailureText(outcome, locale());
    ui->lblStatus->setText(status);
    ui->lblStatus->setVisible(!status.isEmpty());
    const QString feedLine = FeedLineNotes(outcome.Inputs, locale()).join(u'\n');
    ui->lblFeedLine->setText(feedLine);
    ui->lblFeedLine->setVisible(!feedLine.isEmpty());
    ShowLengths(outcome);
    const TDesignCurves &curves = session->Curves();
    ShowSwr(outcome, curves);
    ShowSmithChart(outcome, curves);
    ui->btnExport->setEnabled(outcome.Verdict == TVerdict::Matched);
    // A refusal or a load problem leaves no lengths to build.
    ui->btnBuildSolution->setEnabled(outcome.Solved);
    actBuild->setEnabled(outcome.Solved);
}

// The chart is drawn from the design as it stands, with the input loops at
// the SWR curves' frequencies.
void TfrmDetails::ShowSmithChart(const TDesignOutcome &outcome, const TDesignCurves &curves)
{
    const TWorkingValues in = outcome.Inputs.Working();
    TSmithScene scene;
    scene.Z0 = in.Z0;
    scene.Z1 = in.Z1;
    const TDesignInputs &inputs = outcome.Inputs;
    if (inputs.Load.Case == TLoadCase::Load)
        scene.Load = Complex(in.RL, in.XL);
    scene.Lossy = inputs.Lossy;
    scene.Lines = DesignLines(inputs);
    scene.FreqMHz = inputs.FreqMHz;
    if (inputs.Measurement)
        // The measurement's curve across the plotted span, on the Z0 line.
        scene.LoadCurve = curves.Unmatched;
    if (inputs.FeedLineTakenOut()) {
        // The load at the feed point, beside the measurement as taken.
        TFeedLineCurves feed = FeedLineCurves(*inputs.FeedLine, curves.MHz, in.Z0);
        scene.MeasuredCurve = std::move(feed.Measured);
        scene.LoadRanges = std::move(feed.RangeCorners);
    }
    if (outcome.Solved) {
        for (std::size_t k = 0; k < outcome.Solutions.size(); ++k) {
            scene.Solutions.push_back(outcome.Solutions[k].Angles);
            scene.Sections.push_back(outcome.Solutions[k]);
            // Where the lines turn the load into no finite impedance, the
            // loop goes on from the next point, as the exported file does.
            for (const Complex &gamma : curves.Inputs[k])
                if (Finite(gamma))
                    scene.InputLoops[k].push_back(gamma);
        }
    } else {
        scene.Refused = true;
        scene.Text = FailureText(outcome, locale());
    }
    ui->smithChart->SetScene(scene);
}

void TfrmDetails::ShowLengths(const TDesignOutcome &outcome)
{
    const std::optional<TSectionLength> shown = ShownNegativeL1(outcome);
    ui->lblShownL1->setVisible(shown.has_value());
    if (shown)
        ui->lblShownL1->setText(
            tr("The main window shows ℓ1 of solution 1 as %1 m; the length above is half a "
               "wavelength longer and gives the same match.")
                .arg(FixedText(shown->Metres, 3, locale())));

    for (int k = 0; k < 2; ++k) {
        const TDesignSolution &s = outcome.Solutions[std::size_t(k)];
        const QStringList l2 = outcome.Solved ? LengthTexts(s.L2, locale()) : QStringList();
        const QStringList l1 = outcome.Solved ? LengthTexts(s.L1, locale()) : QStringList();
        for (int unit = 0; unit < ui->tblLengths->columnCount(); ++unit) {
            SetCell(ui->tblLengths, 2 * k, unit, l2.value(unit));
            SetCell(ui->tblLengths, 2 * k + 1, unit, l1.value(unit));
        }
    }
}

void TfrmDetails::ShowSwr(const TDesignOutcome &outcome, const TDesignCurves &curves)
{
    const bool solved = outcome.Solved;
    const std::array<TSwrBand, 2> none;
    const std::array<TSwrBand, 2> &bands = solved ? session->Bands() : none;
    QList<QList<QPointF>> shown;
    for (const std::vector<double> &swr : curves.Swr)
        shown << SwrPoints(curves.MHz, swr);
    // A measured load's own SWR, before the match, stays even where the
    // design cannot be made.
    const bool measured = outcome.Inputs.Measurement != nullptr;
    if (measured)
        shown << SwrPoints(curves.MHz, curves.UnmatchedSwr);
    for (int k = 0; k < 2; ++k) {
        const TSwrBand &band = bands[std::size_t(k)];
        SetCell(ui->tblBands, k, 0, solved ? BandEdgeText(band.Lower, locale()) : QString());
        SetCell(ui->tblBands, k, 1, solved ? BandEdgeText(band.Upper, locale()) : QString());
    }
    if (solved || measured)
        ui->plotSwr->SetCurves(curves.FromMHz, curves.ToMHz, outcome.Inputs.FreqMHz, shown);
    else
        ui->plotSwr->Clear();
}

void TfrmDetails::SetCell(QTableWidget *table, int row, int column, const QString &text)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        table->setItem(row, column, item);
    }
    item->setText(text);
}

// The input reflection of one solution, as the feed line sees it at each
// frequency of its curve, as a Touchstone 1.1 file.
void TfrmDetails::ExportMatchedInput(std::size_t solution)
{
    if (!session->HasOutcome() || session->Outcome().Verdict != TVerdict::Matched)
        return;
    const TDesignOutcome &outcome = session->Outcome();
    const TDesignInputs &in = outcome.Inputs;
    const TWorkingValues w = in.Working();
    const TDesignSolution &s = outcome.Solutions[solution];
    const TMeasurement input = MatchedInput(outcome, session->Curves(), solution);
    const QString load = in.Measurement
        ? tr("%1, %2").arg(MeasuredHowText(in, QLocale::c()), QString::fromStdString(in.MeasurementName))
        : tr("%1 %2 j%3 ohm, typed")
              .arg(FileNumber(w.RL, 1), w.XL < 0 ? "-" : "+", FileNumber(std::abs(w.XL), 1));
    const QStringList header{
        tr("Matched input of a series-section transformer, solution %1").arg(solution + 1),
        tr("Z0 line: %1, %2 ohm, velocity factor %3")
            .arg(LineName(in.Z0Line, QLocale::c()), FileNumber(w.Z0, 0), FileNumber(w.VF0, 2)),
        tr("Z1 line: %1, %2 ohm, velocity factor %3")
            .arg(LineName(in.Z1Line, QLocale::c()), FileNumber(w.Z1, 0), FileNumber(w.VF1, 2)),
        tr("l2, Z1 section at the feed line: %1 m; l1, Z0 section at the load: %2 m")
            .arg(FileNumber(s.L2.Metres, 3), FileNumber(s.L1.Metres, 3)),
        tr("Designed at %1 MHz; load %2").arg(FileNumber(in.FreqMHz, 3), load)};
    ExportMeasurement(this, tr("Export matched input"), tr("matched-input-%1.s1p").arg(solution + 1), input,
                      header);
}

void TfrmDetails::cbSpanChange(QObject *)
{
    const int index = ui->cbSpan->currentIndex();
    if (index >= 0 && index < int(Spans.size()))
        session->SetSpan(Spans[std::size_t(index)]);
}

void TfrmDetails::btnCopyClick(QObject *)
{
    CopyDesign(*session, locale());
}

// The lengths table's rows are two to a solution.
void TfrmDetails::btnBuildSolutionClick(QObject *)
{
    const QModelIndexList rows = ui->tblLengths->selectionModel()->selectedRows();
    emit BuildSolution(rows.isEmpty() ? 0 : std::size_t(std::clamp(rows.first().row() / 2, 0, 1)));
}

void TfrmDetails::actBuildExecute(QObject *)
{
    emit BuildSolution(0);
}

void TfrmDetails::btnCloseClick(QObject *)
{
    close();
}
