/*
 * Shows a build session in a window and passes the user's choices back to it. The boxes call the
 * session's setters, and the session's Changed signal runs ShowSession, which refills texts,
 * tables, plot and buttons from the session's outcome. Build hands over a design first and then
 * has ShowInputs copy band and limit back into the boxes with their signals blocked. The cut sheet
 * takes most of its words from the labels and tables already filled, so they must be up to date
 * before it is painted. Its plot is drawn anew from the session by ShowCurves, which also serves
 * the window's plot.
 */
#include "window/forms/u_frmBuild.h"
#include "ui_u_frmBuild.h"

#include "window/files/pdffile.h"
#include "window/files/touchstonefile.h"
#include "window/session/buildsession.h"
#include "window/support/asker.h"
#include "window/support/bind.h"
#include "window/support/plotpicture.h"
#include "window/support/printing.h"
#include "window/text/bandtext.h"
#include "window/text/buildtext.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// The sheet's plot lettering, in points.
constexpr double SheetPlotPoints = 8;

} // namespace

// The session is held by a plain pointer and not deleted here, so it must stay alive while the
// window is in use. The preset tolerances are sent to it before anything is connected, and the
// window is filled once at the end.
TfrmBuild::TfrmBuild(TBuildSession *session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmBuild>())
    , session(session)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The call without a column sets the mode of all columns, so the stretch of column 0 has to
    // come after it; the other way round it would be overwritten.
    ui->tblCutList->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui->tblCutList->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->tblTrim->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The problem line keeps its room, so that the table does not jump.
    QSizePolicy statusPolicy = ui->lblStatus->sizePolicy();
    // ShowSession hides the label whenever there is no problem to tell, and a hidden widget
    // otherwise gives up its place in the layout.
    statusPolicy.setRetainSizeWhenHidden(true);
    ui->lblStatus->setSizePolicy(statusPolicy);

    // The tolerances as the window's definition presets them.
    fseToleranceChange(ui->fseCutTolerance);

    // Both edges share one handler, which reads both boxes, so a change of either sends the whole
    // band.
    Bind(this, ui->fseBuildFrom, &TFloatSpinEdit::valueChanged, &TfrmBuild::fseBuildBandChange);
    Bind(this, ui->fseBuildTo, &TFloatSpinEdit::valueChanged, &TfrmBuild::fseBuildBandChange);
    Bind(this, ui->fseBuildLimit, &TFloatSpinEdit::valueChanged, &TfrmBuild::fseBuildLimitChange);
    Bind(this, ui->fseCutTolerance, &TFloatSpinEdit::valueChanged, &TfrmBuild::fseToleranceChange);
    Bind(this, ui->fseVfTolerance, &TFloatSpinEdit::valueChanged, &TfrmBuild::fseToleranceChange);
    Bind(this, ui->btnOpenBuilt, &QPushButton::clicked, &TfrmBuild::btnOpenBuiltClick);
    Bind(this, ui->btnSavePdf, &QPushButton::clicked, &TfrmBuild::btnSavePdfClick);
    Bind(this, ui->btnPrint, &QPushButton::clicked, &TfrmBuild::btnPrintClick);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmBuild::btnCloseClick);
    // Naming the window as the context ends this connection when the window is destroyed, so the
    // captured pointer is not used after that.
    connect(session, &TBuildSession::Changed, this, [this] { TErrorGuard::Dispatch([&] { ShowSession(); }); });
    // The tolerances went to the session before the connection above existed, so the first filling
    // is asked for directly.
    ShowSession();
}

TfrmBuild::~TfrmBuild() = default;

// The design must be set first, because ShowInputs reads band, limit and list of bands back from
// the session. The tolerance boxes are not refilled and keep what the user entered for the design
// before.
void TfrmBuild::Build(const TBuildDesign &design)
{
    session->SetDesign(design);
    ShowInputs();
}

// ---------------------------------------------------------------------------
// The inputs

void TfrmBuild::ShowInputs()
{
    // Unblocked, each setValue would call its handler halfway through the filling. With 14 to
    // 14.35 in the boxes and a new band of 7 to 7.2, the first call would send 7 to 14.35 to the
    // session and overwrite the band still to be read. The blockers last until the method returns.
    const QSignalBlocker quietFrom(ui->fseBuildFrom), quietTo(ui->fseBuildTo), quietLimit(ui->fseBuildLimit);
    ui->fseBuildFrom->setValue(session->Band().FromMHz);
    ui->fseBuildTo->setValue(session->Band().ToMHz);
    ui->fseBuildLimit->setValue(session->SwrLimit());
    // A design for several bands keeps them: a list of them, read only, in
    // the edges' place.
    const bool several = session->SeveralBands();
    // Build can run many times, so the entries of the former design go first, also when the new
    // one has a single band.
    ui->lstBuildBands->clear();
    if (several)
        for (const QString &band : BuildBandTexts(session->Design(), locale()))
            (new QListWidgetItem(band, ui->lstBuildBands))->setFlags(Qt::ItemIsEnabled);
    // Labels and boxes are different types; the casts give the list one common element type to
    // loop over.
    for (QWidget *edge : {static_cast<QWidget *>(ui->lblBandFrom), static_cast<QWidget *>(ui->fseBuildFrom),
                          static_cast<QWidget *>(ui->lblBandTo), static_cast<QWidget *>(ui->fseBuildTo)})
        edge->setVisible(!several);
    ui->lblBuildBands->setVisible(several);
    ui->lstBuildBands->setVisible(several);
}

void TfrmBuild::fseBuildBandChange(QObject *)
{
    session->SetBand(ui->fseBuildFrom->value(), ui->fseBuildTo->value());
}

void TfrmBuild::fseBuildLimitChange(QObject *)
{
    session->SetSwrLimit(ui->fseBuildLimit->value());
}

// The boxes hold centimetres and percent; the session metres and fractions.
void TfrmBuild::fseToleranceChange(QObject *)
{
    // A cut tolerance of 0.5 in the box becomes 0.005 m, and a velocity factor tolerance of 2
    // becomes 0.02. Both go together, whichever box changed.
    session->SetTolerances({ui->fseCutTolerance->value() / 100, ui->fseVfTolerance->value() / 100});
}

// ---------------------------------------------------------------------------
// What the session shows

void TfrmBuild::ShowSession()
{
    const TBuildOutcome &outcome = session->Outcome();
    const bool designed = session->HasDesign();
    const QLocale &locale = this->locale();
    ui->lblBuildFrom->setText(designed ? BuildFromText(session->Design(), locale) : QString());
    ui->lblBuildLines->setText(designed ? BuildLineTexts(session->Design(), outcome.Lossy, locale).join(u'\n')
                                        : QString());
    // One problem is shown at a time: a missing band comes before a line that cannot be worked,
    // and without a design the text stays empty.
    QString problem;
    if (designed && !outcome.HasBand)
        problem = BandSetProblemText(outcome.BandLoad, session->ChosenBands(), locale);
    else if (designed && !outcome.Workable)
        problem = SearchProblemText(TBandSearchProblem::BadLine);
    ui->lblStatus->setText(problem);
    ui->lblStatus->setVisible(!problem.isEmpty());
    // This one answer governs the texts and buttons below. Without results the texts are emptied,
    // so that nothing of an earlier design is left standing.
    const bool results = session->HasResults();
    ShowCutList();
    ShowTrim();
    ui->lblTolerance->setText(results ? ToleranceText(session->Tolerances(), outcome.OverBox.Worst.Swr,
                                                      outcome.Designed.Swr, locale, session->SeveralBands())
                                      : QString());
    ShowCurves(*ui->plotBuild);
    ui->btnSavePdf->setEnabled(results);
    ui->btnPrint->setEnabled(results);
    ui->btnOpenBuilt->setEnabled(results);
}

// Row 0 is the Z1 line with L2 and row 1 the Z0 line with L1; index 0 and 1 of Degrees and Cut
// follow the same order. The design's fields are read only when there are results.
void TfrmBuild::ShowCutList()
{
    const TBuildOutcome &outcome = session->Outcome();
    const bool results = session->HasResults();
    const TBuildDesign &design = session->Design();
    const std::array<QStringList, 2> rows{
        results ? CutListCells(design.Z1Line, design.L2Metres, outcome.Degrees[0], outcome.Cut[0], locale())
                : QStringList(),
        results ? CutListCells(design.Z0Line, design.L1Metres, outcome.Degrees[1], outcome.Cut[1], locale())
                : QStringList()};
    QTableWidget *table = ui->tblCutList;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *item = table->item(r, c);
            // The cells are made on the first pass and reused afterwards, so the alignment is set
            // once and later passes change only the text. The table owns them after setItem.
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
                table->setItem(r, c, item);
            }
            // QStringList::value gives an empty string past the end of the list, so the empty list
            // used without results blanks the row.
            item->setText(rows[std::size_t(r)].value(c));
            // The first column is stretched to the room left over and may cut its text short; the
            // tooltip holds the whole of it.
            if (c == 0)
                item->setToolTip(item->text());
        }
}

// The trim: each section as designed and as built, what the fit says, and
// the advice where the fit explains the sweep.
void TfrmBuild::ShowTrim()
{
    const TBuildOutcome &outcome = session->Outcome();
    const bool results = session->HasResults();
    const TTrimOutcome &trim = outcome.Trim;
    const TBuildDesign &design = session->Design();
    // The same order as in the cut list: L2, then L1. The array has two entries and is indexed by
    // table row, so the table must not have more than two rows.
    const double designed[2] = {design.L2Metres, design.L1Metres};
    QTableWidget *table = ui->tblTrim;
    for (int r = 0; r < table->rowCount(); ++r) {
        // Without a measured sweep an empty fit is passed on, and the designed length still
        // reaches the row.
        const QStringList cells =
            results ? TrimCells(designed[r], trim.Measured ? trim.Fit : TTrimFit{}, std::size_t(r), locale())
                    : QStringList();
        for (int c = 0; c < table->columnCount(); ++c) {
            QTableWidgetItem *item = table->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                table->setItem(r, c, item);
            }
            item->setText(cells.value(c));
        }
    }
    const QString name = QString::fromStdString(session->BuiltSweepName());
    QStringList fit;
    // With results but no measured sweep, a single text for that case takes the place of the fit's
    // lines.
    if (results) {
        const TFeedPoint *feedLine = session->Design().Load.FeedLine.get();
        fit = trim.Measured ? FitLines(trim.Fit, name, feedLine, locale())
                            : QStringList{NoBuiltSweepText(feedLine, locale())};
    }
    ui->lblFit->setText(fit.join(u'\n'));
    ui->lblTrim->setText(results && trim.Advice ? TrimAdviceLines(*trim.Advice, locale()).join(u'\n') : QString());
}

void TfrmBuild::btnOpenBuiltClick(QObject *)
{
    // The button is enabled only with results; this holds the same condition for a call that does
    // not come from a click.
    if (!ui->btnOpenBuilt->isEnabled())
        return;
    const QString path = AskForTouchstoneFile(this, tr("Open measurement of the built match"), lastFolder);
    if (path.isEmpty())
        return;
    // A file refused leaves the sweep held as it was.
    if (std::shared_ptr<const TMeasurement> sweep = OpenMeasurementOrSay(this, path))
        session->SetBuiltSweep(std::move(sweep), QFileInfo(path).fileName().toStdString());
}

// Reads the session and no widget of the window, so the same call can fill the window's plot or
// one made for paper.
void TfrmBuild::ShowCurves(TSwrPlot &plot) const
{
    const TBuildOutcome &outcome = session->Outcome();
    const TBoxRange &range = outcome.Range;
    // Span is dereferenced below and must be present. Clearing the plot keeps the curves of an
    // earlier outcome from staying on it.
    if (!session->HasResults() || !outcome.Span || range.MHz.empty()) {
        plot.Clear();
        return;
    }
    // The built match as measured and after the cuts, where there are.
    const TTrimOutcome &trim = outcome.Trim;
    QList<QList<QPointF>> curves{SwrPoints(range.MHz, range.Designed)};
    const QList<QPointF> measured = SwrPoints(trim.MeasuredMHz, trim.MeasuredSwr);
    const QList<QPointF> after = SwrPoints(trim.AfterMHz, trim.AfterSwr);
    // The two are added together even if one is empty, so each curve keeps its place in the list:
    // designed, measured, after the cuts. A measured sweep without cuts gives three entries, the
    // last one empty.
    if (!measured.isEmpty() || !after.isEmpty())
        curves << measured << after;
    // The design frequency is marked where the design has one.
    plot.SetCurves(outcome.Span->FromMHz, outcome.Span->ToMHz, session->Design().Origin.FreqMHz, curves);
    plot.SetBands(ShadedBands(session->Bands()));
    plot.SetRange(SwrPoints(range.MHz, range.Lowest), SwrPoints(range.MHz, range.Highest));
    plot.SetLines({{session->SwrLimit(), SwrLimitName(), Qt::DashLine}});
}

// ---------------------------------------------------------------------------
// The cut sheet

TCutSheetContent TfrmBuild::CutSheetContent() const
{
    // The texts are taken from the labels as ShowSession left them, while the two lengths of the
    // drawing come straight from the design.
    TCutSheetContent content;
    const TBuildDesign &design = session->Design();
    content.From = ui->lblBuildFrom->text();
    // Undoes the join with line breaks in ShowSession. An empty label gives one empty line here,
    // not an empty list.
    content.Lines = ui->lblBuildLines->text().split(u'\n');
    content.L2 = DrawingLengthText("\u2113" "2", design.L2Metres, locale());
    content.L1 = DrawingLengthText("\u2113" "1", design.L1Metres, locale());
    content.CutList = SheetTable(*ui->tblCutList, tr("Section"));
    // Two, because SheetTable puts the section names in front of the window's own first column,
    // which is left aligned there too.
    content.CutList.LeftColumns = 2;
    content.Note = ui->lblCutNote->text();
    content.Tolerance = ui->lblTolerance->text();
    // This runs only when the sheet is painted and reads window and session at that moment, so the
    // window must still exist then.
    content.Plot = [this](QPainter &painter, QSize size) {
        // A plot of the sheet's own, its lettering sized for paper.
        TSwrPlot plot;
        // A new plot has none of the settings of the window's plot, so legend and captions are
        // copied over. It is never shown, and resize gives it its size.
        plot.setFont(Sheet::Font(SheetPlotPoints));
        plot.setLegend(ui->plotBuild->legend());
        plot.setRangeCaption(ui->plotBuild->rangeCaption());
        plot.setFrequencyCaption(ui->plotBuild->frequencyCaption());
        plot.setSwrCaption(ui->plotBuild->swrCaption());
        plot.setMarkCaption(ui->plotBuild->markCaption());
        plot.resize(size);
        ShowCurves(plot);
        plot.PaintPlot(painter, size, PlotPicture::LightColours(plot.palette()));
    };
    // The trim, where a sweep of the built match is held.
    if (session->Outcome().Trim.Measured && !ui->lblFit->text().isEmpty())
        content.Sections << TrimSection(tr("Trim: %1").arg(QString::fromStdString(session->BuiltSweepName())),
                                        ui->lblFit->text(), SheetTable(*ui->tblTrim, tr("Section")),
                                        ui->lblTrim->text());
    content.Program = QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                  QCoreApplication::applicationVersion());
    return content;
}

// The row headers become the first column, named by the caller, so each row has one cell more than
// the table. Every row and column must have its header item, since their texts are read directly;
// a cell not yet made gives an empty text.
Sheet::TTable TfrmBuild::SheetTable(const QTableWidget &table, const QString &firstColumn)
{
    Sheet::TTable sheet;
    sheet.Columns << firstColumn;
    for (int c = 0; c < table.columnCount(); ++c)
        sheet.Columns << table.horizontalHeaderItem(c)->text();
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList row{table.verticalHeaderItem(r)->text()};
        for (int c = 0; c < table.columnCount(); ++c)
            row << (table.item(r, c) ? table.item(r, c)->text() : QString());
        sheet.Rows << row;
    }
    return sheet;
}

// The content is gathered at each call, so every painting takes the state of that moment.
void TfrmBuild::PaintCutSheet(QPainter &painter, const QRectF &page) const
{
    Sheet::Paint(painter, page, CutSheet(CutSheetContent()));
}

QString TfrmBuild::SheetTitle() const
{
    return tr("Cut sheet: %1").arg(ui->lblBuildFrom->text());
}

void TfrmBuild::btnSavePdfClick(QObject *)
{
    if (!ui->btnSavePdf->isEnabled())
        return;
    // The PDF and the printer use the same painting method and the same choice of paper, so a
    // change to the sheet reaches both.
    ExportPdf(this, tr("Save cut sheet"), tr("cut-sheet.pdf"), SheetTitle(), Printing::PaperFor(locale()),
              [this](QPainter &painter, const QRectF &page) { PaintCutSheet(painter, page); });
}

void TfrmBuild::btnPrintClick(QObject *)
{
    if (!ui->btnPrint->isEnabled())
        return;
    Printing::PrintPage(this, tr("Cut sheet"), Printing::PaperFor(locale()),
                        [this](QPainter &painter, const QRectF &page) { PaintCutSheet(painter, page); });
}

void TfrmBuild::btnCloseClick(QObject *)
{
    close();
}
