#include "Criptografia.h"
#include "Instalacao.h"
#include "platform/CodePage.h"

namespace {
int codigoDe(QChar c)
{
    const int k = cp1252::codigo(c);
    return k < 0 ? '?' : k;  // a character outside the code page reads as '?', as the ANSI conversion does
}
}

QString CifraTexto(const QString& chave, const QString& texto, float modo)
{
    if (modo != 1.0f && modo != 2.0f) return QString();
    const int n = int(chave.size());
    if (n == 0) return QString();
    QString r;
    r.reserve(texto.size());
    int p = 0;
    for (const QChar ch : texto) {
        // Positions run 1, 2, 1, 2… for a 3-character key: the last key character is never used.
        ++p;
        if (p >= n) p = 1;
        const int k = codigoDe(chave[p - 1]);
        const int t = codigoDe(ch);
        int c;
        if (modo == 1.0f) {
            c = t + k;
            if (c > 255) c -= 255;
        } else {
            c = t - k;
            if (c < 0) c += 255;
        }
        r += cp1252::caractere(static_cast<unsigned char>(c & 0xFF));
    }
    if (r.isNull()) r = QLatin1String("");
    return r;
}

namespace {
// Fixed once at start-up: a settings file changed or lost later cannot change the ciphers.
QString& chaveFixada()
{
    static QString c;
    return c;
}
}

QString chaveCifra()
{
    if (!chaveFixada().isEmpty()) return chaveFixada();
    return instalacao::configuracao(QStringLiteral("ChaveCifra"));
}

bool chaveCifraValida() { return !chaveCifra().isEmpty(); }

bool fixaChaveCifra()
{
    chaveFixada() = instalacao::configuracao(QStringLiteral("ChaveCifra"));
    return !chaveFixada().isEmpty();
}

void soltaChaveCifra() { chaveFixada().clear(); }

QString Criptografa(float modo, const QString& texto)
{
    return CifraTexto(chaveCifra(), texto, modo == 1.0f ? 1.0f : 2.0f);
}

bool cifraAceita(const QString& texto)
{
    for (const QChar c : texto) {
        const int k = cp1252::codigo(c);
        if (k < 32 || k == 255) return false;
    }
    return true;
}

bool senhaAceita(const QString& senha)
{
    return !senha.isEmpty() && senha.size() <= TamanhoMaximoSenha && cifraAceita(senha);
}
