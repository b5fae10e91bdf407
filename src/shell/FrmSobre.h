#pragma once
// Who supplies the program and how to reach its support (installation texts).
#include <QDialog>

class QLabel;

namespace shell {

class FrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit FrmSobre(QWidget* pai = nullptr);

public slots:
    void email_Click();
    void Label5_Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLabel* Image2;
    QLabel* Label5;
    QLabel* email;
};

} // namespace shell
