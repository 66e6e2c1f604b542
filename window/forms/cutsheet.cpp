#include "window/forms/cutsheet.h"

#include <QCoreApplication>

namespace {

using TKind = Sheet::TBlock::TKind;

Sheet::TBlock Block(TKind kind, const QString &text)
{
    Sheet::TBlock b;
    b.Kind = kind;
    b.Text = text;
    return b;
}

} // namespace

Sheet::TSheet CutSheet(const TCutSheetContent &content)
{
    Sheet::TSheet sheet;
    sheet.Blocks << Block(TKind::Title, QCoreApplication::translate("CutSheet", "Cut sheet"))
                 << Block(TKind::Heading, content.From) << Block(TKind::Text, content.Lines.join(u'\n'));
    Sheet::TBlock drawing = Block(TKind::Drawing, {});
    drawing.L2 = content.L2;
    drawing.L1 = content.L1;
    Sheet::TBlock table = Block(TKind::Table, {});
    table.Table = content.CutList;
    Sheet::TBlock plot = Block(TKind::Plot, {});
    plot.Plot = content.Plot;
    sheet.Blocks << drawing << table << Block(TKind::Note, content.Note) << Block(TKind::Text, content.Tolerance)
                 << plot;
    for (const QList<Sheet::TBlock> &section : content.Sections)
        sheet.Blocks << section;
    sheet.Footer = content.Program;
    return sheet;
}

QList<Sheet::TBlock> TrimSection(const QString &heading, const QString &fit, const Sheet::TTable &table,
                                 const QString &advice)
{
    Sheet::TBlock lengths = Block(TKind::Table, {});
    lengths.Table = table;
    QList<Sheet::TBlock> section{Block(TKind::Heading, heading), Block(TKind::Text, fit), lengths};
    if (!advice.isEmpty())
        section << Block(TKind::Text, advice);
    return section;
}
