#pragma once
// Skin chooser: lists the "*.skn" files of the installation ("C:\Talvo-Plus\skins", or beside the
// program for an older installation without it), previews a clicked one and stores the choice in table Temas.
#include "data/Banco.h"
#include "data/CursoresCompartilhados.h"
#include <QDialog>
#include <QString>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace temas {
// Table Temas lives in this file whatever ConfBase.ini names as the main database.
inline constexpr const char* BancoTemas = banco::CaminhoPrincipal;

QString pastaSkins();                 // the folder listed (a Linux path)
QString caminhoSkin(const QString& arquivo); // the path stored for a listed file ("C:\Talvo-Plus\skins\…")
void prepara(Cursor& c);              // the cursor as the window's load points it
compartilhados::Compartilhado& dtaTemas(); // the window's data control, set up by prepara
// The window's load, hidden: a missing table is created with the row "C:", the user is told
// and the program ends. Returns the stored skin path (empty when it cannot be read).
QString carregaOculto();
bool carregado();
bool lido();                          // the last load read the table
void descarrega();                    // unload: the cursor is released
void descarregaSkin();                // no skin in use (tests, a fresh start)
}

class FrmTemas : public QDialog {
    Q_OBJECT
public:
    explicit FrmTemas(QWidget* pai = nullptr);
    ~FrmTemas() override;

    void File1_Click();
    void Aplicar_Click();

private:
    // The controls, reached from outside by their names.
    QLineEdit* Text2;
    QListWidget* File1;
    QPushButton* Aplicar;
};
