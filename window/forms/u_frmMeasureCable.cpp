#include "window/forms/u_frmMeasureCable.h"
#include "ui_u_frmMeasureCable.h"

#include "calc/cablemeasure.h"

TfrmMeasureCable::TfrmMeasureCable(QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmMeasureCable>())
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TfrmMeasureCable::~TfrmMeasureCable() = default;

void TfrmMeasureCable::SetNominalCable(int)
{
}
