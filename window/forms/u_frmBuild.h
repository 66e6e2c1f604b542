#pragma once

#include "calc/build/builddesign.h"
#include "window/forms/cutsheet.h"

#include <QWidget>

#include <memory>

class QPainter;
class QRectF;
class QTableWidget;
class TBuildSession;
class TSwrPlot;
namespace Ui {
class TfrmBuild;
}

// From the design to the bench: the cut list of one design, how precisely
// each section must be cut, the worst case over the tolerances of the
// build, the trim of the match as built from a sweep of it, and a cut
// sheet to save or print. A window of its own beside the
// main window, not modal; it never ends the program. It shows the build
// session, which keeps its design until another is built.
class TfrmBuild : public QWidget {
    Q_OBJECT

public:
    explicit TfrmBuild(TBuildSession *session, QWidget *parent = nullptr);
    ~TfrmBuild() override;

    // Takes `design` to build in place of the one held.
    void Build(const TBuildDesign &design);

    // The cut sheet as the window shows it now, painted over `page`.
    void PaintCutSheet(QPainter &painter, const QRectF &page) const;

private:
    void fseBuildBandChange(QObject *Sender);
    void fseBuildLimitChange(QObject *Sender);
    void fseToleranceChange(QObject *Sender);
    void btnOpenBuiltClick(QObject *Sender);
    void btnSavePdfClick(QObject *Sender);
    void btnPrintClick(QObject *Sender);
    void btnCloseClick(QObject *Sender);

    // The boxes as the session holds them, raising no change.
    void ShowInputs();
    void ShowSession();
    void ShowCutList();
    void ShowTrim();
    // The design across the span on `plot`: the window's, or the sheet's.
    void ShowCurves(TSwrPlot &plot) const;
    TCutSheetContent CutSheetContent() const;
    QString SheetTitle() const;

    // The rows of a table as the window shows them, each named, for the sheet.
    static Sheet::TTable SheetTable(const QTableWidget &table, const QString &firstColumn);

    std::unique_ptr<Ui::TfrmBuild> ui;
    TBuildSession *session;
    QString lastFolder;
};
