#pragma once
// A panel that lies over part of its window outside the layout (the cash totals panel over the
// cash book's list, the receive panel over the settlement's), so nothing moves when it shows.
class QWidget;

namespace ui {
// At the size it asks for, centred over 'sobre', kept inside its window and above the rest.
// The window calls it again as it resizes and shows.
void centraSobre(QWidget* painel, const QWidget* sobre);
}
