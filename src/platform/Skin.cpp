/*
 * Keeps one style sheet in memory for the run; carrega() fills it and aplica() sets it on a
 * window.
 */
#include "Skin.h"
#include "Caminhos.h"

#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {
QString g_arquivo;
QString g_folha;
}

namespace skin {

bool carrega(const QString& arquivo)
{
    if (arquivo.trimmed().isEmpty()) return false;
    QFile f(caminhos::local(arquivo));
    if (!QFileInfo(f.fileName()).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    // Both values change only after the whole file was read, so a failed load keeps the earlier
    // skin.
    g_arquivo = arquivo;
    g_folha = QString::fromUtf8(bytes);
    return true;
}

QString atual() { return g_arquivo; }

void aplica(QWidget* janela)
{
    if (!janela || g_arquivo.isEmpty()) return;
    janela->setStyleSheet(g_folha);
}

void descarrega()
{
    // Windows already styled keep their sheet.
    g_arquivo.clear();
    g_folha.clear();
}

}
