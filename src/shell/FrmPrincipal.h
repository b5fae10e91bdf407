#pragma once
// The main window's background: the store logo and the login state's hidden labels.
#include <QWidget>

class QLabel;

namespace shell {

class FrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit FrmPrincipal(QWidget* pai = nullptr);

    // The login state as the hidden labels hold it (upper case; Senha holds the TYPE).
    void defineLogin(const QString& operador, const QString& tipo);
    QString operador() const;
    QString senha() const;

    void carregaLogo(const QString& arquivo); // an empty or unreadable file clears it
    void mostraLogo(bool visivel);            // Image1 stays hidden until the login shows it
    QLabel* image1() const { return Image1; }

signals:
    void redimensionado();                    // the main window shows its tool bar then

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QLabel* Image1;
    QLabel* Operador;
    QLabel* Senha;
};

} // namespace shell
