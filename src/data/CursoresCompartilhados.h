#pragma once
// Cursors that windows share as data holders ("frmCadProd.dtaCadProdutos"): created lazily
// exactly as the owning window's load would set them up, released when that window unloads.
#include "Cursor.h"
#include <QString>
#include <functional>

namespace compartilhados {
using Fabrica = std::function<void(Cursor&)>; // sets DatabaseName/RecordSource, refreshes, positions
// The owner registers how its load sets the cursor up (once, at static init or start-up).
void registra(const QString& nome, Fabrica f);
// The cursor, created and set up on first reference.
Cursor& cursor(const QString& nome);
bool existe(const QString& nome);      // created and not released
void libera(const QString& nome);      // the owner window unloaded
void liberaTodos();
}
