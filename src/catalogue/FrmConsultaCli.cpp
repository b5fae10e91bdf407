// The client picker as the supplier register opens it: suppliers whose name begins with a text.
#include "FrmCadFornecedor.h"
#include "data/Criterios.h"
#include "data/Globais.h"
#include "platform/Modal.h"
#include "ui/Dados.h"
#include "ui/ModeloCursor.h"
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace catalogo {

namespace {

// Modal list over a cursor the caller has already filled. Enter on a row is the one way to pick;
// "sair", Esc and the close box all end in reject() and leave escolhido empty, so the caller can
// tell a pick from a cancel by the text alone.
class FrmConsultaCli : public QDialog {
public:
    FrmConsultaCli(Cursor& c, QWidget* pai = nullptr) : QDialog(pai), dados_(c, this)
    {
        setObjectName("frmConsultaCli");
        setWindowTitle("..:: Consultade Clientes ::..");
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        auto* modelo = new ui::ModeloCursor(dados_, {{"Codigo", "Codigo"}, {"Nome", "Nome"}, {"Telefone", "Telefone"}}, this);
        grade_ = new QTableView(this);
        grade_->setObjectName("GridClientes");
        modelo->acompanha(grade_);
        grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
        grade_->setSelectionMode(QAbstractItemView::SingleSelection);
        grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grade_->verticalHeader()->setVisible(false);
        grade_->horizontalHeader()->setStretchLastSection(true);
        // The grid has the focus from the start and receives the keys first, so Enter has to be
        // caught here, before the table view handles it.
        grade_->installEventFilter(this);
        auto* sair = new QPushButton("sair", this);
        sair->setObjectName("sair");
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press this one, which cancels.
        sair->setAutoDefault(false);
        connect(sair, &QPushButton::clicked, this, &QDialog::reject);
        auto* l = new QVBoxLayout(this);
        l->addWidget(grade_, 1);
        l->addWidget(sair);
        grade_->setFocus();
    }
    // Codigo of the picked supplier, read by the caller after the window closes; empty until Enter
    // falls on a row.
    QString escolhido;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == grade_ && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                const Cursor& c = dados_.cursor();
                // Enter on an empty list closes without a pick.
                if (!c.EOF_() && !c.BOF() && c.posicao() >= 0) escolhido = c.campo("Codigo").toString();
                // The window closes with accept() even when no row was current, so the dialog
                // result does not say whether something was picked; escolhido does.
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

} // namespace

// Runs the picker and returns the chosen Codigo, or an empty string when nothing was picked. The
// cursor is declared before the window that works on it, so it is destroyed after it.
QString escolheFornecedor(const QString& comeco)
{
    Cursor c;
    c.DatabaseName = g::CaminhoBanco;
    // The typed text is a bound value of the "begins with" criterion, never part of the SQL.
    const banco::Criterio k = banco::comecaCom("Nome", comeco);
    c.RecordSource = "SELECT * FROM CadFornecedor WHERE " + k.texto + " ORDER BY Nome";
    c.Parametros = k.valores;
    (void)c.Refresh();   // an unreadable set shows an empty list
    FrmConsultaCli janela(c);
    modal::mostra(&janela);
    return janela.escolhido;
}

} // namespace catalogo
