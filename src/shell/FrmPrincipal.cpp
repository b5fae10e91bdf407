#include "FrmPrincipal.h"

#include "Configuracao.h"
#include "data/Banco.h"
#include "FrmConfigura.h"
#include "platform/Caminhos.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QResizeEvent>

namespace shell {

FrmPrincipal::FrmPrincipal(QWidget* pai) : QWidget(pai)
{
    setObjectName("frmPrincipal");
    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setScaledContents(true);
    Image1->hide();
    Operador = new QLabel(this);
    Operador->setObjectName("Operador");
    Operador->hide();
    Senha = new QLabel(this);
    Senha->setObjectName("Senha");
    Senha->hide();

    // Load: a failure of the settings leaves no logo.
    carregaLogo(arquivoLogo());
}

QString FrmPrincipal::arquivoLogo()
{
    // The settings window loads hidden here as it always did; the logo is read on its own, so
    // it shows even when that load stops early (an older local file, an unreachable main one).
    (void)shell::carregaConfigura();
    const QVariant v = banco::valor(QString::fromLatin1(banco::CaminhoLocal),
                                    QStringLiteral("SELECT LogoMarca FROM ParamLocal LIMIT 1"));
    return v.isNull() ? QString() : v.toString();
}

bool FrmPrincipal::arquivoDeImagem(const QString& arquivo)
{
    // A FIFO or a device would block the read forever: only a regular file is a picture.
    return !arquivo.trimmed().isEmpty() && QFileInfo(caminhos::local(arquivo)).isFile();
}

QPixmap FrmPrincipal::imagemLogo(const QString& arquivo)
{
    QPixmap p;
    if (arquivoDeImagem(arquivo)) p.load(caminhos::local(arquivo));
    return p;
}

void FrmPrincipal::defineLogin(const QString& operador, const QString& tipo)
{
    Operador->setText(operador);
    Senha->setText(tipo);
}

QString FrmPrincipal::operador() const { return Operador->text(); }
QString FrmPrincipal::senha() const { return Senha->text(); }

void FrmPrincipal::carregaLogo(const QString& arquivo)
{
    // No name clears the picture; a file that cannot be read leaves the one shown.
    const QPixmap p = imagemLogo(arquivo);
    if (p.isNull() && !arquivo.trimmed().isEmpty()) return;
    Image1->setPixmap(p);
}

void FrmPrincipal::mostraLogo(bool visivel) { Image1->setVisible(visivel); }

void FrmPrincipal::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Image1->setGeometry(0, 0, width(), height());
    emit redimensionado();
}

} // namespace shell
