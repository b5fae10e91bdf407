#include "Dados.h"

namespace ui {

Dados::Dados(Cursor& cursor, QObject* pai) : QObject(pai), cursor_(cursor) {}

bool Dados::refresh()
{
    const bool ok = cursor_.Refresh();
    mudouConjunto();
    return ok;
}

bool Dados::irPara(int posicao)
{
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

bool Dados::anterior()
{
    if (cursor_.RecordCount() == 0) return false;
    bool ok = cursor_.MovePrevious();
    if (ok && cursor_.BOF()) ok = cursor_.MoveFirst();
    mudouRegistro();
    return ok;
}

bool Dados::proximo()
{
    if (cursor_.RecordCount() == 0) return false;
    bool ok = cursor_.MoveNext();
    if (ok && cursor_.EOF_()) ok = cursor_.MoveLast();
    mudouRegistro();
    return ok;
}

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
    emit conjuntoMudou();
    emit registroMudou(cursor_.posicao());
}

void Dados::mudouRegistro() { emit registroMudou(cursor_.posicao()); }

}
