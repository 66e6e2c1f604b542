#include "window/forms/cutsheet.h"

#include <QCoreApplication>

Sheet::TSheet CutSheet(const TCutSheetContent &content)
{
    using TKind = Sheet::TBlock::TKind;
    const auto block = [](TKind kind, const QString &text) {
        Sheet::TBlock b;
        b.Kind = kind;
        b.Text = text;
        return b;
    };
    Sheet::TSheet sheet;
    sheet.Blocks << block(TKind::Title, QCoreApplication::translate("CutSheet", "Cut sheet"))
                 << block(TKind::Heading, content.From) << block(TKind::Text, content.Lines.join(u'\n'));
    Sheet::TBlock drawing = block(TKind::Drawing, {});
    drawing.L2 = content.L2;
    drawing.L1 = content.L1;
    Sheet::TBlock table = block(TKind::Table, {});
    table.Table = content.CutList;
    Sheet::TBlock plot = block(TKind::Plot, {});
    plot.Plot = content.Plot;
    sheet.Blocks << drawing << table << block(TKind::Note, content.Note) << block(TKind::Text, content.Tolerance)
                 << plot;
    for (const QList<Sheet::TBlock> &section : content.Sections)
        sheet.Blocks << section;
    sheet.Footer = content.Program;
    return sheet;
}
