#pragma once
// The Windows default printer: one document per abre()/fecha(), one printed line per text
// line from the left margin, in "Lucida Console" (the system's fixed font where it is missing),
// a new page when the page is full. Tests print to a PDF file instead.
#include "Saida.h"

#include <QFont>
#include <memory>

class QPainter;
class QPrinter;

namespace saida {

class SaidaImpressora : public Saida {
public:
    // 'tamanhoFonte' as stored in the settings ("9,5"); a text that is not a size
    // leaves the printer's own size.
    explicit SaidaImpressora(const QString& tamanhoFonte = QString());
    ~SaidaImpressora() override;

    // Prints into this PDF file instead of the default printer (set before abre()).
    void imprimeEmArquivo(const QString& caminhoPdf) { arquivo_ = caminhoPdf; }

    bool abre() override;
    bool escreveLinha(const QString& linha) override;
    // The printer takes text only.
    bool escreveBytes(const QByteArray& bytes) override;
    bool fecha() override;
    bool aberta() const override { return pintor_ != nullptr; }
    QString nome() const override { return QStringLiteral("impressora"); }

    // The font the lines are printed in (known after abre()), and the pages begun so far.
    QFont fonte() const { return fonte_; }
    int paginas() const { return paginas_; }

private:
    QString tamanho_;
    QString arquivo_;
    QFont fonte_;
    std::unique_ptr<QPrinter> impressora_;
    std::unique_ptr<QPainter> pintor_;
    double y_ = 0;        // top of the next line, in device pixels
    double altura_ = 0;   // height of the printable area
    double linha_ = 0;    // line spacing
    int paginas_ = 0;
};

// "Lucida Console" when the system has it, else the fixed-pitch system font; 'pontos' > 0 sets the size.
QFont fonteDeImpressao(double pontos);

} // namespace saida
