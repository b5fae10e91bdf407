#pragma once
// Boxes bound to fields: shows the current record in them and stores them into a pending
// AddNew/Edit. A box counts as changed when its text differs from what was last shown in it.
#include "Formatos.h"
#include "data/Cursor.h"
#include <QList>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QWidget;

namespace ui {

// The first box that could not be stored: which box, which field, the cursor's error.
struct FalhaGravacao {
    QWidget* caixa = nullptr;
    QString campo;
    Erro erro;
    explicit operator bool() const { return caixa != nullptr; }
};

class Ligacoes {
public:
    void liga(QLineEdit* caixa, const QString& campo, Formato f = Formato::Texto);   // masked boxes too
    void liga(QComboBox* caixa, const QString& campo);   // its text (edit text when editable)
    void liga(QCheckBox* caixa, const QString& campo);
    void liga(QDateEdit* caixa, const QString& campo);

    // The current record (the pending one while editing); every box empty without one.
    void mostra(const Cursor& c);
    void limpa();   // empty boxes, as a new record shows
    // Into the pending AddNew/Edit: the changed boxes only (every one when todas), never a
    // read-only one. Stops at the first box the cursor refuses.
    [[nodiscard]] FalhaGravacao grava(Cursor& c, bool todas = false);

    bool alterada(const QWidget* caixa) const;
    QList<QWidget*> caixas() const;

private:
    enum class Tipo { Linha, Combo, Marca, DataCaixa };
    struct Ligacao {
        QPointer<QWidget> caixa;
        Tipo tipo;
        QString campo;
        Formato formato;
        QVariant mostrado;   // what was last shown, to tell a change
    };
    static QVariant atual(const Ligacao& l);            // the box's value as it stands
    static void poe(Ligacao& l, const QVariant& valor); // a field's value into the box
    static bool somenteLeitura(const Ligacao& l);
    QList<Ligacao> ligacoes_;
};

}
