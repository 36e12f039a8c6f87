// Small helpers the result views share.
#pragma once

#include <QColor>
#include <QString>
#include <QTableWidgetItem>
#include <string>

#include "frontend/gui/sort_grid.h"
#include "infotable/numbers.h"

namespace tessel::gui::views {

inline QString str(const std::string& s) { return QString::fromStdString(s); }
inline QString num(int v) { return QString::number(v); }
// Formats the number through formatGeneral.
inline QString realText(double v) { return QString::fromStdString(formatGeneral(v)); }

// The caption colours of the highlighted cells.
inline const QColor kActiveCaption(0, 84, 227), kActiveCaptionText(Qt::white);
// Each pair is a background and a text colour, one pair for active captions and one for inactive
// captions.
inline const QColor kInactiveCaption(122, 150, 223), kInactiveCaptionText(216, 228, 248);

// The bold flag can only add weight: with false the cell keeps whatever font it already had.
inline void highlight(QTableWidgetItem* cell, const QColor& back, const QColor& fore, bool bold) {
    cell->setBackground(back);
    cell->setForeground(fore);
    if (bold) {
        QFont f = cell->font();
        f.setWeight(QFont::Bold);
        cell->setFont(f);
    }
}

// Takes the grid's palette button brush, so fixed cells follow the current style's colours.
inline void fixedLook(CSortGridCtrl* grid, QTableWidgetItem* cell) { cell->setBackground(grid->palette().button()); }

}  // namespace tessel::gui::views
