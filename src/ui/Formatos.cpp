/*
 * Converts between stored values and the text a user sees, one switch for each direction. Both
 * fall back on the plain text when a value does not fit its format, so nothing unreadable is
 * blanked or turned into zero.
 */
#include "Formatos.h"
#include "platform/TextoBR.h"

#include <QDate>
#include <QDateTime>

namespace ui {

QString formata(const QVariant& v, Formato f)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (f) {
    case Formato::Texto:
    case Formato::Codigo:
        return v.toString();
    case Formato::Moeda:
    case Formato::Reais: {
        bool ok = false;
        const Currency c = br::moedaDe(v, &ok);   // a double today, a Currency once stored as one
        if (!ok) return v.toString();
        return f == Formato::Moeda ? br::formata00(c) : br::moeda(c);
    }
    case Formato::Data: {
        QDate d;
        if (v.typeId() == QMetaType::QDate) d = v.toDate();
        else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
        else d = QDate::fromString(v.toString().left(10), Qt::ISODate);
        return d.isValid() ? br::data(d) : v.toString();
    }
    case Formato::Numero:
    case Formato::Quantidade: {
        bool ok = false;
        const double n = br::numeroDe(v, &ok);
        if (!ok) return v.toString();
        return f == Formato::Numero ? br::numeroSimples(n) : br::formata000(n);
    }
    }
    return v.toString();
}

QVariant le(const QString& texto, Formato f)
{
    // The trimmed copy serves the empty test and the parsing. Text and codes return as typed,
    // spaces included, and so does an entry that does not parse.
    const QString t = texto.trimmed();
    switch (f) {
    case Formato::Texto:
    case Formato::Codigo:
        return texto;
    case Formato::Moeda:
    // Both money formats read alike; they differ only when shown.
    case Formato::Reais: {
        // Blanks alone count as empty here, giving an invalid QVariant and not a zero amount.
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        const Currency c = br::moedaDe(t, &ok);
        return ok ? QVariant::fromValue(c) : QVariant(texto);
    }
    case Formato::Numero:
    case Formato::Quantidade: {
        if (t.isEmpty()) return QVariant();
        bool ok = false;
        const double n = br::numeroDe(t, &ok);
        return ok ? QVariant(n) : QVariant(texto);
    }
    case Formato::Data: {
        if (t.isEmpty()) return QVariant();
        const QDate d = br::lerData(t);
        return d.isValid() ? QVariant(d) : QVariant(texto);
    }
    }
    return texto;
}

}
