#pragma once
// The skin loaded for the run (a Qt style sheet from a "*.skn" file), which every window
// applies to itself when it loads.
#include <QString>

class QWidget;

namespace skin {
// Loads the file (Windows or Linux path); false, keeping the skin in use, when it cannot be read.
bool carrega(const QString& arquivo);
QString atual();               // the file loaded, empty for none
void aplica(QWidget* janela);  // no skin loaded: the window keeps its own look
void descarrega();
}
