/*
 * Lets the user describe the feed line a measured load was taken through and shows the load at its
 * far end, the feed point. Edits reach TakeSetting, which copies the controls into the feed line
 * session, while ChooseSweep puts an opened sweep file there. ShowState then reads that session
 * and the design session back and sets the enabled controls, the status lines and the feed-point
 * text, so it has to run after the session is updated. Between showEvent and hideEvent the
 * design's changes also arrive there, through Follow. When a cable is picked, LoadCable fills the
 * boxes before TakeSetting passes the choice on.
 */
#include "window/forms/u_frmFeedLine.h"
#include "ui_u_frmFeedLine.h"

#include "calc/cables/coax.h"
#include "calc/load/measuredload.h"
#include "window/files/touchstonefile.h"
#include "window/session/designsession.h"
#include "window/session/feedlinesession.h"
#include "window/support/asker.h"
#include "window/support/bind.h"
#include "window/text/cabletext.h"
#include "window/text/designtext.h"
#include "window/text/feedlinetext.h"
#include "window/text/numbertext.h"

#include <QDir>
#include <QFileInfo>
#include <QHideEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// The cable list holds the catalogue's cables in its order, then "User
// defined": entry k is row k + 1, the last entry row 0.
int EntryOf(int row)
{
    // A row outside the catalogue also lands on the last entry, so the result is a valid index.
    // CableRow is the inverse: row 1 gives entry 0, which gives row 1 again.
    return row > 0 && row < CoaxCount ? row - 1 : CoaxCount - 1;
}

// Writes a box without raising valueChanged. Otherwise loading a cable would run TakeCableBox for
// the changed boxes, and with it TakeSetting, while the remaining boxes still held the previous
// cable's values.
void Quietly(TFloatSpinEdit *box, double value)
{
    const QSignalBlocker quiet(box);
    box->setValue(value);
}

} // namespace

TfrmFeedLine::TfrmFeedLine(TFeedLineSession *feedLine, TDesignSession *design, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmFeedLine>())
    , feedLine(feedLine)
    , design(design)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Row 0 is left out of the loop and appended last. EntryOf and CableRow rely on exactly this
    // order.
    QStringList cables;
    for (int row = 1; row < CoaxCount; ++row)
        cables << QString::fromUtf8(CoaxTable[std::size_t(row)].Name);
    cables << QString::fromUtf8(CoaxTable[0].Name);
    ui->cbFeedCable->addItems(cables);
    // The limits in the boxes' tooltips are the boxes' own.
    for (TFloatSpinEdit *box : findChildren<TFloatSpinEdit *>()) {
        const QLocale boxLocale = box->locale();
        box->setToolTip(box->toolTip().arg(Shortest(box->minimum(), boxLocale), Shortest(box->maximum(), boxLocale)));
    }
    // Read before the first ShowSweeps, which overwrites these labels and tooltips and needs the
    // original texts to put back for an end without a sweep.
    noSweepText[OpenEnd] = ui->lblFeedOpen->text();
    noSweepText[ShortEnd] = ui->lblFeedShort->text();
    sweepToolTip[OpenEnd] = ui->btnFeedOpen->toolTip();
    sweepToolTip[ShortEnd] = ui->btnFeedShort->toolTip();

    // The signals clicked and activated answer the user alone, not setChecked or setCurrentIndex.
    // Code that moves the cable list itself must therefore call LoadCable or TakeSetting as
    // needed.
    Bind(this, ui->chkFeedLine, &QCheckBox::clicked, &TfrmFeedLine::chkFeedLineClick);
    Bind(this, ui->cbFeedMethod, &QComboBox::activated, &TfrmFeedLine::cbFeedMethodChange);
    Bind(this, ui->cbFeedCable, &QComboBox::activated, &TfrmFeedLine::cbFeedCableChange);
    Bind(this, ui->fseFeedZ, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseFeedZChange);
    Bind(this, ui->fseFeedVF, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseFeedVFChange);
    Bind(this, ui->fseFeedK1, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseFeedK1Change);
    Bind(this, ui->fseFeedK2, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseFeedK2Change);
    Bind(this, ui->fseFeedLength, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseFeedLengthChange);
    for (TFloatSpinEdit *box : {ui->fseTolLength, ui->fseTolVF, ui->fseTolLoss, ui->fseTolZ})
        Bind(this, box, &TFloatSpinEdit::valueChanged, &TfrmFeedLine::fseToleranceChange);
    Bind(this, ui->btnFeedOpen, &QPushButton::clicked, &TfrmFeedLine::btnFeedOpenClick);
    Bind(this, ui->btnFeedShort, &QPushButton::clicked, &TfrmFeedLine::btnFeedShortClick);
    Bind(this, ui->btnExportFeedPoint, &QPushButton::clicked, &TfrmFeedLine::btnExportFeedPointClick);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmFeedLine::btnCloseClick);
    // A hidden window skips this, because showEvent runs ShowState when it opens again.
    connect(feedLine, &TFeedLineSession::MeasuredCableChanged, this, [this] {
        if (isVisible())
            ShowState();
    });

    // Filling the empty list has selected its first entry, catalogue row 1, so the boxes start
    // with that cable's values and the session receives a full setting at once.
    LoadCable();
    TakeSetting();
    ShowSweeps();
}

// Defined here because the unique_ptr needs the complete Ui::TfrmFeedLine to delete it, and the
// header only declares that class.
TfrmFeedLine::~TfrmFeedLine() = default;

void TfrmFeedLine::SetCable(int catalogueIndex)
{
    // A row the catalogue does not have leaves the list, the boxes and the session as they are.
    if (!CoaxAt(catalogueIndex))
        return;
    ui->cbFeedCable->setCurrentIndex(EntryOf(catalogueIndex));
    LoadCable();
    TakeSetting();
}

// A closed window is brought up to date when it opens again.
void TfrmFeedLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window restored from minimised is shown again with its connection still in place; a second
    // connection would run Follow twice for one change.
    if (following)
        return;
    following = connect(design, &TDesignSession::Changed, this, &TfrmFeedLine::Follow);
    ShowState();
}

void TfrmFeedLine::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when minimising, and keeps the
    // connection. Otherwise it is dropped and cleared, which is what showEvent tests before
    // connecting.
    if (!event->spontaneous()) {
        disconnect(following);
        following = {};
    }
}

void TfrmFeedLine::chkFeedLineClick(QObject *)
{
    TakeSetting();
}

void TfrmFeedLine::cbFeedMethodChange(QObject *)
{
    TakeSetting();
}

void TfrmFeedLine::cbFeedCableChange(QObject *)
{
    LoadCable();
    TakeSetting();
}

void TfrmFeedLine::fseFeedZChange(QObject *)
{
    const TCoax *cable = CoaxAt(CableRow());
    TakeCableBox(ui->fseFeedZ, cable ? cable->Impedance : 0);
}

void TfrmFeedLine::fseFeedVFChange(QObject *)
{
    const TCoax *cable = CoaxAt(CableRow());
    TakeCableBox(ui->fseFeedVF, cable ? cable->VelocityFactor : 0);
}

void TfrmFeedLine::fseFeedK1Change(QObject *)
{
    TakeCableBox(ui->fseFeedK1, CoaxLossAt(CableRow())->K1);
}

void TfrmFeedLine::fseFeedK2Change(QObject *)
{
    TakeCableBox(ui->fseFeedK2, CoaxLossAt(CableRow())->K2);
}

void TfrmFeedLine::fseFeedLengthChange(QObject *)
{
    TakeSetting();
}

void TfrmFeedLine::fseToleranceChange(QObject *)
{
    TakeSetting();
}

void TfrmFeedLine::btnFeedOpenClick(QObject *)
{
    ChooseSweep(OpenEnd);
}

void TfrmFeedLine::btnFeedShortClick(QObject *)
{
    ChooseSweep(ShortEnd);
}

void TfrmFeedLine::btnCloseClick(QObject *)
{
    close();
}

// Both the last entry and an empty selection (index -1) give 0, so the result can index the
// catalogue without a further check.
int TfrmFeedLine::CableRow() const
{
    const int entry = ui->cbFeedCable->currentIndex();
    return entry >= 0 && entry < CoaxCount - 1 ? entry + 1 : 0;
}

void TfrmFeedLine::LoadCable()
{
    const int row = CableRow();
    const TCoax *cable = CoaxAt(row);
    // "User defined" has no values to load, so the boxes keep what they held and the user edits
    // from there.
    if (row <= 0 || !cable)
        return;
    // A cable without a loss figure is taken as lossless: 0 and 0.
    const TCableLoss &loss = *CoaxLossAt(row);
    Quietly(ui->fseFeedZ, cable->Impedance);
    Quietly(ui->fseFeedVF, cable->VelocityFactor);
    Quietly(ui->fseFeedK1, loss.Known ? loss.K1 : 0);
    Quietly(ui->fseFeedK2, loss.Known ? loss.K2 : 0);
}

void TfrmFeedLine::TakeCableBox(const TFloatSpinEdit *box, double catalogueValue)
{
    // The move to "User defined" goes one way. With a 50 ohm cable selected, typing 52 turns the
    // list; typing 50 again leaves it there, since CableRow is then 0. The other boxes keep the
    // cable's values, as setCurrentIndex does not run cbFeedCableChange.
    if (CableRow() > 0 && box->value() != catalogueValue)
        ui->cbFeedCable->setCurrentIndex(EntryOf(0));
    TakeSetting();
}

void TfrmFeedLine::TakeSetting()
{
    // Starts from the session's own setting so that the sweeps already opened, which no control
    // here holds, are kept.
    TFeedLineSession::TSetting setting = feedLine->Setting();
    setting.On = ui->chkFeedLine->isChecked();
    // The list's entries must stand in the order of TFeedMethod. An empty selection, -1, is taken
    // as 0.
    setting.Method = TFeedMethod(std::clamp(ui->cbFeedMethod->currentIndex(), 0, 2));
    const double k1 = ui->fseFeedK1->value(), k2 = ui->fseFeedK2->value();
    if (const std::optional<TLineChoice> cable = CatalogueLine(CableRow()))
        setting.Cable = *cable; // the boxes hold its values
    else
        setting.Cable = {{ui->fseFeedZ->value(), ui->fseFeedVF->value(), {k1 != 0 || k2 != 0, k1, k2, false}},
                         TLineSource::UserDefined, 0, 0};
    setting.Metres = ui->fseFeedLength->value();
    // The boxes hold percent and the session takes fractions: 2 becomes 0.02.
    setting.Tolerances = {ui->fseTolLength->value() / 100, ui->fseTolVF->value() / 100, ui->fseTolLoss->value() / 100,
                          ui->fseTolZ->value() / 100};
    feedLine->SetSetting(setting);
    ShowState();
}

void TfrmFeedLine::ChooseSweep(TFeedEnd end)
{
    const QString caption = end == OpenEnd ? tr("Feed line, far end open") : tr("Feed line, far end shorted");
    const QString path = AskForTouchstoneFile(this, caption, lastFolder);
    if (path.isEmpty())
        return;
    std::shared_ptr<const TMeasurement> sweep = OpenMeasurementOrSay(this, path);
    if (!sweep)
        return;
    // Copied only after the dialog and the reading are done, so a cancelled or refused file has
    // changed nothing. Only the chosen end is replaced; the other sweep and the cable settings
    // stay.
    TFeedLineSession::TSetting setting = feedLine->Setting();
    setting.Sweeps[end] = {std::move(sweep), QFileInfo(path).fileName()};
    feedLine->SetSetting(setting);
    // ShowState does not touch the sweep labels, so both calls are needed.
    ShowSweeps();
    ShowState();
}

void TfrmFeedLine::ShowSweeps()
{
    const TFeedLineSession::TSetting &setting = feedLine->Setting();
    // Indexed by TFeedEnd, so the pairs must keep the order of that enumeration.
    const std::pair<QLabel *, QPushButton *> shown[2] = {{ui->lblFeedOpen, ui->btnFeedOpen},
                                                         {ui->lblFeedShort, ui->btnFeedShort}};
    for (const TFeedEnd end : {OpenEnd, ShortEnd}) {
        const auto &[label, button] = shown[end];
        const TFeedLineSession::TSweepFile &file = setting.Sweeps[end];
        label->setText(file.Sweep ? SweepText(file.Name, *file.Sweep, locale()) : noSweepText[end]);
        button->setToolTip(file.Sweep ? sweepToolTip[end] + u'\n' + tr("In use: %1").arg(file.Name) : sweepToolTip[end]);
    }
}

void TfrmFeedLine::Follow(const TDesignOutcome &)
{
    ShowState();
}

void TfrmFeedLine::ShowState()
{
    const TFeedLineSession::TSetting &setting = feedLine->Setting();
    const bool measured = design->MeasurementAsTaken() != nullptr;
    // True for the two methods that describe the line by a cable and a length; these use the
    // length and tolerances, while the sweeps method uses the two files.
    const bool model = setting.Method != TFeedMethod::Sweeps;
    ui->chkFeedLine->setEnabled(measured);
    const bool catalogue = setting.Method == TFeedMethod::Catalogue;
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->lblFeedCable, ui->cbFeedCable, ui->lblFeedZ, ui->fseFeedZ,
                                                            ui->lblFeedVF, ui->fseFeedVF, ui->lblFeedK1, ui->fseFeedK1,
                                                            ui->lblFeedK2, ui->fseFeedK2})
        widget->setEnabled(catalogue);
    for (QWidget *widget : std::initializer_list<QWidget *>{ui->lblFeedLength, ui->fseFeedLength, ui->grpTolerances})
        widget->setEnabled(model);
    ui->btnFeedOpen->setEnabled(!model);
    ui->btnFeedShort->setEnabled(!model);

    // The measured cable's entry waits for a cable measured with both sweeps.
    const std::optional<TFeedLineSession::TMeasuredCable> &cable = feedLine->MeasuredCable();
    // Single entries can be disabled only through the item model, so with another kind of model
    // this step is skipped. Disabling an entry does not deselect it if it is the current one.
    if (auto *entries = qobject_cast<QStandardItemModel *>(ui->cbFeedMethod->model()))
        if (QStandardItem *entry = entries->item(int(TFeedMethod::MeasuredCable))) {
            entry->setEnabled(cable.has_value());
            entry->setToolTip(cable ? MeasuredFeedCableText(cable->Line, cable->Metres, locale())
                                    : MeasuredCableNeededText());
        }
    ui->lblMeasuredCable->setText(cable ? MeasuredFeedCableText(cable->Line, cable->Metres, locale())
                                        : NoMeasuredFeedCableText());
    ui->lblMeasuredCable->setEnabled(setting.Method == TFeedMethod::MeasuredCable);

    // Null until the design has been worked out once. It points into the session's outcome, so it
    // is used within this call and not kept.
    const TDesignInputs *inputs = design->HasOutcome() ? &design->Outcome().Inputs : nullptr;
    QStringList lines;
    const std::vector<TFeedMissing> missing = feedLine->Missing();
    // One case at most applies: a lacking measurement comes first, even with the feed line off,
    // then missing inputs, then the notes on a line in use.
    if (!measured)
        lines << FeedMissingText({TFeedMissing::Measurement});
    else if (setting.On && !missing.empty())
        lines << FeedMissingText(missing);
    else if (setting.On && inputs && inputs->FeedLine) {
        if (feedLine->AppliedToNewMeasurement())
            lines << AppliedToNewText(QString::fromStdString(inputs->MeasurementName));
        lines << FeedLineNotes(*inputs, locale());
    }
    if (catalogue)
        lines << FeedLosslessText(setting.Cable, locale());
    if (setting.Method == TFeedMethod::MeasuredCable && cable && cable->LossFromNominal)
        lines << NominalLossText(cable->NominalIndex);
    if (const std::optional<TFeedCable> line = feedLine->Model(); line && inputs)
        lines << OtherImpedanceText(line->Line.Ohms, inputs->Z0Line.Line.Ohms, locale());
    // A text function with nothing to say may give an empty string; removing those avoids blank
    // lines in the status.
    lines.removeAll(QString());
    ui->lblFeedStatus->setText(lines.join(u'\n'));

    // The feed point at the design's frequency.
    const bool takenOut = inputs && inputs->FeedLineTakenOut();
    QString point;
    if (takenOut) {
        const TFeedPoint &feedPoint = *inputs->FeedLine;
        const TMeasuredLoad at = LoadAt(*feedPoint.Load, inputs->FreqMHz);
        // Without a usable load at this frequency no range is sought, and FeedPointText receives
        // both as empty.
        const std::optional<Complex> load = at.Kind == TLoadKind::Load ? std::optional<Complex>(at.Ohms) : std::nullopt;
        const std::optional<TFeedRange> range = load ? RangeAt(feedPoint, inputs->FreqMHz, *load) : std::nullopt;
        point = FeedPointText(inputs->FreqMHz, load, range, model && feedLine->RangesPending(), locale());
    }
    // With no feed line taken out the text is empty, which clears an earlier result.
    ui->lblFeedPoint->setText(point);
    ui->btnExportFeedPoint->setEnabled(takenOut);
}

void TfrmFeedLine::btnExportFeedPointClick(QObject *)
{
    // Checks the same condition that enables the button, since the feed point is dereferenced
    // below.
    if (!design->HasOutcome() || !design->Outcome().Inputs.FeedLineTakenOut())
        return;
    const TDesignInputs &inputs = design->Outcome().Inputs;
    const QString name = QString::fromStdString(inputs.MeasurementName);
    ExportMeasurement(this, tr("Export feed-point load"),
                      tr("%1-feed-point.s1p").arg(QFileInfo(name).completeBaseName()),
                      FeedPointFileLoad(*inputs.FeedLine), FeedPointFileComments(*inputs.FeedLine, name));
}
