#pragma once
// A receipt/report destination that keeps everything written to it, for the tests of
// whatever prints. It can be told to fail when opened or at a given write.
#include "platform/Saida.h"

#include <QByteArray>
#include <QStringList>

namespace teste {

class SaidaGravada : public saida::Saida {
public:
    explicit SaidaGravada(const QString& nome = QStringLiteral("LPT1")) : nome_(nome) {}

    // Failures on demand: abre() fails; the n-th write (lines and bytes counted together,
    // from 1, over the life of the object) fails, or that one and every later one.
    SaidaGravada& falhaAoAbrir(bool f = true) { falhaAbrir_ = f; return *this; }
    SaidaGravada& falhaNaEscrita(int n, bool eNasSeguintes = false) { falhaEm_ = n; eSeguintes_ = eNasSeguintes; return *this; }

    bool abre() override;
    bool escreveLinha(const QString& linha) override;
    bool escreveBytes(const QByteArray& bytes) override;
    bool fecha() override;
    bool aberta() const override { return aberta_; }
    QString nome() const override { return nome_; }

    // What a port would have received: lines as Windows-1252 with CR LF, bytes as they are.
    QByteArray bytes() const { return bytes_; }
    // The lines written, in order (raw bytes are not lines).
    QStringList linhas() const { return linhas_; }
    // One entry per abre() that worked: the lines of that document.
    QList<QStringList> documentos() const { return documentos_; }
    int aberturas() const { return aberturas_; }
    int fechamentos() const { return fechamentos_; }
    int escritas() const { return escritas_; }  // attempts, failed ones included

private:
    bool falhaAgora();

    QString nome_;
    bool falhaAbrir_ = false;
    int falhaEm_ = 0;
    bool eSeguintes_ = false;
    bool aberta_ = false;
    QByteArray bytes_;
    QStringList linhas_;
    QList<QStringList> documentos_;
    int aberturas_ = 0;
    int fechamentos_ = 0;
    int escritas_ = 0;
};

// Hands what is written to a SaidaGravada the test keeps: a printer factory makes one per
// printout while the recording outlives them all.
class RepasseGravada : public saida::Saida {
public:
    explicit RepasseGravada(SaidaGravada& g) : g_(g) {}
    bool abre() override { return g_.abre(); }
    bool escreveLinha(const QString& l) override { return g_.escreveLinha(l); }
    bool escreveBytes(const QByteArray& b) override { return g_.escreveBytes(b); }
    bool fecha() override { return g_.fecha(); }
    bool aberta() const override { return g_.aberta(); }
    QString nome() const override { return g_.nome(); }

private:
    SaidaGravada& g_;
};

} // namespace teste
