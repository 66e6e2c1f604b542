#include "window/forms/u_frmMeasureCable.h"
#include "ui_u_frmMeasureCable.h"

#include "calc/cables/coax.h"
#include "window/files/touchstonefile.h"
#include "window/support/asker.h"
#include "window/support/bind.h"
#include "window/text/cabletext.h"
#include "window/text/linetext.h"
#include "window/text/numbertext.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>

#include <cstddef>

TfrmMeasureCable::TfrmMeasureCable(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmMeasureCable>())
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);

    for (const TCoax &cable : CoaxTable) {
        ui->cbNominal->addItem(QString::fromUtf8(cable.Name));
        ui->cbNominal->setItemData(ui->cbNominal->count() - 1, NominalToolTip(cable, locale()), Qt::ToolTipRole);
    }
    // The limits in the length's tooltip are the box's own.
    const QLocale boxLocale = ui->fseCableLength->locale();
    ui->fseCableLength->setToolTip(ui->fseCableLength->toolTip().arg(
        Shortest(ui->fseCableLength->minimum(), boxLocale), Shortest(ui->fseCableLength->maximum(), boxLocale)));
    noSweepText[OpenEnd] = ui->lblOpenSweep->text();
    noSweepText[ShortEnd] = ui->lblShortSweep->text();
    sweepToolTip[OpenEnd] = ui->btnOpenSweep->toolTip();
    sweepToolTip[ShortEnd] = ui->btnShortSweep->toolTip();
    ui->tblCable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Measure();

    Bind(this, ui->btnOpenSweep, &QPushButton::clicked, &TfrmMeasureCable::btnOpenSweepClick);
    Bind(this, ui->btnShortSweep, &QPushButton::clicked, &TfrmMeasureCable::btnShortSweepClick);
    Bind(this, ui->btnClearOpen, &QPushButton::clicked, &TfrmMeasureCable::btnClearOpenClick);
    Bind(this, ui->btnClearShort, &QPushButton::clicked, &TfrmMeasureCable::btnClearShortClick);
    Bind(this, ui->fseCableLength, &TFloatSpinEdit::valueChanged, &TfrmMeasureCable::fseCableLengthChange);
    Bind(this, ui->cbNominal, &QComboBox::currentIndexChanged, &TfrmMeasureCable::cbNominalChange);
    Bind(this, ui->btnUseZ1, &QPushButton::clicked, &TfrmMeasureCable::btnUseZ1Click);
    Bind(this, ui->btnUseZ0, &QPushButton::clicked, &TfrmMeasureCable::btnUseZ0Click);
    Bind(this, ui->btnClose, &QPushButton::clicked, &TfrmMeasureCable::btnCloseClick);
}

TfrmMeasureCable::~TfrmMeasureCable() = default;

void TfrmMeasureCable::SetNominalCable(int catalogueIndex)
{
    if (CoaxAt(catalogueIndex))
        ui->cbNominal->setCurrentIndex(catalogueIndex);
}

void TfrmMeasureCable::SetLines(const TLineChoice &z0Line, const TLineChoice &z1Line)
{
    const TLineChoice *choices[2] = {&z1Line, &z0Line};
    for (int k = 0; k < 2; ++k)
        lines[k] = TLineInUse{k == 1, choices[k]->Line.Ohms, LineName(*choices[k], locale())};
    if (measured)
        ShowCells(*measured);
}

void TfrmMeasureCable::btnOpenSweepClick(QObject *)
{
    ChooseSweep(OpenEnd);
}

void TfrmMeasureCable::btnShortSweepClick(QObject *)
{
    ChooseSweep(ShortEnd);
}

void TfrmMeasureCable::btnClearOpenClick(QObject *)
{
    ClearSweep(OpenEnd);
}

void TfrmMeasureCable::btnClearShortClick(QObject *)
{
    ClearSweep(ShortEnd);
}

void TfrmMeasureCable::fseCableLengthChange(QObject *)
{
    fileProblem.clear();
    Measure();
}

void TfrmMeasureCable::cbNominalChange(QObject *)
{
    fileProblem.clear();
    Measure();
}

void TfrmMeasureCable::btnUseZ1Click(QObject *)
{
    if (!measured)
        return;
    tableForZ0 = false;
    ShowCells(*measured);
    emit UseForLine(false, ui->fseCableLength->value(), *measured);
}

void TfrmMeasureCable::btnUseZ0Click(QObject *)
{
    if (!measured)
        return;
    tableForZ0 = true;
    ShowCells(*measured);
    emit UseForLine(true, ui->fseCableLength->value(), *measured);
}

void TfrmMeasureCable::btnCloseClick(QObject *)
{
    close();
}

void TfrmMeasureCable::ChooseSweep(TEnd end)
{
    const QString caption = end == OpenEnd ? tr("Open-end sweep") : tr("Short-end sweep");
    const QString path = AskForTouchstoneFile(this, caption, lastFolder);
    if (path.isEmpty())
        return;
    std::optional<TSweep> &sweep = sweeps[end];
    try {
        sweep = TSweep{path, OpenMeasurement(path)};
        fileProblem.clear();
    } catch (const EFileError &error) {
        sweep.reset();
        fileProblem = QString::fromUtf8(error.what());
    }
    ShowSweeps();
    Measure();
}

void TfrmMeasureCable::ClearSweep(TEnd end)
{
    sweeps[end].reset();
    fileProblem.clear();
    ShowSweeps();
    Measure();
}

// Each sweep by its file's name, points and span, its button's tooltip
// giving the whole path.
void TfrmMeasureCable::ShowSweeps()
{
    const std::pair<QLabel *, QPushButton *> shown[2] = {{ui->lblOpenSweep, ui->btnOpenSweep},
                                                         {ui->lblShortSweep, ui->btnShortSweep}};
    QPushButton *clear[2] = {ui->btnClearOpen, ui->btnClearShort};
    for (const TEnd end : {OpenEnd, ShortEnd}) {
        const auto &[label, button] = shown[end];
        const std::optional<TSweep> &sweep = sweeps[end];
        label->setText(sweep ? SweepText(QFileInfo(sweep->Path).fileName(), sweep->Measurement, locale())
                             : noSweepText[end]);
        const QString inUse = sweep ? u'\n' + tr("In use: %1").arg(QDir::toNativeSeparators(sweep->Path)) : QString();
        button->setToolTip(sweepToolTip[end] + inUse);
        clear[end]->setEnabled(sweep.has_value());
    }
}

void TfrmMeasureCable::Measure()
{
    if (!fileProblem.isEmpty()) {
        ShowNoResult(fileProblem);
        return;
    }
    const TMeasurement *open = sweeps[OpenEnd] ? &sweeps[OpenEnd]->Measurement : nullptr;
    const TMeasurement *shorted = sweeps[ShortEnd] ? &sweeps[ShortEnd]->Measurement : nullptr;
    if (!open && !shorted) {
        ShowNoResult(ChooseSweepText());
        return;
    }
    // User defined has no velocity factor to number the resonances by.
    const TCoax *nominal = CoaxAt(ui->cbNominal->currentIndex());
    if (!nominal || !(nominal->VelocityFactor > 0)) {
        ShowNoResult(NoNominalText(ui->cbNominal->currentText()));
        return;
    }
    const TCableMeasurement result = MeasureCable(ui->fseCableLength->value(), nominal->VelocityFactor, open, shorted);
    if (result.Refusal != TCableRefusal::None)
        ShowNoResult(CableRefusalText(result, locale()));
    else
        ShowResult(result);
}

void TfrmMeasureCable::ShowResult(const TCableMeasurement &result)
{
    measured = result;
    ui->lblCableStatus->clear();
    ShowCells(result);
    if (result.HasImpedance)
        emit CableMeasured(ui->fseCableLength->value(), result, ui->cbNominal->currentIndex());
    ui->lblFrequencies->setText(FrequenciesText(result, locale()));

    QList<QPointF> velocity, loss;
    for (std::size_t k = 0; k < result.MHz.size(); ++k) {
        velocity << QPointF(result.MHz[k], result.EffectiveVelocityFactor[k]);
        if (k < result.LossDbPer100Ft.size())
            loss << QPointF(result.MHz[k], result.LossDbPer100Ft[k]);
    }
    ui->plotVelocity->SetSeries(velocity);
    // The loss plot says what the table's loss rows say when there is no loss.
    if (result.HasLoss)
        ui->plotLoss->SetSeries(loss);
    else
        ui->plotLoss->Clear(CableCells(result, nullptr, locale())[2][0]);
}

void TfrmMeasureCable::ShowCells(const TCableMeasurement &result)
{
    const std::optional<TLineInUse> &line = lines[tableForZ0 ? 1 : 0];
    const QList<QStringList> cells = CableCells(result, line ? &*line : nullptr, locale());
    for (int row = 0; row < int(cells.size()); ++row) {
        // A note in place of the numbers takes the whole row.
        const bool note = cells[row][1].isEmpty() && !cells[row][0].isEmpty();
        if (note)
            ui->tblCable->setSpan(row, 0, 1, 3);
        else if (ui->tblCable->columnSpan(row, 0) > 1)
            ui->tblCable->setSpan(row, 0, 1, 1);
        for (int column = 0; column < int(cells[row].size()); ++column)
            SetCell(row, column, cells[row][column]);
        ui->tblCable->item(row, 0)->setTextAlignment((note ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    for (QPushButton *use : {ui->btnUseZ1, ui->btnUseZ0}) {
        const std::optional<TLineInUse> &its = lines[use == ui->btnUseZ0 ? 1 : 0];
        use->setEnabled(true);
        use->setToolTip(UseToolTip(use == ui->btnUseZ0, &result, its ? &*its : nullptr, locale()));
    }
}

void TfrmMeasureCable::ShowNoResult(const QString &why)
{
    measured.reset();
    ui->lblCableStatus->setText(why);
    for (int row = 0; row < ui->tblCable->rowCount(); ++row) {
        if (ui->tblCable->columnSpan(row, 0) > 1)
            ui->tblCable->setSpan(row, 0, 1, 1);
        for (int column = 0; column < ui->tblCable->columnCount(); ++column)
            SetCell(row, column, QString());
    }
    ui->lblFrequencies->clear();
    ui->plotVelocity->Clear();
    ui->plotLoss->Clear();
    for (QPushButton *use : {ui->btnUseZ1, ui->btnUseZ0}) {
        use->setEnabled(false);
        use->setToolTip(UseToolTip(use == ui->btnUseZ0, nullptr, nullptr, locale()));
    }
}

void TfrmMeasureCable::SetCell(int row, int column, const QString &text)
{
    QTableWidgetItem *item = ui->tblCable->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui->tblCable->setItem(row, column, item);
    }
    item->setText(text);
}
