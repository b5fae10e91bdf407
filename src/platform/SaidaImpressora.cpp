/*
 * Prints text lines with a QPainter on a QPrinter. abre() makes the pair, measures font and page
 * and puts y_ at the top; escreveLinha() draws at y_ and moves it down; fecha() ends the painter,
 * which finishes the document. The output counts as open while pintor_ exists.
 */
#include "SaidaImpressora.h"
#include "TextoBR.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace saida {

QFont fonteDeImpressao(double pontos)
{
    QFont f(QStringLiteral("Lucida Console"));
    // QFont keeps the requested name even when the system lacks it; QFontInfo tells which font was
    // really matched.
    if (QFontInfo(f).family().compare(QLatin1String("Lucida Console"), Qt::CaseInsensitive) != 0)
        f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    if (pontos > 0)
        f.setPointSizeF(pontos);
    return f;
}

SaidaImpressora::SaidaImpressora(const QString& tamanhoFonte) : tamanho_(tamanhoFonte) {}

SaidaImpressora::~SaidaImpressora()
{
    fecha();
}

bool SaidaImpressora::abre()
{
    fecha();
    limpaErro();
    const bool emArquivo = !arquivo_.isEmpty();
    // A PDF file needs no installed printer, so the check is for real printing only.
    if (!emArquivo && QPrinterInfo::defaultPrinter().isNull())
        return falha(QStringLiteral("Não foi possível imprimir: não há impressora padrão instalada"));
    impressora_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (emArquivo) {
        impressora_->setOutputFormat(QPrinter::PdfFormat);
        impressora_->setOutputFileName(arquivo_);
    }
    bool ok = false;
    const double pontos = br::numeroDe(tamanho_, &ok);
    // "9,5" gives 9.5 points; a text that is no number passes 0, which leaves the font's size
    // alone.
    fonte_ = fonteDeImpressao(ok ? pontos : 0);
    pintor_ = std::make_unique<QPainter>();
    if (!pintor_->begin(impressora_.get())) {
        // The painter goes first here and in fecha(), because it points to the printer.
        pintor_.reset();
        impressora_.reset();
        return falha(emArquivo ? QStringLiteral("Não foi possível imprimir no arquivo %1").arg(arquivo_)
                               : QStringLiteral("Não foi possível imprimir: a impressora não aceitou o documento"));
    }
    pintor_->setFont(fonte_);
    // Measured against the printer, so linha_ and altura_ are both in its device pixels.
    const QFontMetricsF m(fonte_, impressora_.get());
    linha_ = m.lineSpacing();
    altura_ = impressora_->pageLayout().paintRectPixels(impressora_->resolution()).height();
    y_ = 0;
    paginas_ = 1;
    return true;
}

bool SaidaImpressora::escreveLinha(const QString& linha)
{
    if (!pintor_)
        return falha(QStringLiteral("A impressora não está aberta"));
    // With altura_ 1000 and linha_ 300, lines start at 0, 300 and 600; at 900 the sum is 1200, so
    // a page begins. The y_ > 0 test keeps a line taller than the page from leaving a blank page
    // before it.
    if (y_ > 0 && y_ + linha_ > altura_) {
        if (!impressora_->newPage())
            return falha(QStringLiteral("Não foi possível imprimir: a impressora não começou uma nova página"));
        ++paginas_;
        y_ = 0;
    }
    const QFontMetricsF m(fonte_, impressora_.get());
    // drawText takes the baseline, so the ascent is added to the line's top.
    pintor_->drawText(QPointF(0, y_ + m.ascent()), linha);
    y_ += linha_;
    return true;
}

bool SaidaImpressora::escreveBytes(const QByteArray&)
{
    return falha(QStringLiteral("A impressora do Windows recebe apenas linhas de texto"));
}

bool SaidaImpressora::fecha()
{
    if (!pintor_)
        return true;
    const bool ok = pintor_->end();
    pintor_.reset();
    impressora_.reset();
    if (!ok)
        return falha(QStringLiteral("Não foi possível terminar a impressão"));
    return true;
}

} // namespace saida
