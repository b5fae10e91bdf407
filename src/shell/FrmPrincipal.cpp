#include "FrmPrincipal.h"

#include "Configuracao.h"
#include "data/CursoresCompartilhados.h"
#include "FrmConfigura.h"
#include "platform/Caminhos.h"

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
    if (!shell::carregaConfigura() || !configura::dtaConfLocal().emUso()) return QString();
    Cursor& c = configura::dtaConfLocal().cursor();
    return (c.Refresh() && !c.EOF_()) ? c.campo("LogoMarca").toString() : QString();
}

QPixmap FrmPrincipal::imagemLogo(const QString& arquivo)
{
    QPixmap p;
    if (!arquivo.trimmed().isEmpty()) p.load(caminhos::local(arquivo));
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
