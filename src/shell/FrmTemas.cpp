#include "FrmTemas.h"

#include "Aparencia.h"
#include "Sessao.h"
#include "data/Banco.h"
#include "data/Esquema.h"
#include "ui/CargaOculta.h"
#include "platform/Caminhos.h"
#include "platform/Encerrar.h"
#include "platform/Mensagens.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace temas {
namespace {
bool g_lido = false;
QString g_arquivo;   // what the last load read

void criaTabelaTemas()
{
    const esquema::Tabela* t = esquema::tabela(QStringLiteral("Temas"));
    if (!banco::executa(QString::fromLatin1(BancoTemas), esquema::sqlCriaComLarguras(*t)))
        msg::MsgBox(QStringLiteral("Não foi possível criar a tabela Temas."), msg::Critical);
}
} // namespace

namespace {
const QString PastaInstalada = QStringLiteral("C:\\Talvo-Plus\\skins");
// An installation made before the installer copied the skins has no such folder: the chooser
// then offers, and stores, the ones beside the program, as it did before.
bool instalada() { return QFileInfo(caminhos::local(PastaInstalada)).isDir(); }
} // namespace

QString pastaSkins()
{
    return instalada() ? caminhos::local(PastaInstalada) : caminhos::pastaPrograma() + QStringLiteral("/skins");
}

QString caminhoSkin(const QString& arquivo)
{
    // The installation's skins are stored by their drive path: it survives moving or
    // rebuilding the program, and fits the field's 50 characters.
    return instalada() ? PastaInstalada + QLatin1Char('\\') + arquivo : pastaSkins() + QLatin1Char('/') + arquivo;
}

void prepara(Cursor& c)
{
    c.DatabaseName = QString::fromLatin1(BancoTemas);
    c.RecordSource = "Temas";
    (void)c.Refresh();   // the load reads it again and handles a missing table
}

compartilhados::Compartilhado& dtaTemas()
{
    static compartilhados::Compartilhado c(QStringLiteral("frmTemas.dtaTemas"), prepara);
    return c;
}

namespace {
// The window's load over its cursor.
void carga()
{
    Cursor& c = dtaTemas().semPreparo();
    g_arquivo.clear();
    g_lido = c.Refresh();
    if (!g_lido && c.erro().numero == ErroTabelaInexistente) {
        criaTabelaTemas();
        (void)c.Refresh();
        if (c.AddNew()) {
            // The row is only the default; the user is told to start again either way.
            if (!c.define("Arquivo", QStringLiteral("C:")) || !c.Update()) (void)c.CancelUpdate();
        }
        (void)c.Refresh();
        msg::MsgBox(QStringLiteral("A base de dados precisou ser atualizada, de OK e entre no sistema novamente"));
        encerrar::programa(0);
    }
    if (!c.EOF_() && c.posicao() >= 0) g_arquivo = c.campo("Arquivo").toString();
}

ui::CargaOculta& janela()
{
    static ui::CargaOculta j({&dtaTemas}, carga);
    return j;
}
} // namespace

QString carregaOculto()
{
    // Every showing runs the load again, as the window's own load does.
    janela().recarrega();
    return g_arquivo;
}

bool carregado() { return janela().carregada(); }
bool lido() { return g_lido; }

void descarrega() { janela().descarrega(); }
} // namespace temas

FrmTemas::FrmTemas(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmTemas");
    setWindowTitle(QStringLiteral("..: Listagem de temas ::.."));

    auto* rotulo = new QLabel(QStringLiteral("Tema Atual.:"));
    Text2 = new QLineEdit;
    Text2->setObjectName("Text2");
    Text2->setReadOnly(true);
    rotulo->setBuddy(Text2);
    File1 = new QListWidget;
    File1->setObjectName("File1");
    File1->setSelectionMode(QAbstractItemView::SingleSelection);
    Aplicar = new QPushButton(QStringLiteral("Aplicar e Sair"));
    Aplicar->setObjectName("Aplicar");
    Aplicar->setAutoDefault(false);
    Aplicar->setDefault(true);   // Enter anywhere in the window presses it

    auto* l = new QVBoxLayout(this);
    l->addWidget(rotulo);
    l->addWidget(Text2);
    l->addWidget(File1, 1);
    l->addWidget(Aplicar);

    connect(File1, &QListWidget::itemSelectionChanged, this, &FrmTemas::File1_Click);
    connect(Aplicar, &QPushButton::clicked, this, &FrmTemas::Aplicar_Click);

    // Load.
    Text2->setText(temas::carregaOculto());
    // A load that could not read the table ends there: the list stays empty.
    if (!temas::lido()) return;
    const QStringList arquivos = QDir(temas::pastaSkins())
                                     .entryList({QStringLiteral("*.skn")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    File1->addItems(arquivos);
    // The current skin comes up chosen (by its file name, so one stored beside an older program
    // is found too), without a preview: it is already the one in use.
    const QString atual = Text2->text().section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    const auto achados = atual.isEmpty() ? QList<QListWidgetItem*>{} : File1->findItems(atual, Qt::MatchFixedString);
    if (!achados.isEmpty()) {
        const QSignalBlocker quieto(File1);
        File1->setCurrentItem(achados.first());
    }
}

FrmTemas::~FrmTemas() { temas::descarrega(); }

void FrmTemas::File1_Click()
{
    const auto sel = File1->selectedItems();
    if (sel.isEmpty()) return;
    // The preview is the run's skin from now on: windows opened later apply it too.
    if (!shell::carregaSkin(temas::caminhoSkin(sel.first()->text()))) return;
    shell::aplicaSkin(this);
    shell::aplicaSkin(shell::mdiPrincipal());
}

void FrmTemas::Aplicar_Click()
{
    const auto sel = File1->selectedItems();
    // Nothing chosen keeps the stored skin.
    if (sel.isEmpty()) {
        accept();
        return;
    }
    const QString arquivo = temas::caminhoSkin(sel.first()->text());
    Cursor& c = temas::dtaTemas().cursor();
    // A table without its row gets one: the choice is not lost.
    const bool pronto = (c.EOF_() || c.posicao() < 0) ? c.AddNew() : c.Edit();
    if (!pronto || !c.define("Arquivo", arquivo) || !c.Update()) {
        const QString motivo = c.erro().descricao;
        if (c.editando()) (void)c.CancelUpdate();
        msg::MsgBox(QStringLiteral("Não foi possível gravar o tema escolhido.\n%1").arg(motivo), msg::Critical,
                    windowTitle());
        return;
    }
    (void)c.Refresh();   // what was stored is what the next load reads
    accept();
}
