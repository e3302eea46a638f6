#pragma once

#include <QString>

class QFrame;
class QRect;
class QSize;
class QToolButton;
class QWidget;
class TQV3DLabel;
class TQVPanel;

// The panels and flat buttons a list window builds its frame from.

// A named frame, owned by its parent.
QFrame* NamedPanel(QWidget* parent, const char* name);
// A bar of buttons kept centred in its holder (the buttons under a list's grid); BarButton adds
// to it.
QFrame* CentredButtonBar(QWidget* holder, const char* name);
// A flat text button at the end of the bar, of the width given (else its text's), disabled until
// its window enables it.
QToolButton* BarButton(QFrame* bar, const char* name, const QString& caption, int width = 0);

// The strip heading a record window: a holder of the strip's height at the top of the window's
// layout ("Panel4"), a panel of the strip's size in it ("QVPanel1") and the title label
// ("Label2400") at its place in the title font. A label that sizes itself to its caption keeps
// doing so unless `labelAutoSize` is false. The window gives the strip its colours and drawing.
struct TTitleStrip {
    QWidget* Holder;
    TQVPanel* Panel;
    TQV3DLabel* Label;
};
TTitleStrip AddTitleStrip(QWidget* window, const QSize& size, const QRect& labelGeometry, bool labelAutoSize);
// The gold strip of the record editors: the panel's face gold without a shadow, the title drawn
// raised in white over black on it.
void GildTitleStrip(const TTitleStrip& strip);
