#include "window/forms/u_frmBandDesign.h"
#include "ui_u_frmBandDesign.h"

#include "window/session/designsession.h"

TfrmBandDesign::TfrmBandDesign(TDesignSession *session, QWidget *parent)
    : QWidget(parent, Qt::Window)
    , ui(std::make_unique<Ui::TfrmBandDesign>())
    , session(session)
{
    ui->setupUi(this);
    // Closing this window alone never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
}

TfrmBandDesign::~TfrmBandDesign() = default;
