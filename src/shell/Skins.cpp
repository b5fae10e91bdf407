// mdiPrincipal.Skin1: the skin loaded for the run, which each window applies to itself.
#include "FrmTemas.h"
#include "Shell.h"
#include "platform/Caminhos.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {
QString g_arquivo;   // the skin file loaded
QString g_folha;     // its style sheet
}

namespace shell {

QString skinAtual() { return g_arquivo; }

bool carregaSkin(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty()) return false;
    QFile f(caminhos::local(arquivo));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    g_arquivo = arquivo;
    g_folha = QString::fromUtf8(bytes);
    return true;
}

void aplicaSkin(QWidget* janela)
{
    // With no skin loaded a window keeps its own look.
    if (!janela || g_arquivo.isEmpty()) return;
    janela->setStyleSheet(g_folha);
}

QString carregaTemasOculto()
{
    registraCursoresConfig();
    return temas::carregaOculto();
}

} // namespace shell

namespace temas {
void descarregaSkin()
{
    g_arquivo.clear();
    g_folha.clear();
}
}
