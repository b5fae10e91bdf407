/*
 * Writes a zip of the database, either by hand into a folder and name the user picks, or
 * automatically when iniciaAutomatico has started the timer before the window is shown. Both ways
 * end in compacta, which keeps ocupado_ true while the archive is written so that reject and
 * closeEvent refuse to take the window away. Status lines pass through the hidden txtZip, whose
 * textChanged signal updates the visible label. The automatic way marks the day in the shared user
 * cursor before it zips, and then closes the window whatever the result.
 */
#include "FrmCompactador.h"

#include "Aparencia.h"
#include "FrmUsuario.h"
#include "data/Backup.h"
#include "data/Banco.h"
#include "data/Globais.h"
#include "data/Instalacao.h"
#include "platform/Caminhos.h"
#include "platform/Mensagens.h"
#include "platform/Relogio.h"
#include "ui/TeclaEnter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ListaPastas::ListaPastas(QWidget* pai) : QListWidget(pai)
{
    // The path travels in UserRole because the row shows just a folder name or "[..]". toString
    // gives a separate string, so it stays valid when abre clears the list and deletes the
    // activated item.
    connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item) abre(item->data(Qt::UserRole).toString());
    });
}

bool ListaPastas::abre(const QString& pasta)
{
    QDir d(pasta);
    // An empty path needs its own test, since QDir takes it as the working folder. The checks come
    // before any change, so a refusal leaves pasta_ and the rows as they were.
    if (pasta.isEmpty() || !d.exists() || !d.isReadable()) return false;
    pasta_ = d.absolutePath();
    clear();
    if (!d.isRoot()) {
        auto* acima = new QListWidgetItem(QStringLiteral("[..]"), this);
        // For a folder path, absolutePath is the parent: "/dados/loja" gives "/dados". The root
        // has no parent and so gets no such row.
        acima->setData(Qt::UserRole, QFileInfo(pasta_).absolutePath());
    }
    for (const QFileInfo& f : d.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(f.fileName(), this);
        item->setData(Qt::UserRole, f.absoluteFilePath());
    }
    if (count() > 0) setCurrentRow(0);
    emit pastaMudou(pasta_);
    return true;
}

FrmCompactador::FrmCompactador(QWidget* pai) : QDialog(pai)
{
    setObjectName("frmCompactador");
    setWindowTitle(QStringLiteral("Gerador de Backup - Talvo-PLUS"));

    Drive1 = new QComboBox;
    Drive1->setObjectName("Drive1");
    Dir1 = new ListaPastas;
    Dir1->setObjectName("Dir1");
    lblPasta = new QLabel;
    lblPasta->setObjectName("lblPasta");
    auto* rotulo = new QLabel(QStringLiteral("Nome do Arquivo"));
    NomeArquivo = new QLineEdit;
    NomeArquivo->setObjectName("NomeArquivo");
    rotulo->setBuddy(NomeArquivo);
    lblProgresso = new QLabel;
    lblProgresso->setObjectName("lblProgresso");
    lblProgresso->setAlignment(Qt::AlignCenter);
    lblProgresso->setWordWrap(true);
    lblProgresso->setMinimumHeight(60);
    lblProgresso->setStyleSheet(QStringLiteral("background-color: black; color: yellow; font-weight: bold;"));
    cmdCompactar = new QPushButton(QStringLiteral("&Gravar"));
    cmdCompactar->setObjectName("cmdCompactar");
    Sair = new QPushButton(QStringLiteral("&Sair"));
    Sair->setObjectName("Sair");
    for (QPushButton* b : {cmdCompactar, Sair}) ui::enterPressiona(b);
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // The tick needs a running event loop, so with so short an interval the backup starts almost
    // as soon as the window's loop runs.
    Timer1->setInterval(1);
    txtZip = new QLineEdit(this);
    txtZip->setObjectName("txtZip");
    txtZip->hide();

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdCompactar);
    botoes->addWidget(Sair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Drive1);
    l->addWidget(lblPasta);
    l->addWidget(Dir1, 1);
    l->addWidget(rotulo);
    l->addWidget(NomeArquivo);
    l->addWidget(lblProgresso);
    l->addLayout(botoes);
    resize(460, 420);

    connect(Dir1, &ListaPastas::pastaMudou, lblPasta, [this](const QString& p) { lblPasta->setText(caminhos::windows(p)); });
    // activated is emitted for a choice made by the user, not for setCurrentIndex, so the
    // preselection further down does not open a folder by itself.
    connect(Drive1, &QComboBox::activated, this, &FrmCompactador::Drive1_Change);
    connect(cmdCompactar, &QPushButton::clicked, this, &FrmCompactador::cmdCompactar_Click);
    connect(Sair, &QPushButton::clicked, this, &FrmCompactador::reject);
    connect(Timer1, &QTimer::timeout, this, &FrmCompactador::Timer1_Timer);
    // textChanged is silent when the same line is set again, so a repeated status line costs no
    // redraw.
    connect(txtZip, &QLineEdit::textChanged, this, [this](const QString& linha) {
        lblProgresso->setText(backup::textoProgresso(linha));
        // Redrawn while the archive is written; the buttons are disabled meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    NomeArquivo->installEventFilter(this);

    // Load.
    shell::aplicaSkin(this);
    NomeArquivo->setText(backup::nomeManual(relogio::agora()));

    // Drives: the file system, then each drive of the installation.
    Drive1->addItem(QStringLiteral("/"), QStringLiteral("/"));
    const QDir dispositivos(caminhos::raiz() + QStringLiteral("/dosdevices"));
    // Just two-character names with a colon count as drives: "c:" is listed, "com1" is not.
    for (const QFileInfo& f : dispositivos.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (f.fileName().size() == 2 && f.fileName()[1] == ':')
            Drive1->addItem(f.fileName().toLower(), f.absoluteFilePath());
    // The program folder, never the process's working folder (wherever it was started from).
    const QString programa = QFileInfo(caminhos::local(QString::fromLatin1(banco::CaminhoPrincipal))).absolutePath();
    // Preselects the drive whose root holds the program folder, with index 0, the file system,
    // when none does. The slash added in the comparison keeps a root ending in "/c:" from matching
    // a folder such as "/c:old". If several roots match, the last one wins.
    int melhor = 0;
    for (int i = 1; i < Drive1->count(); ++i) {
        const QString raiz = Drive1->itemData(i).toString();
        if (programa == raiz || programa.startsWith(raiz + QLatin1Char('/'))) melhor = i;
    }
    Drive1->setCurrentIndex(melhor);
    // When the program folder cannot be opened, the list starts at the root of the drive just
    // selected.
    if (!Dir1->abre(programa)) Drive1_Change();
}

void FrmCompactador::iniciaAutomatico()
{
    Timer1->start();
}

void FrmCompactador::Drive1_Change()
{
    Dir1->abre(Drive1->currentData().toString());
}

void FrmCompactador::habilita(bool sim)
{
    cmdCompactar->setEnabled(sim);
    Sair->setEnabled(sim);
    NomeArquivo->setEnabled(sim);
}

// Runs the backup and shows its failure, so callers need no message of their own. ocupado_ drops
// before the message box, which means the window can be closed again once the user has read it.
bool FrmCompactador::compacta(const QString& arquivoZip)
{
    ocupado_ = true;
    QString erro;
    const bool ok = backup::geraBackup(arquivoZip, g::CaminhoBanco,
                                       [this](const QString& linha) { txtZip->setText(linha); }, &erro);
    ocupado_ = false;
    if (!ok)
        msg::MsgBox(QStringLiteral("O backup não foi gerado.\n%1").arg(erro), msg::Critical, windowTitle());
    return ok;
}

void FrmCompactador::cmdCompactar_Click()
{
    const QString nome = NomeArquivo->text().trimmed();
    // Separators of both kinds are refused so that the file lands in the folder shown in the list;
    // "." and ".." would name a folder instead of a file.
    if (nome.isEmpty() || nome.contains('/') || nome.contains('\\') || nome == "." || nome == "..") {
        msg::MsgBox(QStringLiteral("Informe o nome do arquivo de backup, sem pastas. Ex.: %1")
                        .arg(backup::nomeManual(relogio::agora())),
                    msg::Exclamation, windowTitle());
        NomeArquivo->setFocus();
        return;
    }
    QString arquivo = nome;
    // The suffix test ignores case: "loja" becomes "loja.zip", while "LOJA.ZIP" stays as typed.
    if (!arquivo.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) arquivo += QStringLiteral(".zip");
    // As on Windows, a name differing only in case is the file already there.
    const QDir pasta(Dir1->pasta());
    for (const QString& e : pasta.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (e.compare(arquivo, Qt::CaseInsensitive) == 0) {
            // Takes the spelling on disk: with "Loja.zip" present, typing "loja.zip" leads to the
            // question about replacing it instead of a second file beside it.
            arquivo = e;
            break;
        }
    const QString caminho = pasta.filePath(arquivo);
    QString motivo;
    switch (backup::avaliaDestino(caminho, g::CaminhoBanco, &motivo)) {
    case backup::Destino::Livre:
        break;
    case backup::Destino::Recusado:
        msg::MsgBox(QStringLiteral("O backup não foi gerado.\n%1").arg(motivo), msg::Exclamation, windowTitle());
        NomeArquivo->setFocus();
        return;
    case backup::Destino::Substituivel:
        // "No" is the default button, so a hasty Enter keeps the existing file.
        if (msg::MsgBox(QStringLiteral("O arquivo %1 já existe. Deseja substituí-lo?").arg(caminhos::windows(caminho)),
                        msg::YesNo | msg::Question | msg::DefaultButton2, windowTitle()) != msg::Yes) {
            NomeArquivo->setFocus();
            return;
        }
        break;
    }
    habilita(false);
    const bool ok = compacta(caminho);
    lblProgresso->clear();
    habilita(true);
    // A failed backup keeps the window open for another folder or name.
    if (ok) accept();
}

void FrmCompactador::Timer1_Timer()
{
    Timer1->stop();   // once per showing
    Cursor& u = frmUsuario::DtaUsuario().cursor();
    // An unreadable set, no row or no "Data" column ends the automatic run here: nothing is zipped
    // and the window stays open for use by hand.
    if (!u.Refresh() || u.EOF_() || !u.temCampo("Data")) return;
    const QDate hoje = relogio::hoje();
    if (backup::lerData(u.campo("Data")) == hoje) return;   // the window stays for a manual backup
    habilita(false);
    // The day is marked before zipping: a failed backup is not tried again the same day.
    QString erroData;
    const bool marcado = marcaDia(hoje, &erroData);
    // Read again for the next user of the store record; the backup goes on either way.
    (void)u.Refresh();
    // Released after marcaDia, which edits the row through this same shared cursor.
    frmUsuario::DtaUsuario().libera();

    const QString destino = caminhos::local(backup::caminhoAutomatico(relogio::agora()));
    // The whole database goes in there: owner-only, as the installer makes its folders. A
    // folder that cannot be made is said by the backup.
    QString semPasta;
    (void)instalacao::criaPastasDoDono(QFileInfo(destino).absolutePath(), &semPasta);
    // The result is not needed: compacta has already told the user of a failure, and the automatic
    // run closes the window either way.
    compacta(destino);
    if (!marcado)
        msg::MsgBox(QStringLiteral("Não foi possível gravar a data do backup automático (%1).\n"
                                   "O próximo login de hoje fará outro backup.").arg(erroData),
                    msg::Exclamation, windowTitle());
    lblProgresso->clear();
    habilita(true);
    accept();
}

// Stores the day in the user row, stopping at the first step that fails. On failure *erro gets the
// cursor's description, or "erro" and its number when the description is empty, so erro must not
// be null.
bool FrmCompactador::marcaDia(const QDate& hoje, QString* erro)
{
    Cursor& u = frmUsuario::DtaUsuario().cursor();
    if (u.Edit() && u.define("Data", hoje) && u.Update()) return true;
    // The error is copied before CancelUpdate acts on the same cursor.
    const Erro e = u.erro();
    *erro = e.descricao.isEmpty() ? QStringLiteral("erro %1").arg(e.numero) : e.descricao;
    (void)u.CancelUpdate();
    return false;
}

// Enter in the name box moves to the next control. Returning true swallows the key, which would
// otherwise reach the dialog and could press its default button.
bool FrmCompactador::eventFilter(QObject* o, QEvent* e)
{
    if (o == NomeArquivo && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// "Sair" and Esc both come through here, and during a backup they do nothing.
void FrmCompactador::reject()
{
    if (!ocupado_) QDialog::reject();
}

// The close box arrives as an event of its own, so it repeats the ocupado_ test.
void FrmCompactador::closeEvent(QCloseEvent* e)
{
    if (ocupado_) e->ignore();
    else QDialog::closeEvent(e);
}
