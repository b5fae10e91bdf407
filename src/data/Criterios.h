#pragma once
// Criteria built from what the user types, for Cursor::FindFirst and for query texts.
#include <QString>
#include <QVariantList>

namespace banco {

struct Criterio {
    QString texto;          // SQL with '?' for each value
    QVariantList valores;
};

// The text with '%', '_' and the escape character itself escaped, for "LIKE ? ESCAPE '\'":
// binding keeps the text out of the SQL, this keeps its '%' and '_' from being wildcards.
QString escapaLike(const QString& texto, QChar escape = u'\\');

// Rows whose column (a plain column name, from the code) begins with the typed text, ignoring
// case as every text criterion does. Our LIKE cannot use an index, so the criterion is a range
// on the column in the order of its NOCASE index, plus the LIKE that keeps it exact.
Criterio comecaCom(const QString& coluna, const QString& digitado);

} // namespace banco
