#include "Consulta.h"
#include "shop/CursorClientes.h"
#include "data/Criterios.h"
#include "data/Globais.h"
#include "platform/Mensagens.h"
#include "platform/Modal.h"
#include "platform/TextoBR.h"
#include "platform/Skin.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"
#include "ui/TeclaEnter.h"
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace consulta {

namespace {

// One picker window: a read-only grid over its cursor and the "sair" button under it.
class Lista : public QDialog {
public:
    // The columns carry their widths in twips, as the lists were drawn.
    Lista(Cursor& c, const char* nome, const char* titulo, const char* grade, QList<ui::Coluna> colunas, QSize tamanho)
        : QDialog(nullptr), dados_(c, this)
    {
        setObjectName(QString::fromLatin1(nome));
        setWindowTitle(QString::fromUtf8(titulo));
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        auto* modelo = new ui::ModeloCursor(dados_, std::move(colunas), this);
        grade_ = ui::gradeDeLeitura(this, grade, modelo);
        grade_->setMinimumWidth(modelo->larguraGrade(grade_));   // every column in view
        grade_->horizontalHeader()->setStretchLastSection(true);
        grade_->installEventFilter(this);
        auto* sair = new QPushButton(QStringLiteral("sair"), this);
        sair->setObjectName(QStringLiteral("sair"));
        ui::enterPressiona(sair);
        connect(sair, &QPushButton::clicked, this, &QDialog::reject);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(grade_, 1);
        // Under the grid, out of sight: it is there for Esc.
        sair->move(0, 0);
        sair->lower();
        resize(tamanho);
        skin::aplica(this);
        // Enter and the arrows act on the list as soon as it shows.
        QTimer::singleShot(0, grade_, [g = grade_] { g->setFocus(); });
        grade_->setFocus();
    }
    std::optional<QString> escolhido;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == grade_ && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                const Cursor& c = dados_.cursor();
                // Enter on an empty list (or past its end) closes without a pick.
                if (!c.EOF_() && !c.BOF() && c.posicao() >= 0) escolhido = c.campo("Codigo").toString();
                accept();
                return true;
            }
        }
        return QDialog::eventFilter(o, e);
    }

private:
    ui::Dados dados_;
    QTableView* grade_ = nullptr;
};

void abreLista(Cursor& c, const QString& tabela, const QString& campo, const QString& comeco)
{
    c.DatabaseName = g::CaminhoBanco;
    const banco::Criterio k = banco::comecaCom(campo, comeco);
    c.RecordSource = QStringLiteral("SELECT * FROM ") + tabela + QStringLiteral(" WHERE ") + k.texto
                     + QStringLiteral(" ORDER BY ") + campo;
    c.Parametros = k.valores;
    (void)c.Refresh();   // an unreadable set shows as an empty list
}

std::optional<QString> mostraClientes(Cursor& c)
{
    Lista janela(c, "frmConsultaCli", "..:: Consultade Clientes ::..", "GridClientes",
                 {{"Codigo", "Codigo", ui::Formato::Texto, 1245},
                  {"Nome", "Nome", ui::Formato::Texto, 4245},
                  {"Telefone", "Telefone", ui::Formato::Texto, 1545}},
                 QSize(490, 217));
    modal::mostra(&janela);
    return janela.escolhido;
}

std::optional<QString> clientes(const QString& tabela, const QString& comeco)
{
    Cursor c;
    abreLista(c, tabela, QStringLiteral("Nome"), comeco);
    return mostraClientes(c);
}

// The sale's client is attached only when the register's cursor holds the pick.
std::optional<QString> atribui(const std::optional<QString>& codigo)
{
    if (!codigo) return codigo;
    Cursor& cli = frmCadClientes::dtaCadCli().cursor();
    if (cli.FindFirst(QStringLiteral("Codigo = ?"), {*codigo}) && !cli.NoMatch())
        g::ClienteVenda = static_cast<int32_t>(br::numeroDe(*codigo));
    return codigo;
}

} // namespace

std::optional<QString> produto(const QString& comeco)
{
    Cursor c;
    abreLista(c, QStringLiteral("CadProdutos"), QStringLiteral("Produto"), comeco);
    Lista janela(c, "frmConsultaDescr", "..:: Consulta ::..", "DBGrid1",
                 // Stock as the register shows it ("2,662", "15"), the price as money ("8,50").
                 {{"Codigo", "Codigo", ui::Formato::Codigo, 1620},
                  {"PRODUTO", QString::fromUtf8("Descrição"), ui::Formato::Texto, 3540},
                  {"QE", "Estoque", ui::Formato::Numero, 1095},
                  {"PV", "Venda", ui::Formato::Moeda, 1170}},
                 QSize(514, 210));
    modal::mostra(&janela);
    // Handed back to whoever asked: the sales screen puts it in its own box; a pick made for
    // another window (a stock entry over the sales screen) must not wait there to be sold.
    return janela.escolhido;
}

std::optional<QString> cliente(const QString& comeco)
{
    return atribui(clientes(QStringLiteral("CadClientes"), comeco));
}

std::optional<QString> clienteDoTelefone(double numero)
{
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    c.RecordSource = QStringLiteral("CadClientes");
    (void)c.Refresh();   // an unreadable table shows as an empty list
    const QString telefone = br::zeros(QString::number(std::llround(numero)), 8);
    if (!c.FindFirst(QStringLiteral("Telefone = ?"), {telefone}) || c.NoMatch())
        msg::MsgBox(QString::fromUtf8("Cliente não Localizado"));
    return atribui(mostraClientes(c));
}

std::optional<QString> fornecedor(const QString& comeco)
{
    return clientes(QStringLiteral("CadFornecedor"), comeco);
}

} // namespace consulta
