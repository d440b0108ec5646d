// The start-up reference of the terminal benchmark: a bare Qt Widgets program that shows one
// small log-in dialog (two fields and two buttons, a caption ending with "登入") and waits to be
// closed. terminalbench --startup times it beside DeskHost's own log-in window.
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLineEdit>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QString::fromUtf8("報價登入"));
    auto* form = new QFormLayout(&dialog);
    form->addRow(QString::fromUtf8("帳號"), new QLineEdit(&dialog));
    auto* password = new QLineEdit(&dialog);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(QString::fromUtf8("密碼"), password);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.show();
    return app.exec();
}
