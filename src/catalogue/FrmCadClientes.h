#pragma once
// Client register "..:: Cadastros de Clientes ::.." (table CadClientes) over the shared client
// cursor frmCadClientes::dtaCadCli(), released when the window unloads; leaving it detaches the
// sale's client (g::ClienteVenda = 0). Beside the supplier register's commands: the client's
// photo and the client's purchases in the cash book.
#include "CadastroPessoas.h"
#include <QPixmap>
#include <optional>

class QFrame;
class QLabel;
class QTimer;

namespace catalogo {

// The picture in the file at caminho (a path of the system or of Linux), or none: a missing
// file, a directory, a FIFO or another non-regular file is never opened.
QPixmap fotoDoArquivo(const QString& caminho);

class FrmCadClientes : public CadastroPessoas {
    Q_OBJECT
public:
    explicit FrmCadClientes(QWidget* parent = nullptr);
    ~FrmCadClientes() override;

    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void aoMudarModo(Modo m) override;

private:
    void criaTabela() override;
    bool vaiParaEscolhido(const QString& comeco) override;
    bool gravaExtras(Cursor& c) override;
    void foto();
    void CosulMovProd();
    void Divida_Click();   // the client's debts (the settlement window, by name)
    void mostraFoto();   // the photo timer's tick

    QFrame* Picture1_ = nullptr;
    QLabel* Image2_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QPushButton* foto_ = nullptr;
    QPushButton* CosulMovProd_ = nullptr;
    QPushButton* Divida_ = nullptr;
    QPushButton* RelatFiados_ = nullptr;
    std::optional<QString> fotoEscolhida_;   // the open row's new photo, stored with it
};

} // namespace catalogo
