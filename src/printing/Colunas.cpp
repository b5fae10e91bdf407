/*
 * Builds report lines of fixed width. A Linha gathers fields in call order and settles their
 * widths only in monta, when all are known. A Tabulacao instead places each item at once and moves
 * finished lines to a list; centrado keeps no state.
 */
#include "Colunas.h"

#include "platform/TextoBR.h"

namespace relatorios {

Linha& Linha::fixo(const QString& texto)
{
    campos_.push_back({Tipo::Fixo, texto, int(texto.size())});
    return *this;
}

Linha& Linha::texto(const QString& texto, int largura)
{
    campos_.push_back({Tipo::Texto, texto, qMax(0, largura)});
    return *this;
}

Linha& Linha::numero(const QString& texto, int largura)
{
    campos_.push_back({Tipo::Numero, texto, qMax(0, largura)});
    return *this;
}

// The excess is summed before any text is built, since the text field usually stands left of the
// number it yields to. With a text field of 10 and "12345678" in a field of 6, sobra is 2, the
// text gets 8 columns and the line stays at 16.
QString Linha::monta() const
{
    int sobra = 0;   // columns the numbers need beyond their fields
    for (const Campo& c : campos_)
        if (c.tipo == Tipo::Numero) sobra += qMax(0, int(c.texto.size()) - c.largura);
    QString r;
    bool cedeu = false;
    for (const Campo& c : campos_) {
        switch (c.tipo) {
        case Tipo::Fixo:
            r += c.texto;
            break;
        case Tipo::Texto: {
            int largura = c.largura;
            if (!cedeu) {
                // The one field that makes room; past its width the line grows instead.
                const int cede = qMin(sobra, largura);
                largura -= cede;
                cedeu = true;
            }
            r += br::padDireita(c.texto, largura);
            break;
        }
        case Tipo::Numero:
            r += c.texto.size() >= c.largura ? c.texto : QString(c.largura - c.texto.size(), u' ') + c.texto;
            break;
        }
    }
    return r;
}

QString centrado(const QString& texto, int largura)
{
    return QString(qMax(0, br::espacosCentraliza(largura, int(texto.size()))), u' ') + texto;
}

Tabulacao& Tabulacao::em(int coluna, const QString& texto)
{
    const int antes = qMax(0, coluna - 1);
    // After "abc", column 4 continues the line (3 is not above 3) and column 3 starts a new one,
    // so the blank count below is never negative.
    if (atual_.size() > antes) {
        feitas_ << atual_;
        atual_.clear();
    }
    atual_ += QString(antes - atual_.size(), u' ') + texto;
    return *this;
}

QStringList Tabulacao::linhas() const
{
    QStringList r = feitas_;
    // The line in progress is included even when empty.
    r << atual_;
    return r;
}

} // namespace relatorios
