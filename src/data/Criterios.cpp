#include "Criterios.h"
#include "Banco.h"

#include <QStringList>

namespace banco {

namespace {

QString identificador(const QString& coluna)
{
    QStringList partes = coluna.trimmed().split(u'.');
    for (QString& p : partes) p = aspas(p);
    return partes.join(u'.');
}

// The smallest text above every text that begins with 'prefixo' (already case-folded), in the
// order of our NOCASE: the last character goes up to the next one that folds to itself (one that
// folds to something else would compare as that). Empty when there is no such bound.
QString acimaDoPrefixo(QString prefixo)
{
    while (!prefixo.isEmpty()) {
        char16_t c = prefixo.back().unicode();
        prefixo.chop(1);
        while (c < 0xFFFF) {
            ++c;
            const QChar q(c);
            if (!q.isSurrogate() && q.toCaseFolded() == q) return prefixo + q;
        }
    }
    return QString();
}

} // namespace

QString escapaLike(const QString& texto, QChar escape)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c == u'%' || c == u'_' || c == escape) r += escape;
        r += c;
    }
    return r;
}

Criterio comecaCom(const QString& coluna, const QString& digitado)
{
    const QString col = identificador(coluna);
    Criterio c;
    const QString like = col + QStringLiteral(" LIKE ? ESCAPE '\\'");
    const QVariant padrao = escapaLike(digitado) + u'%';
    const QString baixo = digitado.toCaseFolded();
    bool semPares = true;
    for (const QChar q : baixo) semPares = semPares && !q.isSurrogate();
    // Letters beyond the basic plane fold as pairs: the LIKE alone stays exact for them.
    if (baixo.isEmpty() || !semPares) {
        c.texto = like;
        c.valores = {padrao};
        return c;
    }
    const QString nocase = col + QStringLiteral(" COLLATE NOCASE");
    const QString alto = acimaDoPrefixo(baixo);
    c.texto = u'(' + nocase + QStringLiteral(" >= ?");
    c.valores = {baixo};
    if (!alto.isEmpty()) {
        c.texto += QStringLiteral(" AND ") + nocase + QStringLiteral(" < ?");
        c.valores << alto;
    }
    c.texto += QStringLiteral(" AND ") + like + u')';
    c.valores << padrao;
    return c;
}

} // namespace banco
