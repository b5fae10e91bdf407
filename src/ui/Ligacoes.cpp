/*
 * Carries values between boxes and cursor fields over one list of bindings, filled by liga().
 * Showing goes through poe(), which also records what the box then reads back; storing goes
 * through atual() and skips boxes still equal to that record. So mostra() or limpa() has to run
 * after binding and before a store of changes only, or the comparison is made with a null value.
 */
#include "Ligacoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

void Ligacoes::liga(QLineEdit* caixa, const QString& campo, Formato f)
{
    ligacoes_.append({caixa, Tipo::Linha, campo, f, QVariant()});
}
void Ligacoes::liga(QComboBox* caixa, const QString& campo)
{
    ligacoes_.append({caixa, Tipo::Combo, campo, Formato::Texto, QVariant()});
}
void Ligacoes::liga(QCheckBox* caixa, const QString& campo)
{
    ligacoes_.append({caixa, Tipo::Marca, campo, Formato::Texto, QVariant()});
}
void Ligacoes::liga(QDateEdit* caixa, const QString& campo)
{
    ligacoes_.append({caixa, Tipo::DataCaixa, campo, Formato::Data, QVariant()});
}

QVariant Ligacoes::atual(const Ligacao& l)
{
    switch (l.tipo) {
    case Tipo::Linha: {
        auto* e = static_cast<QLineEdit*>(l.caixa.data());
        // A masked box nothing was typed in holds only the mask's separators: no value.
        if (!e->inputMask().isEmpty() && !e->text().contains(QRegularExpression(QStringLiteral("\\w"))))
            return QString();
        return e->text();
    }
    case Tipo::Combo: return static_cast<QComboBox*>(l.caixa.data())->currentText();
    case Tipo::Marca: return static_cast<QCheckBox*>(l.caixa.data())->isChecked();
    case Tipo::DataCaixa: {
        // Its lowest date is how a date box shows "no date" (its special value text, if any).
        auto* d = static_cast<QDateEdit*>(l.caixa.data());
        return d->date() == d->minimumDate() ? QVariant() : QVariant(d->date());
    }
    }
    return QVariant();
}

void Ligacoes::poe(Ligacao& l, const QVariant& v)
{
    switch (l.tipo) {
    case Tipo::Linha: static_cast<QLineEdit*>(l.caixa.data())->setText(formata(v, l.formato)); break;
    case Tipo::Combo: {
        auto* c = static_cast<QComboBox*>(l.caixa.data());
        const QString t = formata(v, l.formato);
        // A fixed list can only show its own items: a text not found gives index -1, which
        // deselects and reads back empty.
        if (c->isEditable()) c->setEditText(t);
        else c->setCurrentIndex(c->findText(t));
        break;
    }
    case Tipo::Marca: {
        bool ok = false;
        // A number held as text checks the box when nonzero, so "1" and "-1" both do; null, empty
        // or non-numeric text converts to 0 and unchecks it.
        const double n = v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toString().toDouble(&ok);
        static_cast<QCheckBox*>(l.caixa.data())->setChecked(n != 0);
        break;
    }
    case Tipo::DataCaixa: {
        auto* d = static_cast<QDateEdit*>(l.caixa.data());
        // Ten characters keep the date of a stamp: "2026-03-10 14:30:05" parses as 2026-03-10.
        const QDate data = v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString().left(10), Qt::ISODate);
        d->setDate(data.isValid() ? data : d->minimumDate());
        break;
    }
    }
    // Read back from the box, not taken from v: the box may hold it differently, and an untouched
    // box would then count as changed.
    l.mostrado = atual(l);
}

// Combos and check boxes have no read-only state in Qt, so they stay storable.
bool Ligacoes::somenteLeitura(const Ligacao& l)
{
    if (l.tipo == Tipo::Linha) return static_cast<QLineEdit*>(l.caixa.data())->isReadOnly();
    if (l.tipo == Tipo::DataCaixa) return static_cast<QDateEdit*>(l.caixa.data())->isReadOnly();
    return false;
}

void Ligacoes::mostra(const Cursor& c)
{
    // A pending record counts even at EOF, as when adding to an empty set.
    const bool temRegistro = c.editando() || (!c.EOF_() && c.posicao() >= 0);
    for (Ligacao& l : ligacoes_)
        if (l.caixa) poe(l, temRegistro ? c.campo(l.campo) : QVariant());
}

void Ligacoes::limpa()
{
    for (Ligacao& l : ligacoes_)
        if (l.caixa) poe(l, QVariant());
}

FalhaGravacao Ligacoes::grava(Cursor& c, bool todas)
{
    for (const Ligacao& l : ligacoes_) {
        // The QPointer turns null once its box is destroyed, so that binding is passed over.
        if (!l.caixa || somenteLeitura(l)) continue;
        const QVariant v = atual(l);
        if (!todas && v == l.mostrado) continue;
        QVariant valor = v;
        if (l.tipo == Tipo::Linha || l.tipo == Tipo::Combo) valor = le(v.toString(), l.formato);
        // Fields already defined before a refusal are not undone here; the pending record is left
        // to the caller.
        if (!c.define(l.campo, valor)) return {l.caixa, l.campo, c.erro()};
    }
    return {};
}

bool Ligacoes::alterada(const QWidget* caixa) const
{
    for (const Ligacao& l : ligacoes_)
        if (l.caixa == caixa) return atual(l) != l.mostrado;
    return false;
}

QList<QWidget*> Ligacoes::caixas() const
{
    QList<QWidget*> r;
    for (const Ligacao& l : ligacoes_)
        if (l.caixa) r << l.caixa.data();
    return r;
}

}
