#pragma once

// One dark colour scheme for every test that needs one: light text on dark
// grounds, with a highlight and a visited-link colour of its own so that
// curves drawn in those can be told apart.

#include <QColor>
#include <QPalette>

inline QPalette DarkPalette(QPalette palette)
{
    palette.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    palette.setColor(QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::Base, QColor(0x1c, 0x1c, 0x1c));
    palette.setColor(QPalette::Text, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Button, QColor(0x38, 0x38, 0x38));
    palette.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    palette.setColor(QPalette::Highlight, QColor(0, 200, 120));
    palette.setColor(QPalette::LinkVisited, QColor(255, 160, 0));
    return palette;
}
