#pragma once

#include <QWidget>
#include <memory>

class TDesignSession;
namespace Ui {
class TfrmBandDesign;
}

// The band design: the section lengths and the Z1 cable that keep the SWR
// lowest across a whole band, beside the design in use and the limit physics
// sets. A window of its own beside the main window; it never ends the
// program. It follows the session only while it is shown.
class TfrmBandDesign : public QWidget {
    Q_OBJECT

public:
    explicit TfrmBandDesign(TDesignSession *session, QWidget *parent = nullptr);
    ~TfrmBandDesign() override;

signals:
    // "Use this Z1 cable": the main window's Z1 list should take this
    // catalogue row, as a user's pick.
    void UseZ1Cable(int catalogueIndex);

private:
    std::unique_ptr<Ui::TfrmBandDesign> ui;
    TDesignSession *session;
};
