/*
 * Wraps a cursor's moves so that views hear of them through two signals, one for the set and one
 * for the current record. Changes of the set arrive by the subscription made in the constructor.
 */
#include "Dados.h"

namespace ui {

Dados::Dados(Cursor& cursor, QObject* pai)
    : QObject(pai), cursor_(cursor), inscricao_(cursor.aoMudarConjunto([this] { mudouConjunto(); }))
{
}

bool Dados::refresh() { return cursor_.Refresh(); }   // the cursor tells its views, these among them

bool Dados::irPara(int posicao)
{
    // Already there: no signal, so a view that answers registroMudou by calling irPara with the
    // same position does not loop.
    if (posicao == cursor_.posicao()) return true;
    const bool ok = cursor_.irPara(posicao);
    if (ok) mudouRegistro();
    return ok;
}

bool Dados::primeiro()
{
    const bool ok = cursor_.MoveFirst();
    mudouRegistro();
    return ok;
}

bool Dados::passo(bool (Cursor::*move)(), bool (Cursor::*passou)() const, bool (Cursor::*volta)())
{
    if (cursor_.RecordCount() == 0) return false;
    bool ok = (cursor_.*move)();
    // With three records and the last current, MoveNext passes the end and MoveLast brings the
    // third back.
    if (ok && (cursor_.*passou)()) ok = (cursor_.*volta)();
    mudouRegistro();
    return ok;
}

bool Dados::anterior() { return passo(&Cursor::MovePrevious, &Cursor::BOF, &Cursor::MoveFirst); }
bool Dados::proximo() { return passo(&Cursor::MoveNext, &Cursor::EOF_, &Cursor::MoveLast); }

bool Dados::ultimo()
{
    const bool ok = cursor_.MoveLast();
    mudouRegistro();
    return ok;
}

bool Dados::procura(const QString& criterio, const QVariantList& valores)
{
    const bool ok = cursor_.FindFirst(criterio, valores) && !cursor_.NoMatch();
    if (ok) mudouRegistro();
    return ok;
}

void Dados::mudouConjunto()
{
    // The set goes first, so views can reset before they are given a position in it.
    emit conjuntoMudou();
    emit registroMudou(cursor_.posicao());
}

void Dados::mudouRegistro() { emit registroMudou(cursor_.posicao()); }

}
